// The service base: lookup and caching of `Instance`, duplicates, re-registration, and the
// per-stage services changing hands when a stage is replaced within one tick.

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/boot/register_components.h"
#include "game/boot/start_game_manager.h"
#include "game/stage/camera_controller.h"
#include "game/stage/main_ball_controller.h"
#include "game/stage/main_wall_controller.h"
#include "game/stage/stage_manager.h"
#include "tests/game/support/test_game.h"

namespace {

int LinesEqualTo(const std::string& text) {
  int n = 0;
  for (const kx::LogLine& line : kx::log::Lines()) n += line.text == text ? 1 : 0;
  return n;
}

class Singleton : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    kx::log::Clear();
    kx::Scene::SetCurrent(&scene);
  }
  void TearDown() override { kx::Scene::SetCurrent(nullptr); }

  GlobalSingleton& AddService(const std::string& name) {
    return scene.CreateObject(name).AddComponent<GlobalSingleton>();
  }

  kx::Scene scene;
};

TEST_F(Singleton, AnAbsentServiceIsLoggedOnEveryAccess) {
  EXPECT_EQ(GlobalSingleton::Instance(), nullptr);
  EXPECT_EQ(GlobalSingleton::Instance(), nullptr);
  EXPECT_EQ(LinesEqualTo("GlobalSingletonis nothing"), 2);

  GlobalSingleton& service = AddService("Global");
  EXPECT_EQ(GlobalSingleton::Instance(), &service);
  EXPECT_EQ(GlobalSingleton::Instance(), &service);
  EXPECT_EQ(LinesEqualTo("GlobalSingletonis nothing"), 2);
}

TEST_F(Singleton, ADuplicateDestroysItsOwnObjectAndLeavesTheRegisteredOne) {
  GlobalSingleton& first = AddService("First");
  kx::GameObject& second = scene.CreateObject("Second");
  second.AddComponent<GlobalSingleton>();
  // Marked at once, so nothing can reach it; the first stays registered.
  EXPECT_FALSE(second.alive());
  EXPECT_EQ(GlobalSingleton::Instance(), &first);

  scene.RunFrame(kx::Time::kFixedStep);
  EXPECT_EQ(scene.Find("Second"), nullptr);
  EXPECT_EQ(scene.Find("First"), &first.gameObject());
  EXPECT_EQ(GlobalSingleton::Instance(), &first);
}

TEST_F(Singleton, AnotherComponentActivatedAfterTheRegisteredOneWentAwayTakesOver) {
  GlobalSingleton& first = AddService("First");
  kx::GameObject& secondObject = scene.CreateObject("Second");
  secondObject.SetActive(false);
  GlobalSingleton& second = secondObject.AddComponent<GlobalSingleton>();

  first.gameObject().SetActive(false);
  secondObject.SetActive(true);
  EXPECT_TRUE(secondObject.alive());
  EXPECT_EQ(GlobalSingleton::Instance(), &second);

  // The first, back again, is now the duplicate.
  first.gameObject().SetActive(true);
  EXPECT_FALSE(first.gameObject().alive());
  EXPECT_EQ(GlobalSingleton::Instance(), &second);
}

TEST_F(Singleton, TheCameraMakesNoDuplicateCheck) {
  kx::GameObject& a = scene.CreateObject("CameraA");
  CameraController& first = a.AddComponent<CameraController>();
  kx::GameObject& b = scene.CreateObject("CameraB");
  b.AddComponent<CameraController>();
  EXPECT_TRUE(a.alive());
  EXPECT_TRUE(b.alive());
  EXPECT_EQ(CameraController::Instance(), &first);
}

using gametest::GameTest;

class StageServices : public GameTest {};

TEST_F(StageServices, TheNextStageWallAndBallAreRegisteredWhenTheOldStageGoesInTheSameTick) {
  LaterLaunch();
  StageManager& stages = game->stages();
  stages.GameStart(1);
  game->Frames(2);
  ASSERT_NE(MainWallController::Instance(), nullptr);
  EXPECT_EQ(kx::Scene::PathOf(MainWallController::Instance()->gameObject()), "Level_01/Wall");
  game->TakeMessages();

  // What the victory panel's next-stage button does: leave, then start the next at once.
  stages.GameExit();
  stages.GameStartNextStage();
  ASSERT_NE(MainWallController::Instance(), nullptr);
  ASSERT_NE(MainBallController::Instance(), nullptr);
  EXPECT_EQ(kx::Scene::PathOf(MainWallController::Instance()->gameObject()), "Level_02/Wall");
  EXPECT_EQ(kx::Scene::PathOf(MainBallController::Instance()->gameObject()), "Level_02/Ball");

  // The old stage's end-of-frame teardown must not take the new ones down with it.
  game->Frames(2);
  EXPECT_NE(game->scene().Find("Level_02/Wall"), nullptr);
  EXPECT_NE(game->scene().Find("Level_02/Ball"), nullptr);
  EXPECT_EQ(game->scene().Find("Level_01"), nullptr);
  ASSERT_NE(MainBallController::Instance(), nullptr);
  EXPECT_EQ(kx::Scene::PathOf(MainBallController::Instance()->gameObject()), "Level_02/Ball");
  EXPECT_FALSE(kx::log::Contains("is nothing"));
  EXPECT_EQ(game->TakeMessageNames(), std::vector<std::string>{"InstantLevel"});
}

}  // namespace
