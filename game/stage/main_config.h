#pragma once
// Stage and skin counts and the chapter unlock thresholds.

#include <vector>

#include "engine/scene/fields.h"

struct MainConfig : kx::Reflectable {
  int maxLevel = 0;
  std::vector<int> unlockStars;
  int maxTrailing = 0;
  int maxBallSkin = 0;
  int maxButtonSkin = 0;

  // Each count sizes a loop at boot and a list in the save; the stage count also draws
  // chapters and sums stars. Far more than the content will ever hold, far less than hangs.
  static constexpr kx::IntRange kStages{1, 1000};
  static constexpr kx::IntRange kSkins{0, 1000};

  void VisitFields(kx::FieldVisitor& v) override {
    v("maxLevel", maxLevel, kStages);
    v("unlockStars", unlockStars);
    v("maxTrailing", maxTrailing, kSkins);
    v("maxBallSkin", maxBallSkin, kSkins);
    v("maxButtonSkin", maxButtonSkin, kSkins);
  }
};
