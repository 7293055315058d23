#include "game/stage/main_ball_controller.h"

void MainBallController::FreezeBall() {}
void MainBallController::ResumeFreezeBall() {}

void MainBallController::VisitFields(kx::FieldVisitor& v) {
  v.Op("FreezeBall", this, &MainBallController::FreezeBall);
  v.Op("ResumeFreezeBall", this, &MainBallController::ResumeFreezeBall);
}
