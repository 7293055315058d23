#pragma once
// A pair of portals. The entry draws the ball into its centre, shrinks it away and sets it down
// at the exit; the exit's trigger releases the ball's body as it arrives, and the ball grows
// back while it already falls.

#include "engine/physics/collider2d.h"
#include "game/stage/elements/stage_element.h"

class Element_Portal_Exit : public StageElement {
 public:
  void OnTriggerEnter(kx::Collider2D& other) override;
};

class Element_Portal_Enter : public StageElement {
 public:
  void OnTick() override;
  void OnTriggerEnter(kx::Collider2D& other) override;
  void VisitFields(kx::FieldVisitor& v) override;

  void OnMoveComplete();
  void OnScaleComplete();

  /// Seconds of each of the three phases: drawing in, shrinking, growing at the exit.
  static constexpr float kPhaseTime = 0.3f;

  kx::Handle<Element_Portal_Exit> _exit;
  kx::Handle<kx::GameObject> _parent;
  kx::Vec3 _scale;
  bool isAnimation = false;

 private:
  kx::Handle<kx::GameObject> transferred_;
};
