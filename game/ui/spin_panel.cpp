#include "game/ui/spin_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/tween/tweens.h"
#include "game/core/audio_manager.h"
#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"
#include "game/ui/notice.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/result_panels.h"
#include "game/ui/reward_screens.h"
#include "game/ui/ui_manager.h"

namespace {

const char* const kMessages[] = {"RefreshUserCoins", "VedioADReward", "VedioADRewardClose",
                                 "InterstitialReward"};

// Where on the wheel (fractions of a turn) each segment's spin may stop: inside the segment,
// clear of its borders.
constexpr float kStopRanges[6][2] = {{0.015f, 0.15f}, {0.18f, 0.32f},   {0.345f, 0.485f},
                                     {0.55f, 0.65f},  {0.685f, 0.825f}, {0.845f, 0.985f}};

void SetInteractable(const kx::Handle<kx::Button>& button, bool on) {
  if (kx::Button* b = button.get()) b->interactable = on;
}

}  // namespace

void SpinPanel::OnFirstTick() {
  RefreshPanel();
  for (const char* name : kMessages) MsgManager::Listen(this, name, &SpinPanel::OnMessage);
  AnnounceRewardedVideo();
}

void SpinPanel::OnDestroy() {
  if (UIManager* ui = UIManager::LiveInstance(); ui && videoOut_) {
    // The spin the video pays for turns on a lucky spin opened again.
    ui->KeepAdReward(false, isVedioAdRewared, [] {
      if (SpinPanel* spin = UIManager::Instance()->Open<SpinPanel>()) spin->SpinAgain();
    });
  }
}

void SpinPanel::OnTick() {
  // The back key does what Skip does, and Skip is off while the wheel turns: a prize once
  // drawn is always seen and paid.
  if (BackKeyOnTop() && !turning_) OnClickSkip();
}

void SpinPanel::RefreshPanel() {
  ShowStoredCoins();
  for (std::size_t i = 0; i < RewardText.size() && i < Config.GoldConfig.size(); ++i) {
    if (kx::Label* label = RewardText[i].get()) label->text = std::to_string(Config.GoldConfig[i]);
  }
}

void SpinPanel::OnMessage(Message& msg) {
  if (msg.Name == "VedioADRewardClose") videoOut_ = false;
  // The counter follows the coin flight, not the balance message.
  if (msg.Name == "RefreshUserCoins" || !isActiveAndEnabled()) return;
  if (msg.Name == "VedioADReward") {
    isVedioAdRewared = true;
  } else if (msg.Name == "VedioADRewardClose") {
    if (!isVedioAdRewared) return;  // closed without paying out: no spin
    isVedioAdRewared = false;
    SpinAgain();
  } else if (msg.Name == "InterstitialReward") {
    isVedioAdRewared = false;
    SpinAgain();
  }
}

int SpinPanel::CheckReward() {
  SetInteractable(Skip, false);
  long long sum = 0;
  for (int weight : Config.ValueConfig) {
    if (weight < 0) kx::log::Error("SpinPanel: a negative weight counts as 0");
    sum += std::max(weight, 0);
  }
  if (sum <= 0) {
    kx::log::Error("SpinPanel: no segment has a positive weight; the spin pays nothing");
    return -1;
  }
  // r in [0, sum - 1]: segment i covers r from its running total before it up to, not
  // including, the total after it, so it wins weight i times out of sum.
  const long long r = scene().random().Range(
      0, static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
  long long total = 0;
  for (std::size_t i = 0; i < Config.ValueConfig.size(); ++i) {
    total += std::max(Config.ValueConfig[i], 0);
    if (total > r) return static_cast<int>(i);
  }
  return -1;
}

void SpinPanel::GetRound(int id) {
  kx::Random& random = scene().random();
  if (id >= 0 && id < 6) round = 3 + random.Range(kStopRanges[id][0], kStopRanges[id][1]);
  const int k = random.Range(0, 3);
  if (k == 1) round += 2;
  if (k == 2) round += 3;
  if (k != 0) time += 1;
  round += std::ceil(totalRound) - totalRound;
}

void SpinPanel::OnClickSpin() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  SpinAgain();
}

void SpinPanel::SpinAgain() {
  // Both spins come here, the player's and the one a video pays for; both buttons go off,
  // since on a lucky spin opened again to pay a video the free spin is still on offer.
  SetInteractable(SpinButton, false);
  SetInteractable(SpinAgainButton, false);
  time = 3;
  SetDir(false);
  rewardId = CheckReward();
  GetRound(rewardId);
  Turn();
}

void SpinPanel::Turn() {
  kx::GameObject* w = wheel.get();
  kx::Tweens* tweens = scene().Get<kx::Tweens>();
  if (!w || !tweens) return;
  kx::Handle<SpinPanel> self = this;
  turning_ = true;
  tweens->RotateBy(*w, round, time)
      .SetEase(kx::Ease::InOutQuad)
      .OnComplete([self] {
        if (self) self->OnComplete();
      })
      .KillWith(*this);
}

void SpinPanel::OnComplete() {
  turning_ = false;
  if (kx::Button* spin = SpinButton.get()) spin->gameObject().SetActive(false);
  if (kx::Button* again = SpinAgainButton.get()) again->gameObject().SetActive(true);
  SetInteractable(SpinAgainButton, true);
  SetInteractable(Skip, true);
  SetDir(true);
  totalRound += round;
  const bool drawn = rewardId >= 0 && rewardId < static_cast<int>(Config.GoldConfig.size());
  const int prize = drawn ? Config.GoldConfig[static_cast<std::size_t>(rewardId)] : 0;
  if (UserDataManager* data = UserDataManager::Instance()) data->AddCoins(prize);
  ShowNotice(*this, prizeText.get(), "+" + std::to_string(prize), 2.5f);
  const kx::GameObject* start = flyStartPos.get();
  LaunchCoins(prize / 10, start ? start->transform().position() : transform().position());
}

void SpinPanel::OnClickSpinAgain() {
  if (ButtonLocked()) return;
  PlayButtonClick();
  if (!result_panels::VideoReady() || isVedioAdRewared) return;
  result_panels::ShowVideo();
  videoOut_ = true;
}

void SpinPanel::OnClickSkip() {
  PlayButtonClick();  // also when the lock drops the click
  UIManager* ui = UIManager::Instance();
  if (!ui || ui->LockUI(0.4f)) return;
  MsgManager::Send("VictoryShowFireworks");
  ui->Close<SpinPanel>();
  RestartVictoryEffect();
}

void SpinPanel::SetDir(bool dir) {
  if (kx::AnimationPlayer* player = anim.get()) player->Play(dir ? "dir_true" : "dir_false");
}

void SpinPanel::VisitFields(kx::FieldVisitor& v) {
  v("GoldText", GoldText);
  v("Skip", Skip);
  v("Config", Config);
  v("RewardText", RewardText);
  v("wheel", wheel);
  v("CoinImage", CoinImage);
  v("flyStartPos", flyStartPos);
  v("SpinButton", SpinButton);
  v("SpinAgainButton", SpinAgainButton);
  v("prizeText", prizeText);
  v("anim", anim);
  v("currentCoinInt", currentCoinInt);
  v("rewardId", rewardId);
  v("round", round);
  v("totalRound", totalRound);
  v("time", time);
  v("flyItems", flyItems);
  v("isVedioAdRewared", isVedioAdRewared);
  v.Op("OnClickSpin", this, &SpinPanel::OnClickSpin);
  v.Op("OnClickSpinAgain", this, &SpinPanel::OnClickSpinAgain);
  v.Op("OnClickSkip", this, &SpinPanel::OnClickSkip);
  v.Op("SpinAgain", this, &SpinPanel::SpinAgain);
  v.Op("CheckReward", this, &SpinPanel::CheckReward);
  v.Op("GetRound", this, &SpinPanel::GetRound);
  v.Op("SetCoins", static_cast<CoinFlightPanel*>(this), &CoinFlightPanel::SetCoins);
}
