#pragma once
// The pause panel, over the HUD: resume, retry, or leave for the chapter screen. Its handlers
// take no click lock and play no click sound; it does not answer the back key.

#include "game/ui/ui_type.h"

class PausePanel : public UIType {
 public:
  void OnClickResume();
  void OnClickRetry();
  void OnClickSelectStage();
  void VisitFields(kx::FieldVisitor& v) override;
};
