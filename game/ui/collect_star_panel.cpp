#include "game/ui/collect_star_panel.h"

#include <algorithm>

#include "game/ads/vlm_admob_manager.h"
#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/result_panels.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"

namespace {

bool InterstitialReady() {
  VLMAdmobManager* ads = VLMAdmobManager::Instance();
  return ads && ads->IsInterstitialReady();
}

}  // namespace

void CollectStarPanel::OnFirstTick() {
  RefreshPanel();
  ListenToBus();
  if (UserDataManager* data = UserDataManager::Instance()) data->rewardVedioScene = 3;
  const bool video = result_panels::VideoReady();
  bool interstitial = false;
  if (video) {
    MsgManager::Send("RewardVedioIsReadyToShow");
  } else {
    MsgManager::Send("InterstitaiWillShow");
    interstitial = InterstitialReady();
    if (interstitial) MsgManager::Send("InterstitiaIsReadyToShow");
  }
  if (!video && !interstitial) MsgManager::Send("RewardVedioNotOK");
}

void CollectStarPanel::RefreshPanel() {
  StageManager* stages = StageManager::Instance();
  UserDataManager* data = UserDataManager::Instance();
  if (stages && data) stages->currentStageStar = data->GetMainLevelStars(stages->currentStageNum);
  StartCoroutine(DelayPlay(0.5f));
}

kx::Coroutine CollectStarPanel::DelayPlay(float delay) {
  co_await kx::WaitForSeconds(delay);
  StageManager* stages = StageManager::Instance();
  const int n = stages ? stages->currentStageStar : 0;
  for (int i = 0; i < static_cast<int>(starsObj.size()) && i < n; ++i) {
    if (kx::GameObject* star = starsObj[static_cast<std::size_t>(i)].get()) star->SetActive(true);
    co_await kx::WaitForSeconds(0.2f);
  }
}

void CollectStarPanel::OnClickAds() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  if (result_panels::VideoReady() && !isVedioAdRewared) {
    result_panels::ShowVideo();
    videoOut_ = true;
  } else if (InterstitialReady()) {
    MsgManager::Send("ClickInterstitial");
    VLMAdmobManager* ads = VLMAdmobManager::Instance();
    ads->ShowInterstitialAd();
    ads->RequestInterstitialAdAgain();
    interstitialOut_ = true;
  } else {
    return;
  }
  if (const StageManager* stages = StageManager::Instance()) adStage_ = stages->currentStageNum;
}

void CollectStarPanel::OnVedioAdReward(Message&) {
  if (gameObject().activeInHierarchy()) isVedioAdRewared = true;
}

void CollectStarPanel::OnVedioAdRewardClose(Message&) {
  videoOut_ = false;
  if (!gameObject().activeInHierarchy() || !isVedioAdRewared) return;
  AddStar();
  isVedioAdRewared = false;
}

void CollectStarPanel::OnInsterstitialReward(Message&) {
  interstitialOut_ = false;
  if (!gameObject().activeInHierarchy()) return;
  AddStar();
  isVedioAdRewared = false;
}

void CollectStarPanel::AddStar() {
  StageManager* stages = StageManager::Instance();
  UserDataManager* data = UserDataManager::Instance();
  if (!stages || !data) return;
  stages->currentStageStar = std::min(stages->currentStageStar + 1, 3);
  data->SetMainLevelData(stages->currentStageNum, stages->currentStageStar);
  RefreshPanel();
}

void CollectStarPanel::OnClickSkip() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  UIManager* ui = UIManager::Instance();
  ui->DelayCloseUI<CollectStarPanel>(1);
  ui->OpenUI<VictoryPanel>();
}

void CollectStarPanel::OnTick() {
  if (BackKeyOnTop()) OnClickSkip();
}

void CollectStarPanel::ListenToBus() {
  const std::pair<const char*, void (CollectStarPanel::*)(Message&)> handlers[] = {
      {"VedioADReward", &CollectStarPanel::OnVedioAdReward},
      {"VedioADRewardClose", &CollectStarPanel::OnVedioAdRewardClose},
      {"InterstitialReward", &CollectStarPanel::OnInsterstitialReward},
  };
  for (const auto& [name, op] : handlers) MsgManager::Listen(this, name, op);
}

void CollectStarPanel::OnDestroy() {
  UIManager* ui = UIManager::LiveInstance();
  if (!ui || !(videoOut_ || interstitialOut_)) return;
  ui->KeepAdReward(interstitialOut_, isVedioAdRewared, [stage = adStage_] {
    if (UserDataManager* data = UserDataManager::Instance()) {
      data->SetMainLevelData(stage, std::min(data->GetMainLevelStars(stage) + 1, 3));
    }
  });
}

void CollectStarPanel::VisitFields(kx::FieldVisitor& v) {
  v("starsObj", starsObj);
  v("isVedioAdRewared", isVedioAdRewared);
  v.Op("RefreshPanel", this, &CollectStarPanel::RefreshPanel);
  v.Op("OnClickAds", this, &CollectStarPanel::OnClickAds);
  v.Op("OnClickSkip", this, &CollectStarPanel::OnClickSkip);
}
