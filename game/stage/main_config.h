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

  void VisitFields(kx::FieldVisitor& v) override {
    v("maxLevel", maxLevel);
    v("unlockStars", unlockStars);
    v("maxTrailing", maxTrailing);
    v("maxBallSkin", maxBallSkin);
    v("maxButtonSkin", maxButtonSkin);
  }
};
