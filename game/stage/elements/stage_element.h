#pragma once
// The base of every stage element: ties the element's own body to the stage's life. While the
// stage is paused (or built as a preview before play) the body is frozen; resuming gives it its
// motion back.

#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component.h"
#include "game/stage/stage_manager.h"

class StageElement : public kx::Component {
 public:
  /// Elements with a creation step of their own call this first.
  void OnCreate() override;
  void VisitFields(kx::FieldVisitor& v) override;

  virtual void OnStageStatusChanged();
  virtual void OnStagePause();
  virtual void OnStageResume();
  virtual void OnStagePreStart();

  StageStatus currentStageStatus = StageStatus::MainPanel;
  kx::Vec2 pauseVelocity;

 protected:
  /// The element's own body, or none.
  kx::Rigidbody2D* body() const { return body_.get(); }
  /// The live stage status (the copy above only changes on the next status change).
  static StageStatus Status();
  static bool IsPlaying() { return Status() == StageStatus::Playing; }

 private:
  void Freeze();

  kx::Handle<kx::Rigidbody2D> body_;
};
