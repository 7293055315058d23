#pragma once
// A star: the ball collects it once; it bursts, the stage counts it, and a copy of it flies
// along a curve to its mark in the HUD, arriving as the mark lights up.

#include "engine/physics/collider2d.h"
#include "engine/render/animation_player.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/elements/stage_element.h"

class Element_Star : public StageElement {
 public:
  void OnActivate() override;
  void OnTriggerEnter(kx::Collider2D& other) override;
  void VisitFields(kx::FieldVisitor& v) override;

  void GetStarAnimation();
  void ChooseRandomWayLineToFly(kx::GameObject* flyItem, kx::Vec3 selfPos, kx::Vec3 targetPos);
  /// The end of a flight. Static: the star itself is gone by then.
  static void OnAnimationCompleteCallBack(kx::GameObject* item);
  kx::Coroutine DelayDestory();

  /// The bend of the flight for a star at `selfPos`: one unit towards the middle across and half
  /// a unit up or down, so that the copy first swings into the playing field.
  static kx::Vec3 BendPoint(kx::Vec3 selfPos);

  /// Matches the HUD's delay before it lights the mark.
  static constexpr float kFlightTime = 1.4f;
  static constexpr float kDestroyDelay = 0.5f;

  kx::Handle<kx::ParticleEffect> _particleSystem;
  kx::Handle<kx::AnimationPlayer> _animation;
  kx::Handle<kx::SpriteRenderer> startSprite;
};
