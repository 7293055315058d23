#pragma once
// The ads SDK's own screen: while an ad shows it draws it full screen over everything, a
// rewarded video with its countdown and a close button (which closes it early, with no reward,
// until the countdown has ended), an interstitial with a close button.
// Made by the game session from "UI/Widget/AdScreen", outside the panels.

#include "engine/scene/component.h"
#include "engine/ui/label.h"

class AdScreen : public kx::Component {
 public:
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
