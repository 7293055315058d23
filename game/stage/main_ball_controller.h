#pragma once
// The ball. (Its body, forces and out-of-bounds test arrive with the physics layer.)

#include "game/core/mono_singleton.h"

class MainBallController : public MonoSingleton<MainBallController> {
 public:
  void FreezeBall();        // no physics body yet
  void ResumeFreezeBall();  // no physics body yet

  void VisitFields(kx::FieldVisitor& v) override;
};
