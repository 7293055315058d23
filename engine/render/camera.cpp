#include "engine/render/camera.h"

#include "engine/base/log.h"
#include "engine/input/input.h"

namespace kx {

void Camera::SetOrthographicSize(float size) {
  if (!(size > 0)) {
    log::Error(Scene::PathOf(gameObject()) + ": Camera: orthographic size must be above 0");
    return;
  }
  orthographicSize_ = size;
}

Vec2 Camera::screenSize() const {
  if (const Input* input = scene().Get<Input>()) return input->screenSize();
  return {static_cast<float>(Input::kDefaultWidth), static_cast<float>(Input::kDefaultHeight)};
}

Vec3 Camera::ScreenToWorld(Vec3 screen, Vec2 size, Vec3 center, float orthographicSize) {
  const float unitsPerPixel = 2.0f * orthographicSize / size.y;
  return {center.x + (screen.x - 0.5f * size.x) * unitsPerPixel,
          center.y + (screen.y - 0.5f * size.y) * unitsPerPixel, center.z + screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 world, Vec2 size, Vec3 center, float orthographicSize) {
  const float pixelsPerUnit = size.y / (2.0f * orthographicSize);
  return {0.5f * size.x + (world.x - center.x) * pixelsPerUnit,
          0.5f * size.y + (world.y - center.y) * pixelsPerUnit, world.z - center.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ScreenToWorld(screen, screenSize(), transform().position(), orthographicSize_);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return WorldToScreen(world, screenSize(), transform().position(), orthographicSize_);
}

Camera::Ray Camera::ScreenPointToRay(Vec3 screen) const {
  return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

void Camera::VisitFields(FieldVisitor& v) {
  v("orthographicSize", orthographicSize_);
  if (!(orthographicSize_ > 0)) {
    log::Error(Scene::PathOf(gameObject()) +
               ": Camera: orthographic size must be above 0; 9.6 used");
    orthographicSize_ = 9.6f;
  }
}

}  // namespace kx
