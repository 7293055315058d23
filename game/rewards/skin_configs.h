/*
 * Holds prices, trial flags and colours as plain lists, which each struct exposes by name through
 * VisitFields. The shop entries look prices up by position, so the order of a price list decides
 * which skin each number belongs to.
 */
#pragma once
// The skin catalogue: prices, trial flags and the theme colours.

#include <vector>

#include "engine/base/math.h"
#include "engine/scene/fields.h"

// Skin ids start at 1 in the price lookup: entry 0 is the price of skin 1, and id 0, the default,
// has no entry.
struct BallSkinConfig : kx::Reflectable {
  std::vector<int> ballSkinPrices;
  std::vector<bool> ballSkinTry;

  void VisitFields(kx::FieldVisitor& v) override {
    v("ballSkinPrices", ballSkinPrices);
    v("ballSkinTry", ballSkinTry);
  }
};

// Prices are read at id minus 1, as for the balls.
struct ButtonSkinConfig : kx::Reflectable {
  std::vector<int> buttonSkinPrices;
  std::vector<bool> ballSkinTry;  // the goal-button skins' trial flags carry this name too

  void VisitFields(kx::FieldVisitor& v) override {
    v("buttonSkinPrices", buttonSkinPrices);
    v("ballSkinTry", ballSkinTry);
  }
};

// Prices are read at id minus 1 here too, so skin 4 costs trailingPrices[3].
struct TrailingConfig : kx::Reflectable {
  std::vector<int> trailingPrices;
  std::vector<bool> trailingSkinTry;

  void VisitFields(kx::FieldVisitor& v) override {
    v("trailingPrices", trailingPrices);
    v("trailingSkinTry", trailingSkinTry);
  }
};

// Unlike the other catalogues, themePrices is read at the theme id itself, so theme 0 has the
// first entry.
struct SkinColorConfig : kx::Reflectable {
  std::vector<int> themePrices;
  std::vector<kx::Color> staticThemeColor;
  std::vector<kx::Color> NormalFallColor;
  std::vector<kx::Color> NormalMoveColor;
  std::vector<kx::Color> TriggerFallColor;
  std::vector<kx::Color> BalloonColor;
  std::vector<kx::Color> NormalRotationColor;
  std::vector<kx::Color> SpringOutThemeColor;
  std::vector<kx::Color> SpringInThemeColor;
  std::vector<kx::Color> LiftStandColor;
  std::vector<kx::Color> LiftSideColor;
  std::vector<kx::Color> SwingRoupeColor;
  std::vector<kx::Color> SwingStandColor;
  std::vector<kx::Color> NormalFloatColor;
  std::vector<kx::Color> FanGanColor;

  // A list left out here stays invisible to every visitor, so a new colour list needs its own
  // line.
  void VisitFields(kx::FieldVisitor& v) override {
    v("themePrices", themePrices);
    v("staticThemeColor", staticThemeColor);
    v("NormalFallColor", NormalFallColor);
    v("NormalMoveColor", NormalMoveColor);
    v("TriggerFallColor", TriggerFallColor);
    v("BalloonColor", BalloonColor);
    v("NormalRotationColor", NormalRotationColor);
    v("SpringOutThemeColor", SpringOutThemeColor);
    v("SpringInThemeColor", SpringInThemeColor);
    v("LiftStandColor", LiftStandColor);
    v("LiftSideColor", LiftSideColor);
    v("SwingRoupeColor", SwingRoupeColor);
    v("SwingStandColor", SwingStandColor);
    v("NormalFloatColor", NormalFloatColor);
    v("FanGanColor", FanGanColor);
  }
};
