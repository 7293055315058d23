#include "game/ui/store_panel.h"

#include "game/core/audio_manager.h"
#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"
#include "game/ui/main_panel.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/result_panels.h"
#include "game/ui/reward_screens.h"
#include "game/ui/skin_panel.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"

namespace {

const char* const kMessages[] = {"RefreshUserCoins", "VedioADReward", "VedioADRewardClose"};

}  // namespace

void StorePanel::OnFirstTick() {
  ShowStoredCoins();
  for (const char* name : kMessages) MsgManager::Listen(this, name, &StorePanel::OnMessage);
  if (UserDataManager* data = UserDataManager::Instance()) data->rewardVedioScene = 4;
  AnnounceRewardedVideo();
}

void StorePanel::OnDestroy() {
  if (UIManager* ui = UIManager::LiveInstance(); ui && videoOut_) {
    ui->KeepAdReward(false, isVedioAdRewared, [] {
      if (UserDataManager* data = UserDataManager::Instance()) data->AddCoins(kVideoCoins);
    });
  }
}

void StorePanel::OnTick() {
  if (BackKeyOnTop()) OnClickReturn();
}

void StorePanel::OnMessage(Message& msg) {
  if (msg.Name == "VedioADRewardClose") videoOut_ = false;
  // The counter follows the coin flight, not the balance message.
  if (msg.Name == "RefreshUserCoins" || !isActiveAndEnabled()) return;
  if (msg.Name == "VedioADReward") {
    isVedioAdRewared = true;
  } else if (msg.Name == "VedioADRewardClose" && isVedioAdRewared) {
    isVedioAdRewared = false;
    if (UserDataManager* data = UserDataManager::Instance()) data->AddCoins(kVideoCoins);
    if (kx::GameObject* button = adButton.get()) CreateFlyItem(kVideoFlyCoins, button->transform());
  }
}

void StorePanel::CreateFlyItem(int count, kx::Transform& pos) {
  LaunchCoins(count, pos.position());
}

void StorePanel::OnClickAddAdsCoin() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  if (!result_panels::VideoReady()) return;
  result_panels::ShowVideo();
  videoOut_ = true;
}

void StorePanel::OnClickReturn() {
  UIManager* ui = UIManager::Instance();
  if (!ui || ui->LockUI(0.4f)) return;
  PlayButtonClick();
  ui->CloseUI<StorePanel>();
  const bool overVictory = ui->IsOpened<VictoryPanel>();
  if (overVictory) RestartVictoryEffect();
  if (!overVictory && !ui->IsOpened<SkinPanel>()) ui->OpenUI<MainPanel>();
}

void StorePanel::VisitFields(kx::FieldVisitor& v) {
  v("coinImage", coinImage);
  v("adButton", adButton);
  v("LabelCoins", LabelCoins);
  v("currentCoinInt", currentCoinInt);
  v("flyItems", flyItems);
  v("isVedioAdRewared", isVedioAdRewared);
  v.Op("OnClickAddAdsCoin", this, &StorePanel::OnClickAddAdsCoin);
  v.Op("OnClickReturn", this, &StorePanel::OnClickReturn);
  v.Op("SetCoins", static_cast<CoinFlightPanel*>(this), &CoinFlightPanel::SetCoins);
}
