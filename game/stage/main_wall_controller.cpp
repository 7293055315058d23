#include "game/stage/main_wall_controller.h"

#include <algorithm>

#include "engine/input/input.h"
#include "game/core/msg_manager.h"
#include "game/stage/input_manager.h"
#include "game/stage/stage_manager.h"

void MainWallController::OnFirstTick() {
  body_ = gameObject().GetComponent<kx::Rigidbody2D>();
  if (!body_) {
    kx::log::Error(kx::Scene::PathOf(gameObject()) +
                   ": MainWallController: the wall has no Rigidbody2D; it cannot turn");
  }
  // Every playable stage instance announces itself; the reporter counts a stage start.
  MsgManager::Send("InstantLevel");
}

void MainWallController::OnTick() {
  // Runs in every stage status, after the touch input has sampled this frame tick.
  InputManager* touch = InputManager::Instance();
  const kx::Input* input = scene().Get<kx::Input>();
  if (!touch || !input) return;
  const bool outOfArea = touch->CheckPosOutOfArea();
  if ((input->pointerHeld() || input->pointerPressed()) && !outOfArea && canInput) {
    const kx::Vec3 p = touch->GetTouchPos(InputManager::MAX, 0);
    // Neither side clears the other's flag: crossing the middle sets both.
    if (p.x < 0) {
      isTouchUp = false;
      isClockwise = false;
      isLeftTouch = true;
    } else {
      isClockwise = true;
      isRightTouch = true;
      isTouchUp = false;
    }
  }
  if (input->pointerReleased() || outOfArea) {
    isLeftTouch = false;
    isRightTouch = false;
    isTouchUp = true;
    canInput = true;
  }
}

void MainWallController::OnPhysicsStep() {
  StageManager* stages = StageManager::Instance();
  if (!stages || stages->currentStageStatus != StageStatus::Playing) return;
  moveStarted_ = false;
  if (isLeftTouch) {
    MsgManager::Send(leftHeld_);
    TouchToRotation(isClockwise);
  }
  // Read after the left branch, which may have cleared it.
  if (isRightTouch) {
    MsgManager::Send(rightHeld_);
    TouchToRotation(isClockwise);
  }
  if (isTouchUp && !isStopping) {
    MsgManager::Send(noneHeld_);
    EndRotation();
  }
  if (isStopping) StopPhaseStep();
}

void MainWallController::TouchToRotation(bool _isClockwise) {
  const float dt = time().fixedDeltaTime;
  lerp_t = std::min(1.0f, lerp_t + wallConfig.lerpSpeed * dt);
  if (isLeftTouch && isRightTouch && !isStopping) {
    // The finger crossed the middle while held: stop the turn and ignore touches until the
    // finger is lifted. The frame tick already switched the direction to the new side; put
    // back the one the wall was turning in, for the stop phase.
    canInput = false;
    isLeftTouch = false;
    isRightTouch = false;
    isClockwise = !isClockwise;
    MsgManager::Send(noneHeld_);
    EndRotation();
    return;
  }
  const float amount = lerp_t * wallConfig.rotationSpeed * dt;
  Turn(_isClockwise ? -amount : amount);
}

void MainWallController::EndRotation() {
  _stop_lerp_t = lerp_t;
  lerp_t = 0;
  isStopping = true;
}

void MainWallController::StopPhaseStep() {
  const float dt = time().fixedDeltaTime;
  _stop_lerp_t = std::max(0.0f, _stop_lerp_t - 4 * wallConfig.lerpSpeed * dt);
  const float s = _stop_lerp_t * wallConfig.rotationSpeed;
  Turn(isClockwise ? -s * dt : s * dt);
  if (s <= 0) isStopping = false;
}

void MainWallController::Turn(float degrees) {
  kx::Rigidbody2D* body = body_.get();
  if (!body) return;
  if (!moveStarted_) {
    targetAngle_ = body->rotation();
    moveStarted_ = true;
  }
  targetAngle_ += degrees;
  body->MoveRotation(targetAngle_);
}

Message MainWallController::ControlButton(const char* dir) {
  Message message("HudControlButton");
  if (dir) message.AddArg("dir", std::string(dir));
  message.AddArg("isBig", dir != nullptr);
  return message;
}

void MainWallController::VisitFields(kx::FieldVisitor& v) {
  v("wallConfig", wallConfig);
  v("lerp_t", lerp_t);
  v.Prop("CurrentRotationSpeed", this, &MainWallController::CurrentRotationSpeed);
  v("isLeftTouch", isLeftTouch);
  v("isRightTouch", isRightTouch);
  v("isTouchUp", isTouchUp);
  v("isClockwise", isClockwise);
  v("canInput", canInput);
  v("isStopping", isStopping);
  v("_stop_lerp_t", _stop_lerp_t);
  v.Op("EndRotation", this, &MainWallController::EndRotation);
}
