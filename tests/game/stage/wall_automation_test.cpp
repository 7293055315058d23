// The turning wall seen from outside: the real `korvalix --headless --automation` on the
// physics test content, driven by pointer commands, read back with get, find and messages.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/support/korvalix_process.h"
#include "tests/game/support/test_game.h"

namespace {

using nlohmann::json;

class WallDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string content = (std::filesystem::path(KX_TEST_DATA_DIR) / "physics").string();
    korvalix = std::make_unique<gametest::KorvalixProcess>(
        std::vector<std::string>{"--headless", "--automation", "--data-dir", dir.path().string(),
                                 "--content", content, "--frame-dt", "0.02"});
    ASSERT_TRUE(korvalix->running());
    // A first launch goes straight into stage 1.
    Tick(2);
    ASSERT_EQ(Get("StageManager.currentStageStatus"), 2);
    Messages();
  }

  json Send(const std::string& line) {
    json answer = korvalix->Send(line);
    EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
    return answer;
  }
  void Tick(int frames) { Send(R"({"cmd":"tick","frames":)" + std::to_string(frames) + "}"); }
  json Get(const std::string& path) {
    return Send(R"({"cmd":"get","path":")" + path + R"("})").value("value", json());
  }
  void Pointer(const std::string& state, int x, int y) {
    Send(R"({"cmd":"pointer","state":")" + state + R"(","x":)" + std::to_string(x) + R"(,"y":)" +
         std::to_string(y) + "}");
  }
  float WallRotation() {
    return Send(R"({"cmd":"find","path":"Level_01/Wall"})")["value"].value("rotation", 0.0f);
  }
  /// The "HudControlButton" messages since the last call, as "left big", "right big", "small".
  std::vector<std::string> Messages() {
    std::vector<std::string> hud;
    const json answer = Send(R"({"cmd":"messages"})");
    for (const json& m : answer.value("value", json::array())) {
      if (m.value("name", "") != "HudControlButton") continue;
      const json& args = m["args"];
      std::string line = args.contains("dir") ? args["dir"].get<std::string>() + " " : "";
      line += args.value("isBig", false) ? "big" : "small";
      hud.push_back(line);
    }
    return hud;
  }

  gametest::TempDir dir;
  std::unique_ptr<gametest::KorvalixProcess> korvalix;
};

TEST_F(WallDriver, HoldingTheLeftHalfRampsACounterClockwiseTurnAndReleaseRunsItOut) {
  Pointer("down", 270, 960);
  Tick(1);  // the frame tick takes the touch; turning starts with the next physics step
  EXPECT_EQ(Get("MainWallController.isLeftTouch"), true);
  Tick(50);
  EXPECT_NEAR(Get("MainWallController.lerp_t").get<float>(), 50 * 0.4f * 0.02f, 1e-4);
  // Angle after n ramp steps: 200 · 0.02 · 0.008 · n(n+1)/2.
  EXPECT_NEAR(WallRotation(), 200 * 0.02f * 0.008f * 50 * 51 / 2, 0.01);
  const auto held = Messages();
  EXPECT_EQ(held, std::vector<std::string>(50, "left big"));

  Pointer("up", 270, 960);
  Tick(2);
  EXPECT_EQ(Get("MainWallController.lerp_t"), 0);
  EXPECT_EQ(Get("MainWallController.isStopping"), true);
  const float stopping = WallRotation();
  Tick(20);
  const float after = WallRotation();
  EXPECT_GT(after, stopping);  // still counter-clockwise
  Tick(5);
  EXPECT_EQ(Get("MainWallController.isStopping"), false);
  EXPECT_NEAR(WallRotation(), after, 0.5);
  const auto released = Messages();
  ASSERT_FALSE(released.empty());
  EXPECT_EQ(released.front(), "left big");  // the step of the release frame
  for (std::size_t i = 1; i < released.size(); ++i) EXPECT_EQ(released[i], "small");
}

TEST_F(WallDriver, CrossingTheMiddleBlocksInputUntilTheFingerIsLifted) {
  Pointer("down", 270, 960);
  Tick(20);
  Pointer("held", 800, 960);
  Tick(2);
  EXPECT_EQ(Get("MainWallController.canInput"), false);
  EXPECT_EQ(Get("MainWallController.isRightTouch"), false);
  const auto hud = Messages();
  ASSERT_GE(hud.size(), 2u);
  EXPECT_EQ(hud.back(), "small");
  Tick(10);
  EXPECT_EQ(Get("MainWallController.isRightTouch"), false);  // still ignored
  Pointer("up", 800, 960);
  Tick(1);
  EXPECT_EQ(Get("MainWallController.canInput"), true);
  Pointer("down", 800, 960);
  Tick(40);
  EXPECT_EQ(Get("MainWallController.isRightTouch"), true);
  EXPECT_EQ(Get("MainWallController.isClockwise"), true);
}

TEST_F(WallDriver, BadPointerCommandsAreRefused) {
  const json answer = korvalix->Send(R"({"cmd":"pointer","state":"tap","x":1,"y":1})");
  EXPECT_EQ(answer.value("ok", true), false);
  Tick(1);
  EXPECT_EQ(Get("MainWallController.isLeftTouch"), false);
}

}  // namespace
