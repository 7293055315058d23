#include "game/ui/play_screens.h"

#include "game/ui/collect_star_panel.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/pause_panel.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"

int PlayScreens::LevelsPerUnit() const {
  const UIManager* ui = UIManager::Instance();
  return ui ? ui->levelsPerUnit : 10;
}

void PlayScreens::OpenHud() {
  if (UIManager* ui = UIManager::Instance()) ui->OpenUI<GameHudPanel>();
}

void PlayScreens::CloseHud() {
  if (UIManager* ui = UIManager::Instance()) ui->CloseUI<GameHudPanel>();
}

void PlayScreens::ClosePause() {
  if (UIManager* ui = UIManager::Instance(); ui && ui->IsOpened<PausePanel>()) {
    ui->CloseUI<PausePanel>();
  }
}

std::optional<kx::Vec3> PlayScreens::StarMark(int index) const {
  const UIManager* ui = UIManager::Instance();
  const GameHudPanel* hud = ui ? ui->FindUI<GameHudPanel>() : nullptr;
  if (!hud || index < 0 || index >= static_cast<int>(hud->starsObj.size())) return std::nullopt;
  const kx::GameObject* mark = hud->starsObj[static_cast<std::size_t>(index)].get();
  if (!mark) return std::nullopt;
  return mark->transform().position();
}

void PlayScreens::LockForGoal(float seconds) {
  if (UIManager* ui = UIManager::Instance()) ui->LockUI(seconds);
}

void PlayScreens::OpenVictory(float delay) {
  if (UIManager* ui = UIManager::Instance()) ui->DelayOpenUI<VictoryPanel>(delay);
}

void PlayScreens::OpenCollectStar(float delay) {
  if (UIManager* ui = UIManager::Instance()) ui->DelayOpenUI<CollectStarPanel>(delay);
}
