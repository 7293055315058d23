#pragma once
// The panels that answer play: the HUD, the pause, the screens after the goal.

#include "game/stage/stage_screens.h"

class PlayScreens final : public StageScreens {
 public:
  int LevelsPerUnit() const override;
  void OpenHud() override;
  void CloseHud() override;
  void ClosePause() override;
  std::optional<kx::Vec3> StarMark(int index) const override;
  void LockForGoal(float seconds) override;
  void OpenVictory(float delay) override;
  void OpenCollectStar(float delay) override;
};
