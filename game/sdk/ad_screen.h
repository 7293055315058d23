#pragma once
// The ads SDK's own screen: while an ad shows it draws it full screen over everything, a
// rewarded video with its countdown and a close button (which closes it early, with no reward,
// until the countdown has ended), an interstitial with a close button.
// Made by the game session from "UI/Widget/AdScreen", outside the panels. While an ad shows
// the device's back key is the ad's: it does what the close button does, and no panel sees it.

#include "engine/scene/component.h"
#include "engine/ui/label.h"

class AdScreen : public kx::Component {
 public:
  /// An ad shows full screen over the game.
  static bool Covers(const kx::Scene& scene);

  /// After the panels' ticks: in the frame of the press they still see the ad showing and
  /// leave the back key to it.
  int ExecutionOrder() const override { return 2000; }
  void OnTick() override;
  void OnClickClose();
  void VisitFields(kx::FieldVisitor& v) override;

  kx::Handle<kx::GameObject> overlay;
  kx::Handle<kx::GameObject> videoPart;
  kx::Handle<kx::GameObject> interstitialPart;
  kx::Handle<kx::GameObject> countdownPart;
  kx::Handle<kx::Label> countdown;
  kx::Handle<kx::GameObject> rewardNotice;
};
