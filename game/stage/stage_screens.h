#pragma once
// What play asks of the screens drawn over it: the HUD that comes and goes with a stage, the
// star marks collected stars fly to, the screens after the goal. The interface room answers
// (the game's wiring provides it as a scene service); play with no screens skips all of it.

#include <optional>

#include "engine/base/math.h"
#include "engine/scene/scene.h"

class StageScreens {
 public:
  virtual ~StageScreens() = default;
  /// The scene's screens; none where play runs without them.
  static StageScreens* Of(const kx::Scene& scene) { return scene.Get<StageScreens>(); }

  /// The stages of one chapter.
  virtual int LevelsPerUnit() const = 0;
  virtual void OpenHud() = 0;
  virtual void CloseHud() = 0;
  /// The ball left the field and its stage restarts: a pause screen over it goes.
  virtual void ClosePause() = 0;
  /// World position of the HUD's star mark `index` (from 0); none without an open HUD or
  /// without that mark.
  virtual std::optional<kx::Vec3> StarMark(int index) const = 0;
  /// The goal was struck: the click lock for `seconds`, so no button takes the moment.
  virtual void LockForGoal(float seconds) = 0;
  /// After `delay`: the victory screen, or first the star tally when the stage had not been
  /// won with every star before.
  virtual void OpenVictory(float delay) = 0;
  virtual void OpenCollectStar(float delay) = 0;
};
