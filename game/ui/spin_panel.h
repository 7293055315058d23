#pragma once
// The lucky spin: a wheel of six coin prizes. The prize is drawn by weight first, then the
// wheel turns three to eight times and stops inside the prize's segment; the coins fly to
// the counter. The first spin is free, every further one costs a rewarded video.

#include <vector>

#include "engine/render/animation_player.h"
#include "engine/ui/selectable.h"
#include "game/core/message.h"
#include "game/ui/coin_counter.h"

/// Prizes and draw weights of the six segments.
struct SpinConfig : kx::Reflectable {
  std::vector<int> GoldConfig;
  std::vector<int> ValueConfig;

  void VisitFields(kx::FieldVisitor& v) override {
    v("GoldConfig", GoldConfig);
    v("ValueConfig", ValueConfig);
  }
};

class SpinPanel : public CoinFlightPanel {
 public:
  void OnFirstTick() override;
  void OnTick() override;
  void OnDestroy() override;
  void RefreshPanel() override;
  void VisitFields(kx::FieldVisitor& v) override;

  void OnClickSpin();
  void OnClickSpinAgain();
  void OnClickSkip();
  void SpinAgain();
  /// The segment drawn, each with chance weight / sum; -1 (logged) when no weight is positive.
  int CheckReward();
  void GetRound(int id);
  void OnComplete();
  void OnMessage(Message& msg);

  kx::Handle<kx::Label> GoldText;
  kx::Handle<kx::Button> Skip;
  SpinConfig Config;
  std::vector<kx::Handle<kx::Label>> RewardText;
  kx::Handle<kx::GameObject> wheel;
  kx::Handle<kx::GameObject> CoinImage;
  kx::Handle<kx::GameObject> flyStartPos;
  kx::Handle<kx::Button> SpinButton;
  kx::Handle<kx::Button> SpinAgainButton;
  /// "+N" under the wheel for a moment once a prize is paid.
  kx::Handle<kx::GameObject> prizeText;
  kx::Handle<kx::AnimationPlayer> anim;
  int rewardId = 0;
  float round = 3;
  float totalRound = 0;
  float time = 2;
  bool isVedioAdRewared = false;

 protected:
  kx::Handle<kx::Label> CounterLabel() const override { return GoldText; }
  kx::GameObject* CoinTemplate() const override { return CoinImage.get(); }

 private:
  /// Draws the prize and turns the wheel (what both spins share).
  void Turn();
  /// The panel's animation for the parameter "dir": clip "dir_true" or "dir_false".
  void SetDir(bool dir);

  bool turning_ = false;   // from a spin's start to its payout
  bool videoOut_ = false;  // a video shown from here has not closed yet
};
