#pragma once
// The in-stage HUD: the stage number, the stars of the attempt (collected stars fly to
// `starsObj`), two pads that mirror the held screen half, and pause, retry and return buttons.
// The buttons sit in the top bar, outside the stage's input rectangle, so pressing them never
// turns the level; the pads only show feedback (the screen halves turn it).

#include <vector>

#include "engine/ui/label.h"
#include "game/core/message.h"
#include "game/ui/ui_type.h"

class GameHudPanel : public UIType {
 public:
  void OnFirstTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  /// Writes the stage label and registers the HUD's bus handlers.
  void RefreshPanel() override;
  /// Shows or hides both the return and the retry button (hidden at the very first launch).
  void SetReturnAndRetryButtonActive(bool _active);
  /// The tutorial's hand on the left pad, the first time stage 2 is played.
  void FirstPlay_2();
  void OnMessage(Message& msg);

  void OnClickRetry();
  void OnClickPause();
  void OnReturnMain();

  kx::Handle<kx::Label> stageNum;
  kx::Handle<kx::GameObject> returnButton;
  kx::Handle<kx::GameObject> retryButton;
  kx::Handle<kx::GameObject> leftButton;
  kx::Handle<kx::GameObject> rightButton;
  /// The HUD's star pictures, three entries, in order.
  std::vector<kx::Handle<kx::GameObject>> starsObj;
  int animationStarCount = 0;

 private:
  void ShowStar(std::size_t i, bool shown);
  static void SetPadScale(kx::GameObject* pad, float scale);
};
