#pragma once
// Start-up: the main menu on later launches, stage 1 with the tutorial on the very first.

#include "game/core/mono_singleton.h"

class StartGameManager : public MonoSingleton<StartGameManager> {
 public:
  /// Runs after every other service's first tick: the stage cache and status must exist.
  int ExecutionOrder() const override { return 1000; }
  void OnCreate() override {}
  void OnFirstTick() override { StartGame(); }

 private:
  void StartGame();
  void FirstPlayGame();
};

/// Services with no behaviour of their own.
class GlobalSingleton : public MonoSingleton<GlobalSingleton> {};
class ControllerManager : public MonoSingleton<ControllerManager> {};
