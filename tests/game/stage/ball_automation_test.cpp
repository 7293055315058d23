// A lost ball seen from outside: the real binary on stage 2 of the physics test content, an
// open ledge the ball is tipped off by holding the left half.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/support/korvalix_process.h"
#include "tests/game/support/test_game.h"

namespace {

using nlohmann::json;

TEST(BallDriver, LostBallRestartsTheStageBehindTheDarkeningAndClosesThePausePanel) {
  gametest::TempDir dir;
  const std::string content = (std::filesystem::path(KX_TEST_DATA_DIR) / "physics").string();
  gametest::KorvalixProcess korvalix({"--headless", "--automation", "--data-dir",
                                      dir.path().string(), "--content", content, "--stage", "2",
                                      "--frame-dt", "0.02"});
  ASSERT_TRUE(korvalix.running());
  auto send = [&](const std::string& line) {
    json answer = korvalix.Send(line);
    EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
    return answer;
  };
  auto names = [&] {
    std::vector<std::string> out;
    const json answer = send(R"({"cmd":"messages"})");
    for (const json& m : answer.value("value", json::array())) {
      if (m.value("name", "") != "HudControlButton") out.push_back(m.value("name", ""));
    }
    return out;
  };
  send(R"({"cmd":"tick","frames":2})");
  ASSERT_EQ(send(R"({"cmd":"call","path":"UIManager.Open","args":["PausePanel"]})")["value"], true);
  names();
  // Tip the ledge: the ball rolls off and falls out of the playing field.
  send(R"({"cmd":"pointer","state":"down","x":200,"y":960})");
  send(R"({"cmd":"tick","frames":75})");
  send(R"({"cmd":"pointer","state":"up","x":200,"y":960})");
  bool lost = false;
  for (int i = 0; i < 300 && !lost; ++i) {
    send(R"({"cmd":"tick","frames":1})");
    for (const std::string& n : names()) lost = lost || n == "LevelDefeat";
  }
  ASSERT_TRUE(lost);
  EXPECT_EQ(send(R"({"cmd":"get","path":"StageManager.currentStageStatus"})")["value"], 2);
  EXPECT_EQ(send(R"({"cmd":"get","path":"CameraController.IsOn"})")["value"], true);
  EXPECT_EQ(send(R"({"cmd":"find","path":"Level_02"})")["value"]["exists"], false);
  send(R"({"cmd":"tick","frames":40})");
  // Made again at the darkest point, the ball back on its ledge, the picture bright again.
  const json ball = send(R"({"cmd":"find","path":"Level_02/Ball"})")["value"];
  ASSERT_EQ(ball["exists"], true);
  EXPECT_NEAR(ball["position"][1].get<float>(), -1.75f, 0.05f);
  EXPECT_EQ(send(R"({"cmd":"get","path":"CameraController.IsOn"})")["value"], false);
  EXPECT_EQ(send(R"({"cmd":"call","path":"UIManager.IsOpened","args":["PausePanel"]})")["value"],
            false);
  const auto after = names();
  EXPECT_NE(std::find(after.begin(), after.end(), "InstantLevel"), after.end());
}

}  // namespace
