#include "game/boot/game_wiring.h"

#include "engine/scene/scene.h"
#include "game/core/content_limits.h"
#include "game/rewards/skin_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/play_screens.h"

namespace {

// The stage list and the skin counts are the stage manager's configuration, the themes the
// skin catalogue's, the chapters' length the panel manager's.
class GameContentLimits final : public ContentLimitsSource {
 public:
  ContentLimits Limits() const override {
    ContentLimits limits;
    if (const StageManager* stages = StageManager::Instance()) {
      limits.maxLevel = stages->mainConfig.maxLevel;
      limits.maxTrailing = stages->mainConfig.maxTrailing;
      limits.maxBallSkin = stages->mainConfig.maxBallSkin;
      limits.maxButtonSkin = stages->mainConfig.maxButtonSkin;
    }
    if (const SkinManager* skins = SkinManager::Instance()) {
      limits.themes = static_cast<int>(skins->config.themePrices.size());
    }
    return limits;
  }
  int LevelsPerUnit() const override { return PlayScreens().LevelsPerUnit(); }
};

}  // namespace

void WireGame(kx::Scene& scene) {
  // Both answer from the scene's current services: one of each serves every scene.
  static GameContentLimits limits;
  static PlayScreens screens;
  scene.Provide<ContentLimitsSource>(&limits);
  scene.Provide<StageScreens>(&screens);
}
