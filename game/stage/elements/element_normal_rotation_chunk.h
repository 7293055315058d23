#pragma once
// A platform that spins at a steady speed while the stage is played.

#include "game/stage/elements/stage_element.h"

class Element_NormalRotationChunk : public StageElement {
 public:
  void OnPhysicsStep() override;
  void VisitFields(kx::FieldVisitor& v) override;

  /// Hundreds of degrees per second; positive turns counter-clockwise.
  float rotationSpeed = 2;
  float currentAngle = 0;
};
