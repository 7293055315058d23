/*
 * Reports over the message bus whether a rewarded video can be shown, and replays the particle
 * effects of a victory panel if one is found.
 */
#include "game/rewards/reward_screens.h"

#include "engine/render/particle_effect.h"
#include "game/core/msg_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"

namespace {

// Without a bus the message is dropped silently.
void Send(const char* name) {
  if (MsgManager* bus = MsgManager::Instance()) {
    Message msg(name);
    bus->SendMessage(msg);
  }
}

// The ad service is not in this build yet: no video is ever ready.
bool RewardedVideoReady() { return false; }

}  // namespace

void AnnounceRewardedVideo() {
  Send(RewardedVideoReady() ? "RewardVedioIsReadyToShow" : "RewardVedioNotOK");
}

bool ShowRewardedVideo() {
  if (!RewardedVideoReady()) return false;
  Send("ClickRewardVedio");
  return true;
}

void RestartVictoryEffect() {
  // A missing UI manager and a missing panel end the same way: nothing is played.
  const UIManager* ui = UIManager::Instance();
  VictoryPanel* victory = ui ? ui->FindUI<VictoryPanel>() : nullptr;
  if (!victory) return;
  for (kx::ParticleEffect* effect :
       victory->gameObject().GetComponentsInChildren<kx::ParticleEffect>()) {
    effect->Play();
  }
}
