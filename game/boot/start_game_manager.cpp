#include "game/boot/start_game_manager.h"

#include "game/core/user_data_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/main_panel.h"
#include "game/ui/toturial_panel.h"
#include "game/ui/ui_manager.h"

void StartGameManager::StartGame() {
  UserDataManager* data = UserDataManager::Instance();
  UIManager* ui = UIManager::Instance();
  if (data && data->isNotFirstPlay) {
    if (ui) ui->OpenUI<MainPanel>();
    return;
  }
  FirstPlayGame();
}

void StartGameManager::FirstPlayGame() {
  UIManager* ui = UIManager::Instance();
  if (GameHudPanel* hud = ui ? ui->Open<GameHudPanel>() : nullptr) {
    hud->SetReturnAndRetryButtonActive(false);
  }
  if (StageManager* stages = StageManager::Instance()) stages->GameStart(1);
  if (ToturialPanel* tutorial = ui ? ui->Open<ToturialPanel>() : nullptr) {
    tutorial->InitToturial(1, false);
  }
}
