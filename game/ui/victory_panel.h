#pragma once
// The victory panel: the stage's stars one by one with fireworks, the first-clear bonus, the
// total stars, one offer for a rewarded video (a lucky spin, or a 24-hour skin trial from
// stage 2 on), and the ways on: the next stage or the chapter screen, a retry, the shop, the
// coin store, the main menu.

#include <vector>

#include "engine/render/particle_effect.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "game/core/message.h"
#include "game/core/user_data_manager.h"
#include "game/ui/text_localization.h"
#include "game/ui/ui_type.h"

class VictoryPanel : public UIType {
 public:
  void OnFirstTick() override;
  void OnTick() override;
  void OnDestroy() override;
  void RefreshPanel() override;
  void VisitFields(kx::FieldVisitor& v) override;

  kx::Coroutine FirstVictory();
  kx::Coroutine DelayPlay(float delay);
  kx::Coroutine DelayPlayFireWorks(float delay);

  void OnVedioAdReward(Message& msg);
  void OnVedioAdRewardClose(Message& msg);
  void OnInsterstitialReward(Message& msg);
  void OnShowFireWorks(Message& msg);

  void OnClikcNextStage();
  void OnClickRetry();
  void OnClickSpin();
  void OnClickTrySkin();
  void OnClickSelectStage();
  void OnClickSkins();
  void OnClickStore();
  void OnClickReturn();

  kx::Handle<kx::GameObject> nextButton;
  kx::Handle<kx::GameObject> levelListButton;
  kx::Handle<kx::GameObject> FirstClearAddCoinGameObject;
  kx::Handle<kx::ParticleEffect> _particleSystem;
  kx::Handle<kx::Label> StarText;
  std::vector<kx::Handle<kx::GameObject>> starsObj;
  kx::Handle<kx::Button> SpinButton;
  kx::Handle<kx::Button> TrySkinButton;
  kx::Handle<kx::Image> tryImage;
  kx::Handle<kx::Image> tryImage_button_top;
  kx::Handle<kx::Image> tryImage_button_botton;
  ETrySkinType type = ETrySkinType::ball;
  int tryId = 0;
  kx::Handle<kx::Label> tryCost;
  /// The trial button's word, which says the skin is on once the trial is granted.
  kx::Handle<TextLocalization> tryText;
  /// Why the chapter screen replaces the next stage: the next chapter is still locked.
  kx::Handle<kx::Label> chapterLockedText;
  bool isVedioAdRewared = false;
  bool isClickSpin = false;

 private:
  void DrawOffer();
  /// Shows `chapterLockedText` with the stars the next chapter needs, or hides it for -1.
  void ShowChapterLocked(int stars);
  /// Shows the video of the offer when one is ready and none has paid out unclaimed.
  void ShowOfferVideo();
  void Grant();
  void StopFireworks();
  void ListenToBus();

  // The rewarded-video messages are this panel's while a video it showed is out (not those of
  // a lucky spin or a store over it), whatever panel has come on top meanwhile.
  bool videoOut_ = false;
  bool spinOffered_ = false;  // that video pays a lucky spin, else the trial
};
