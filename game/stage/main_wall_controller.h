#pragma once
// The rotating wall of a stage. (Turning arrives with the physics layer and touch input.)

#include "game/core/mono_singleton.h"

class MainWallController : public MonoSingleton<MainWallController> {
 public:
  void OnFirstTick() override;
};
