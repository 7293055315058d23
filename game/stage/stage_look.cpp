/*
 * Colours a new stage, measures how far its turning part reaches and converts that radius into a
 * camera size. StageManager calls DressStage and then StageRadius when it makes an instance, and
 * FramingSize on later ticks with the stored radius, so a changed screen shape needs no new
 * measurement.
 */
#include "game/stage/stage_look.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

namespace {

// The wash covers any screen the framing allows, whatever the turn.
constexpr float kBackdropSize = 60.0f;
constexpr int kBackdropOrder = -1000;

}  // namespace

float StageRadius(kx::GameObject& wall) {
  float reach = 0;
  for (kx::SpriteRenderer* sprite : wall.GetComponentsInChildren<kx::SpriteRenderer>()) {
    if (!sprite->Draws()) continue;
    const kx::Vec2 half = sprite->DrawSize() * 0.5f;
    // A rectangle's farthest point from the origin is one of its corners, so four points are
    // enough. An unscaled 6 by 8 picture centred on the origin reaches 5.
    for (kx::Vec2 corner : {kx::Vec2{-half.x, -half.y}, kx::Vec2{half.x, -half.y},
                            kx::Vec2{half.x, half.y}, kx::Vec2{-half.x, half.y}}) {
      const kx::Vec3 p = sprite->transform().TransformPoint({corner.x, corner.y, 0});
      reach = std::max(reach, p.xy().Length());
    }
  }
  return reach;
}

void DressStage(kx::GameObject& stage, const StageLookConfig& config, int chapter, int theme) {
  if (chapter < 1 || chapter > static_cast<int>(config.chapters.size()) || theme < 0) return;
  const ChapterLook& look = config.chapters[chapter - 1];
  kx::Scene& scene = stage.scene();
  if (theme < static_cast<int>(look.bars.size())) {
    const kx::PhysicsWorld* physics = scene.Get<kx::PhysicsWorld>();
    const int wallLayer = physics ? physics->layers().NameToLayer("Wall") : -1;
    for (kx::SpriteRenderer* sprite : stage.GetComponentsInChildren<kx::SpriteRenderer>(true)) {
      if (sprite->gameObject().layer() != wallLayer) continue;
      // Read before the colour is overwritten: 0.5 under a bar colour of 0.8 ends at 0.4.
      const float alpha = sprite->color.a;
      sprite->color = look.bars[theme];
      sprite->color.a *= alpha;
    }
  }
  kx::SpriteLibrary* sprites = scene.Get<kx::SpriteLibrary>();
  if (theme < static_cast<int>(look.backdrop.size()) && sprites) {
    kx::GameObject& backdrop = scene.CreateObject("Backdrop", &stage.transform());
    auto& picture = backdrop.AddComponent<kx::SpriteRenderer>();
    picture.SetSprite(sprites->Load("Sprites/Wall/fill"));
    picture.color = look.backdrop[theme];
    picture.drawSize = {kBackdropSize, kBackdropSize};
    picture.sortingOrder = kBackdropOrder;
  }
}

float FramingSize(float radius, float margin, kx::Vec2 screen) {
  // Height over width. Radius 5 and margin 0.04 on 1080 by 1920 give 5.2 × 1.78 ≈ 9.24, a half
  // width of 5.2.
  const float aspect = screen.x > 0 ? screen.y / screen.x : 1.0f;
  return radius * (1 + margin) * std::max(1.0f, aspect);
}
