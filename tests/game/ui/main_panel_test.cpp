// The main menu's Start: the stage it plays after the transition.

#include "game/ui/main_panel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/user_data_manager.h"
#include "game/stage/main_ball_controller.h"
#include "game/stage/main_wall_controller.h"
#include "game/stage/stage_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

struct StartCase {
  int won;  // stages won, one star each (or three with `allStars`)
  bool allStars;
  int chapterPlayed;  // currentChapter of this run (0: none yet); the rule must not read it
  int expected;
};

class MainMenuStart : public GameTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MainMenuStart, PlaysTheNextStageUnlessItsChapterIsLocked) {
  const StartCase c = GetParam();
  LaterLaunch([&](kx::KeyValueStore&) {});
  game->Seconds(0.5);
  UserDataManager& data = game->data();
  for (int level = 1; level <= c.won; ++level) data.SetMainLevelData(level, c.allStars ? 3 : 1);
  game->stages().currentChapter = c.chapterPlayed;
  MainPanel* menu = game->ui().FindUI<MainPanel>();
  ASSERT_NE(menu, nullptr);
  menu->OnClickStart();
  game->Seconds(0.5);  // past the darkest point
  EXPECT_EQ(game->stages().currentStageNum, c.expected);
  EXPECT_FALSE(game->ui().IsOpened<MainPanel>());
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuStart,
                         ::testing::Values(StartCase{0, false, 0, 1}, StartCase{4, false, 0, 5},
                                           StartCase{10, false, 0, 10}, StartCase{10, false, 1, 10},
                                           StartCase{10, true, 0, 11}, StartCase{10, true, 1, 11}));

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// The menu's miniature level: the ball waits half a second, then falls into a frame that does
// not turn, and its goal does nothing.
TEST_F(GameTest, TheMenusLevelDropsItsBallIntoAStillFrame) {
  LaterLaunch();
  game->Seconds(0.45);
  MainPanel* menu = game->ui().FindUI<MainPanel>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->levelRoot->transform().childCount(), 1u);
  kx::Transform& level = menu->levelRoot->transform().GetChild(0);
  kx::Transform& ball = level.GetChild(1);
  EXPECT_EQ(level.gameObject().GetComponentInChildren<MainWallController>(), nullptr);
  EXPECT_EQ(level.gameObject().GetComponentInChildren<MainBallController>(), nullptr);
  auto* rig = ball.gameObject().GetComponent<kx::Rigidbody2D>();
  game->Seconds(0.3);
  EXPECT_EQ(rig->bodyType(), kx::BodyType2D::Kinematic);  // held
  game->session().input().PointerDown({900, 960});        // holding a side turns nothing here
  game->Seconds(1.0);
  EXPECT_EQ(rig->bodyType(), kx::BodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(level.GetChild(0).rotation(), 0);
  EXPECT_EQ(game->stages().currentStageStatus, StageStatus::MainPanel);
}

// A level designer's direct start (--stage N) is not covered by the menu opening later.
TEST_F(GameTest, ADirectStageStartLeavesNoMenuOverTheStage) {
  game = std::make_unique<TestGame>(dir.path());
  game->store().SetInt(UserDataKey::IS_NOT_FIRST_PLAY, 1);
  game->Boot();
  game->session().StartStageDirectly(2);
  game->Seconds(1);
  EXPECT_FALSE(game->ui().IsOpened<MainPanel>());
  EXPECT_EQ(game->stages().currentStageNum, 2);
  EXPECT_EQ(game->stages().currentStageStatus, StageStatus::Playing);
}

// A save that cannot be kept (here: the data folder is a file) is said on the first menu of the
// run, and only there.
TEST_F(GameTest, TheFirstMenuSaysWhenProgressCannotBeKept) {
  const std::filesystem::path notAFolder = dir.path() / "data";
  std::ofstream(notAFolder) << "not a folder";
  game = std::make_unique<TestGame>(notAFolder);
  game->store().SetInt(UserDataKey::IS_NOT_FIRST_PLAY, 1);
  game->Start();
  game->Seconds(0.5);
  MainPanel* menu = game->ui().FindUI<MainPanel>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->saveNotice);
  EXPECT_TRUE(menu->saveNotice->activeSelf());
  game->ui().Close<MainPanel>();
  game->ui().Open<MainPanel>();
  game->Frames(2);
  EXPECT_FALSE(game->ui().FindUI<MainPanel>()->saveNotice->activeSelf());
}

}  // namespace
}  // namespace gametest
