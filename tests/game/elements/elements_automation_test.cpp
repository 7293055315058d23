// The elements seen from outside: the real binary on the element test stages, driven and read
// through the automation driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/support/korvalix_process.h"
#include "tests/game/support/test_game.h"

namespace {

using nlohmann::json;

class ElementDriver : public ::testing::Test {
 protected:
  /// Starts `korvalix` on stage `n` of the element stages, one physics step per frame.
  void Start(int n) {
    const std::string content = (std::filesystem::path(KX_TEST_DATA_DIR) / "elements").string();
    korvalix = std::make_unique<gametest::KorvalixProcess>(std::vector<std::string>{
        "--headless", "--automation", "--data-dir", dir.path().string(), "--content", content,
        "--stage", std::to_string(n), "--frame-dt", "0.02"});
    ASSERT_TRUE(korvalix->running());
  }
  json Send(const std::string& line) {
    json answer = korvalix->Send(line);
    EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
    return answer.value("value", json());
  }
  void Tick(int frames) { Send(R"({"cmd":"tick","frames":)" + std::to_string(frames) + "}"); }
  json Get(const std::string& path) { return Send(R"({"cmd":"get","path":")" + path + R"("})"); }
  /// World x and y of a scene object.
  std::pair<float, float> At(const std::string& path) {
    const json found = Send(R"({"cmd":"find","path":")" + path + R"("})");
    EXPECT_EQ(found.value("exists", false), true) << path;
    if (!found.value("exists", false)) return {0, 0};
    return {found["position"][0].get<float>(), found["position"][1].get<float>()};
  }

  gametest::TempDir dir;
  std::unique_ptr<gametest::KorvalixProcess> korvalix;
};

TEST_F(ElementDriver, AFanLiftsTheBall) {
  Start(1);
  Tick(50);
  EXPECT_GT(At("Level_01/Ball").second, -1.4f);
}

TEST_F(ElementDriver, ASpringLaunchesTheBall) {
  Start(3);
  bool launched = false;
  for (int i = 0; i < 60 && !launched; ++i) {
    Tick(1);
    launched = Get("MainBallController.canSpring") == false;
  }
  ASSERT_TRUE(launched);
  Tick(15);
  EXPECT_GT(At("Level_03/Ball").second, -2.5f);
}

TEST_F(ElementDriver, APortalSetsTheBallDownAtItsExit) {
  Start(4);
  bool swallowed = false;
  for (int i = 0; i < 60 && !swallowed; ++i) {
    Tick(1);
    swallowed = Get("Element_Portal_Enter.isAnimation") == true;
  }
  ASSERT_TRUE(swallowed);
  Tick(40);                                 // 0.6 s to the exit, then freed there and falling
  const auto [x, y] = At("Level_04/Ball");  // back under the stage root
  EXPECT_NEAR(x, 2, 0.01f);
  EXPECT_LT(y, 1);
  EXPECT_GT(y, 0.3f);
}

TEST_F(ElementDriver, AMoverCarriesTheBallUpToItsSecondWaypoint) {
  Start(5);
  Tick(200);
  EXPECT_EQ(Get("Element_NormalMoveChunk.nextIndex"), 2);
  EXPECT_GT(At("Level_05/Ball").second, 0.5f);
}

TEST_F(ElementDriver, AFallingPlatformDropsAfterTheBallLandsOnIt) {
  Start(9);
  Tick(20);
  EXPECT_NEAR(At("Level_09/Wall/FallChunk").second, -1.5f, 1e-4f);
  Tick(50);
  EXPECT_LT(At("Level_09/Wall/FallChunk").second, -1.6f);
}

TEST_F(ElementDriver, TheBallCollectsTheStarsAndWinsOnTheGoal) {
  Start(10);
  Tick(90);
  EXPECT_EQ(Get("StageManager.currentStageStatus"), 3);
  EXPECT_EQ(Get("StageManager.currentStageStar"), 3);
  EXPECT_EQ(Send(R"({"cmd":"store","key":"main_level_stars10"})"), 3);
  Tick(60);
  EXPECT_EQ(Send(R"({"cmd":"call","path":"UIManager.IsOpened","args":["VictoryPanel"]})"), true);
}

}  // namespace
