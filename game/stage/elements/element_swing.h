#pragma once
// A pendulum: its pole swings between −angle and +angle about its rest orientation, every
// frame and in every stage status (menu previews swing too), at the same speed whatever the
// display's refresh rate.

#include "game/stage/elements/stage_element.h"

class Element_Swing : public StageElement {
 public:
  void OnTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  /// The largest swing away from the rest orientation, in degrees.
  float angle = 0;
  /// Degrees per 1/60 s, turned by each frame's time; the sign is the current direction.
  float rotateSpeed = 0;
  kx::Handle<kx::GameObject> swingPole;
};
