#pragma once
// The defeat panel: a retry or the chapter screen. (A lost ball restarts the stage at once;
// nothing opens this panel in play today.)

#include "game/ui/ui_type.h"

class DefeatPanel : public UIType {
 public:
  void OnClickRetry();
  void OnClickSelectStage();
  void VisitFields(kx::FieldVisitor& v) override;
};
