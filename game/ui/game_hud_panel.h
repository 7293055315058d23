#pragma once
// The in-stage HUD. (Its widgets arrive with the interface; the lifecycle already opens it.)

#include "game/ui/ui_type.h"

class GameHudPanel : public UIType {
 public:
  void SetReturnAndRetryButtonActive(bool active) { returnAndRetryActive = active; }

  void VisitFields(kx::FieldVisitor& v) override { v("returnAndRetryActive", returnAndRetryActive); }

  bool returnAndRetryActive = true;
};
