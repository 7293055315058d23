#include "game/stage/elements/stage_element.h"

StageStatus StageElement::Status() {
  const StageManager* stages = StageManager::Instance();
  return stages ? stages->currentStageStatus : StageStatus::MainPanel;
}

void StageElement::OnCreate() {
  body_ = gameObject().GetComponent<kx::Rigidbody2D>();
  StageManager* stages = StageManager::Instance();
  if (!stages) return;
  stages->OnStageStatusChanged.Subscribe(*this, [this] { OnStageStatusChanged(); });
  stages->OnStagePause.Subscribe(*this, [this] { OnStagePause(); });
  stages->OnStageResume.Subscribe(*this, [this] { OnStageResume(); });
  stages->OnStagePreStart.Subscribe(*this, [this] { OnStagePreStart(); });
  // Nobody raises the pre-start event for a preview: an element built then freezes itself.
  if (stages->currentStageStatus == StageStatus::Pause) {
    OnStagePause();
  } else if (stages->currentStageStatus == StageStatus::PreStart) {
    OnStagePreStart();
  }
}

void StageElement::OnStageStatusChanged() {
  if (StageManager* stages = StageManager::Instance()) {
    currentStageStatus = stages->currentStageStatus;
  }
}

void StageElement::OnStagePause() { Freeze(); }

void StageElement::OnStagePreStart() { Freeze(); }

void StageElement::Freeze() {
  kx::Rigidbody2D* rb = body();
  if (!rb) return;
  rb->SetConstraints(kx::Constraints2D::FreezeAll);
  // A kinematic body is moved by its element through its transform; the velocity the physics
  // layer reports for it is that drive, which stops with the element. Only a dynamic body has a
  // velocity of its own to keep (setting one on a kinematic body would make it drift).
  pauseVelocity = rb->bodyType() == kx::BodyType2D::Dynamic ? rb->velocity() : kx::Vec2{};
}

void StageElement::OnStageResume() {
  kx::Rigidbody2D* rb = body();
  if (!rb) return;
  // Every constraint goes, also those the template authored.
  rb->SetConstraints(kx::Constraints2D::None);
  if (rb->bodyType() == kx::BodyType2D::Dynamic) rb->SetVelocity(pauseVelocity);
}

void StageElement::VisitFields(kx::FieldVisitor& v) {
  v("currentStageStatus", currentStageStatus);
  v("pauseVelocity", pauseVelocity);
}
