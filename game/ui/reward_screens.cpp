#include "game/ui/reward_screens.h"

#include "game/core/msg_manager.h"
#include "game/ui/result_panels.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"

void AnnounceRewardedVideo() {
  MsgManager::Send(result_panels::VideoReady() ? "RewardVedioIsReadyToShow" : "RewardVedioNotOK");
}

void RestartVictoryEffect() {
  const UIManager* ui = UIManager::Instance();
  VictoryPanel* victory = ui ? ui->FindUI<VictoryPanel>() : nullptr;
  if (kx::ParticleEffect* effect = victory ? victory->_particleSystem.get() : nullptr) {
    effect->Play();
  }
}
