#include "game/ui/defeat_panel.h"

#include "game/stage/stage_manager.h"
#include "game/ui/stage_covers_panel.h"
#include "game/ui/ui_manager.h"

// No click lock and no sound here, unlike the other result screens.

void DefeatPanel::OnClickRetry() {
  if (StageManager* stages = StageManager::Instance()) stages->GameRetry();
  UIManager::Instance()->CloseUI<DefeatPanel>();
}

void DefeatPanel::OnClickSelectStage() {
  if (StageManager* stages = StageManager::Instance()) stages->GameExit();
  UIManager::Instance()->CloseUI<DefeatPanel>();
  UIManager::Instance()->OpenUI<StageCoversPanel>();
}

void DefeatPanel::VisitFields(kx::FieldVisitor& v) {
  v.Op("OnClickRetry", this, &DefeatPanel::OnClickRetry);
  v.Op("OnClickSelectStage", this, &DefeatPanel::OnClickSelectStage);
}
