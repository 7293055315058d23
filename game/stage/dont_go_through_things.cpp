#include "game/stage/dont_go_through_things.h"

#include "game/stage/stage_manager.h"

void DontGoThroughThings::OnCreate() {
  body_ = gameObject().GetComponent<kx::Rigidbody2D>();
  kx::Rigidbody2D* body = body_.get();
  const StageManager* stages = StageManager::Instance();
  if (stages && stages->currentStageStatus == StageStatus::PreStart && body) {
    body->SetConstraints(kx::Constraints2D::FreezeAll);
  }
  if (m2DFlg && body) {
    body->SetBodyType(kx::BodyType2D::Kinematic);
    body->SetCollisionDetection(kx::CollisionDetection2D::Continuous);
    body->SetSleepMode(kx::SleepMode2D::NeverSleep);
    body->SetInterpolation(kx::Interpolation2D::Extrapolate);
  }
}
