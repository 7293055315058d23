#include "game/ui/result_panels.h"

#include "engine/scene/scene.h"
#include "game/ads/vlm_admob_manager.h"
#include "game/core/msg_manager.h"
#include "game/ui/spin_panel.h"

namespace result_panels {

bool VideoReady() {
  VLMAdmobManager* ads = VLMAdmobManager::Instance();
  return ads && ads->IsRewardedVideoReady();
}

void ShowVideo() {
  VLMAdmobManager* ads = VLMAdmobManager::Instance();
  if (!ads) return;
  ads->ShowRewardedVideoAd();
  ads->RequestRewardedVideoAdAgain();
  MsgManager::Send("ClickRewardVedio");
}

bool SpinPanelActive(const kx::Scene& scene) { return scene.FindObjectOfType<SpinPanel>(); }

}  // namespace result_panels
