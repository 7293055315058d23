#pragma once
// The in-stage HUD. (Its buttons and labels arrive with the interface; the lifecycle already
// opens it, and collected stars fly to its marks.)

#include <vector>

#include "game/ui/ui_type.h"

class GameHudPanel : public UIType {
 public:
  void SetReturnAndRetryButtonActive(bool active) { returnAndRetryActive = active; }

  void VisitFields(kx::FieldVisitor& v) override {
    v("starsObj", starsObj);
    v("returnAndRetryActive", returnAndRetryActive);
  }

  /// The HUD's star pictures, three entries, in order.
  std::vector<kx::Handle<kx::GameObject>> starsObj;
  bool returnAndRetryActive = true;
};
