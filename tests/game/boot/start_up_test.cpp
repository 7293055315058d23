// The boot in its order: the very first launch goes straight into stage 1 with the tutorial,
// later launches open the main menu and create no stage.

#include <gtest/gtest.h>

#include <optional>

#include "engine/base/log.h"
#include "engine/resources/template.h"
#include "game/core/user_data_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/main_panel.h"
#include "game/ui/toturial_panel.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/test_game.h"

namespace {

using gametest::GameTest;
using gametest::StageEvents;
using gametest::TestGame;
using Lines = std::vector<std::string>;

class StartUp : public GameTest {};

TEST_F(StartUp, TheFirstLaunchStartsStageOneWithTheTutorialAndNoMenu) {
  game = std::make_unique<TestGame>(dir.path());
  game->Boot();
  StageEvents events(game->stages());
  game->Frames(1);

  StageManager& stages = game->stages();
  // The stage manager's own first tick (main menu status) comes before the start-up's.
  EXPECT_EQ(events.Take(), (Lines{"status 0", "status 2"}));
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Playing);
  EXPECT_EQ(stages.currentStageNum, 1);
  ASSERT_TRUE(stages.currentStage);
  EXPECT_EQ(stages.currentStage->name(), "Level_01");
  // Nothing won, nothing preloaded: stage 1 was loaded on demand.
  ASSERT_EQ(stages.stagePool.size(), 1u);
  EXPECT_TRUE(stages.stagePool.at(1));

  // The HUD and the tutorial are open at once, the tutorial on top.
  UIManager& ui = game->ui();
  GameHudPanel* hud = ui.FindUI<GameHudPanel>();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->returnButton && hud->retryButton);
  EXPECT_FALSE(hud->returnButton->activeSelf());
  EXPECT_FALSE(hud->retryButton->activeSelf());
  ToturialPanel* tutorial = ui.FindUI<ToturialPanel>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->id, 1);
  ASSERT_TRUE(tutorial->pressFinger && tutorial->clickFinger);
  EXPECT_TRUE(tutorial->pressFinger->activeSelf());  // the holding hand
  EXPECT_FALSE(tutorial->clickFinger->activeSelf());
  EXPECT_EQ(ui.FindCurrentUI(), &tutorial->gameObject());

  game->Seconds(1.0);
  EXPECT_FALSE(ui.IsOpened<MainPanel>());
  EXPECT_EQ(stages.currentStageStatus, StageStatus::Playing);
  // One HUD: the stage start's delayed open found the one already open.
  int huds = 0;
  for (const auto& panel : ui.uIObjectsPool) huds += panel && panel->GetComponent<GameHudPanel>();
  EXPECT_EQ(huds, 1);
  EXPECT_FALSE(kx::log::Contains("is nothing"));
}

TEST_F(StartUp, ALaterLaunchOpensTheMainMenuAfterTheDelayAndCreatesNoStage) {
  game = std::make_unique<TestGame>(dir.path());
  game->store().SetInt("is_not_first_play", 1);
  game->Boot();
  StageEvents events(game->stages());
  game->Frames(1);
  EXPECT_EQ(events.Take(), (Lines{"status 0"}));

  UIManager& ui = game->ui();
  game->Seconds(0.36);
  EXPECT_FALSE(ui.IsOpened<MainPanel>());
  game->Seconds(0.08);
  EXPECT_TRUE(ui.IsOpened<MainPanel>());

  StageManager& stages = game->stages();
  EXPECT_EQ(stages.currentStageStatus, StageStatus::MainPanel);
  EXPECT_FALSE(stages.currentStage);
  EXPECT_EQ(game->scene().Find("Level_01"), nullptr);
  EXPECT_FALSE(ui.IsOpened<GameHudPanel>());
  EXPECT_FALSE(ui.IsOpened<ToturialPanel>());
  EXPECT_EQ(events.Take(), std::vector<std::string>{"status 0"});  // the menu's first tick
}

TEST_F(StartUp, ALaterLaunchPreloadsTheTemplatesOfEveryWonStage) {
  LaterLaunch([](kx::KeyValueStore& s) {
    s.SetInt("main_max_level", 3);
    for (int n = 1; n <= 3; ++n) s.SetInt("main_level_data" + std::to_string(n), 1);
  });
  const auto& pool = game->stages().stagePool;
  ASSERT_EQ(pool.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(pool.count(n) && pool.at(n)) << n;
    EXPECT_EQ(pool.at(n)->path(), StageManager::StagePath(n, 10));
  }
}

// The first-play mark decides the path; only a stored 1 counts.
struct MarkCase {
  std::optional<int> stored;
  bool later;
};

class FirstPlayMark : public GameTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(FirstPlayMark, DecidesBetweenStageOneAndTheMenu) {
  game = std::make_unique<TestGame>(dir.path());
  if (GetParam().stored) game->store().SetInt("is_not_first_play", *GetParam().stored);
  game->Start();
  game->Seconds(0.5);
  EXPECT_EQ(game->ui().IsOpened<MainPanel>(), GetParam().later);
  EXPECT_EQ(static_cast<bool>(game->stages().currentStage), !GetParam().later);
}

INSTANTIATE_TEST_SUITE_P(StoredValues, FirstPlayMark,
                         ::testing::Values(MarkCase{std::nullopt, false}, MarkCase{0, false},
                                           MarkCase{2, false}, MarkCase{1, true}));

}  // namespace
