#pragma once
// The star-collection panel, after a stage won with two stars or fewer: the stars won so far,
// one more for a rewarded video (or, with no video, an interstitial), and Skip on to the
// victory panel.

#include <vector>

#include "game/core/message.h"
#include "game/ui/ui_type.h"

class CollectStarPanel : public UIType {
 public:
  void OnFirstTick() override;
  void OnTick() override;
  void OnDestroy() override;
  void RefreshPanel() override;
  void VisitFields(kx::FieldVisitor& v) override;

  kx::Coroutine DelayPlay(float delay);

  void OnVedioAdReward(Message& msg);
  void OnVedioAdRewardClose(Message& msg);
  void OnInsterstitialReward(Message& msg);

  void OnClickAds();
  void OnClickSkip();

  std::vector<kx::Handle<kx::GameObject>> starsObj;
  bool isVedioAdRewared = false;

 private:
  void AddStar();
  void ListenToBus();

  // An ad shown from here that has not closed yet, and the stage its star is for.
  bool videoOut_ = false;
  bool interstitialOut_ = false;
  int adStage_ = 0;
};
