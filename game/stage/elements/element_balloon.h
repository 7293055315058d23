#pragma once
// A balloon: its own body rises with a fraction of world gravity.

#include "game/stage/elements/stage_element.h"

class Element_Balloon : public StageElement {
 public:
  void OnFirstTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  /// The upward pull as a fraction of world gravity.
  float buoyantForce = 0.1f;
};
