#pragma once
// The stage camera: orthographic, looking down the z axis at the x-y plane, centred on its
// object's position (the world origin for the stage). It converts between screen pixels
// (origin bottom left, y up; the size comes from the scene's Input) and world units.

#include "engine/scene/component.h"

namespace kx {

class Camera : public Component {
 public:
  struct Ray {
    Vec3 origin;
    Vec3 direction;
  };

  /// Half the height of the view in world units; the width follows the screen's aspect.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  /// Screen size in pixels (Input's, or 1080 × 1920 without one).
  Vec2 screenSize() const;

  /// z of the result is the camera's z plus the screen z (depth in front of the camera).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// z of the result is the world z minus the camera's z.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// The ray through a screen point, from the camera's plane along +z.
  Ray ScreenPointToRay(Vec3 screen) const;

  /// The conversion itself, for callers without a camera object.
  static Vec3 ScreenToWorld(Vec3 screen, Vec2 screenSize, Vec3 center, float orthographicSize);
  static Vec3 WorldToScreen(Vec3 world, Vec2 screenSize, Vec3 center, float orthographicSize);

  void VisitFields(FieldVisitor& v) override;

 private:
  float orthographicSize_ = 9.6f;  // 100 pixels per unit on a 1920-pixel-high screen
};

}  // namespace kx
