#include "game/ui/pause_panel.h"

#include "game/stage/stage_manager.h"
#include "game/ui/ui_manager.h"

void PausePanel::OnClickResume() {
  if (StageManager* stages = StageManager::Instance()) stages->GameResume();
  if (UIManager* ui = UIManager::Instance()) ui->CloseUI<PausePanel>();
}

void PausePanel::OnClickRetry() {
  if (StageManager* stages = StageManager::Instance()) stages->GameRetry();
  if (UIManager* ui = UIManager::Instance()) ui->CloseUI<PausePanel>();
}

void PausePanel::OnClickSelectStage() {
  if (StageManager* stages = StageManager::Instance()) stages->GameExit();
  if (UIManager* ui = UIManager::Instance()) {
    ui->CloseUI<PausePanel>();
    ui->OpenByNameDelayed("StageCoversPanel");
  }
}

void PausePanel::VisitFields(kx::FieldVisitor& v) {
  v.Op("OnClickResume", this, &PausePanel::OnClickResume);
  v.Op("OnClickRetry", this, &PausePanel::OnClickRetry);
  v.Op("OnClickSelectStage", this, &PausePanel::OnClickSelectStage);
}
