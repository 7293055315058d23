#pragma once
// Destroys its own object once it has lived `CountDown` seconds (short-lived effects).

#include "engine/scene/component.h"

class DestoryCountDown : public kx::Component {
 public:
  void OnTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  void CountTime(float tim) { CountDown = tim; }

  float CountDown = 0;
  float count = 0;
};
