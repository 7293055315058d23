#include "game/ui/result_panels.h"

#include "engine/base/log.h"
#include "engine/resources/template.h"
#include "engine/scene/scene.h"
#include "game/ads/vlm_admob_manager.h"
#include "game/core/audio_manager.h"
#include "game/core/msg_manager.h"
#include "game/ui/ui_manager.h"

namespace result_panels {

bool Locked() {
  UIManager* ui = UIManager::Instance();
  return !ui || ui->LockUI(0.4f);
}

void Click() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::ButtonClick, 1);
}

void Send(const char* name) {
  if (MsgManager* bus = MsgManager::Instance()) {
    Message m(name);
    bus->SendMessage(m);
  }
}

bool VideoReady() {
  VLMAdmobManager* ads = VLMAdmobManager::Instance();
  return ads && ads->IsRewardedVideoReady();
}

void ShowVideo() {
  VLMAdmobManager* ads = VLMAdmobManager::Instance();
  if (!ads) return;
  ads->ShowRewardedVideoAd();
  ads->RequestRewardedVideoAdAgain();
  Send("ClickRewardVedio");
}

bool SpinPanelActive(const kx::Scene& scene) {
  return scene.FindComponentByTypeName("SpinPanel") != nullptr;
}

bool HasPanel(const std::string& className) {
  UIManager* ui = UIManager::Instance();
  if (!ui) return false;
  for (const auto& t : ui->uIObjects) {
    if (t->name().starts_with(className + "_")) return true;
  }
  kx::log::Info("result screen: the " + className + " screen is not in this build yet");
  return false;
}

}  // namespace result_panels
