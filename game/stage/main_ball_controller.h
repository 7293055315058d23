#pragma once
// The ball: applies its body's tuning when activated, wears the player's ball skin and
// trailing effect, adds the optional centrifugal force of the turning wall, paces how often
// springs may launch it, freezes around a pause, and restarts the stage once it has left the
// playing field (a circle of radius 10 round the world origin).

#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/mono_singleton.h"

/// The ball's tuning asset.
struct BallConfig : kx::Reflectable {
  bool useCentrifugalForce = false;
  /// Centrifugal force at full turning speed.
  float centrifugaForceValue = 0;
  float ballBounciness = 0.4f;
  float ballFriction = 1;
  float ballMass = 1;
  float ballLinearDrag = 0;
  float ballAngularDrag = 0.05f;
  float ballGravityScale = 1;

  void VisitFields(kx::FieldVisitor& v) override {
    v("useCentrifugalForce", useCentrifugalForce);
    v("centrifugaForceValue", centrifugaForceValue);
    v("ballBounciness", ballBounciness);
    v("ballFriction", ballFriction);
    v("ballMass", ballMass);
    v("ballLinearDrag", ballLinearDrag);
    v("ballAngularDrag", ballAngularDrag);
    v("ballGravityScale", ballGravityScale);
  }
};

class MainBallController : public MonoSingleton<MainBallController> {
 public:
  /// The ball's own activation replaces the service base's: no duplicate check.
  void OnActivate() override;
  void OnPhysicsStep() override;
  void VisitFields(kx::FieldVisitor& v) override;

  /// Pause: all motion frozen, the linear velocity kept in `pauseVelocity`.
  void FreezeBall();
  /// Resume: constraints off, the kept linear velocity back (not the angular one).
  void ResumeFreezeBall();
  /// Activated while the stage selection builds previews: frozen, nothing kept.
  void OnStagePreStart();
  void SetBallSkin();
  void SetTrailing();

  BallConfig ballConfig;
  bool canSpring = true;
  kx::Vec2 pauseVelocity;
  float springIntervalTime = 0.1f;
  float springCurrentTime = 0;
  kx::Handle<kx::SpriteRenderer> ballSprite;
  /// Time since the last out-of-bounds check.
  float intervalTime = 0;

  static constexpr float kFieldRadius = 10;
  static constexpr float kCheckInterval = 0.5f;

 private:
  kx::Handle<kx::Rigidbody2D> body_;
  // Play time since the last check, summed in double so that 25 steps of 0.02 s make 0.5 s
  // and not a hair more (the check wants strictly more than 0.5 s).
  double checkClock_ = 0;
};
