#pragma once
// The rotating wall of a stage: while the left half of the screen is held the level turns
// counter-clockwise, while the right half is held clockwise. A ramp factor grows while a side
// is held; on release the turn runs out over a stop phase four times shorter. The frame tick
// reads the touch; the physics step turns the wall's kinematic body and tells the HUD.

#include "engine/physics/rigidbody2d.h"
#include "game/core/message.h"
#include "game/core/mono_singleton.h"

/// The wall's tuning asset.
struct WallConfig : kx::Reflectable {
  /// Top turning speed in degrees per second, reached when the ramp factor is 1.
  float rotationSpeed = 200;
  /// Growth of the ramp factor per second while a side is held; the stop phase shrinks its
  /// factor at four times this rate.
  float lerpSpeed = 0.4f;

  void VisitFields(kx::FieldVisitor& v) override {
    v("rotationSpeed", rotationSpeed);
    v("lerpSpeed", lerpSpeed);
  }
};

class MainWallController : public MonoSingleton<MainWallController> {
 public:
  void OnFirstTick() override;
  void OnTick() override;
  void OnPhysicsStep() override;
  void VisitFields(kx::FieldVisitor& v) override;

  /// The ramp factor; 0 while no side is held, the stop phase included.
  float CurrentRotationSpeed() const { return lerp_t; }
  /// One step of held turning.
  void TouchToRotation(bool _isClockwise);
  /// Starts the stop phase.
  void EndRotation();

  WallConfig wallConfig;
  float lerp_t = 0;
  bool isLeftTouch = false;
  bool isRightTouch = false;
  bool isTouchUp = false;
  bool isClockwise = false;
  bool canInput = true;
  bool isStopping = false;
  float _stop_lerp_t = 0;

 private:
  void StopPhaseStep();
  /// Adds `degrees` to this step's target angle and hands it to the body's kinematic move;
  /// turns asked for in one step add up.
  void Turn(float degrees);
  /// "HudControlButton" for a held side ("dir" the side, "isBig" true), or with only "isBig"
  /// false for none.
  static Message ControlButton(const char* dir);

  kx::Handle<kx::Rigidbody2D> body_;
  bool moveStarted_ = false;  // the target of this step has been read from the body
  float targetAngle_ = 0;
  // Sent in every physics step of a hold: made once, so that a step allocates nothing.
  Message leftHeld_ = ControlButton("left");
  Message rightHeld_ = ControlButton("right");
  Message noneHeld_ = ControlButton(nullptr);
};
