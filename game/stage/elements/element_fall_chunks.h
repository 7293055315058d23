#pragma once
// Platforms that fall or float by their authored bodies. The trigger-fall platform holds its
// place until the ball has touched it, then drops after a delay.

#include "engine/physics/contact.h"
#include "game/stage/elements/stage_element.h"

class Element_TriggerFallChunk : public StageElement {
 public:
  void OnFirstTick() override;
  void OnContactBegin(const kx::Contact2D& contact) override;
  void VisitFields(kx::FieldVisitor& v) override;

  kx::Coroutine DelayFall();

  /// Seconds between the ball's first touch and the fall.
  float delayFallTime = 0;
};

/// A plain falling platform: its dynamic body is authored; it only takes part in the freezing.
class Element_NormalFallChunk : public StageElement {};

/// A plain floating platform, likewise.
class Element_NormalFloatChunk : public StageElement {};
