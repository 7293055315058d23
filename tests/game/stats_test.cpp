// The real binary's frame statistics: the driver's "stats" answers the split of the frames run
// so far, and `--stats` leaves stdout to the driver.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/game/support/korvalix_process.h"
#include "tests/game/support/test_game.h"

namespace {

using json = nlohmann::json;

TEST(Stats, TheDriverAnswersTheSplitOfTheFramesRunSoFar) {
  gametest::TempDir dir;
  gametest::KorvalixProcess korvalix({"--headless", "--automation", "--stats", "--data-dir",
                                      dir.path().string(), "--content",
                                      gametest::TestContent().string()});
  ASSERT_TRUE(korvalix.running());
  EXPECT_EQ(korvalix.Send(R"({"cmd":"stats"})")["value"]["frames"], 0);
  korvalix.Send(R"({"cmd":"tick","frames":30})");
  const json stats = korvalix.Send(R"({"cmd":"stats"})");
  ASSERT_EQ(stats["ok"], true);
  // Counted from start to start: the last frame of the tick ends when the next one begins.
  EXPECT_EQ(stats["value"]["frames"], 29);
  for (const char* part : {"simulation", "drawing", "waiting"}) {
    const json& p = stats["value"][part];
    EXPECT_GE(p["p50"].get<double>(), 0) << part;
    EXPECT_LE(p["p50"].get<double>(), p["p95"].get<double>()) << part;
    EXPECT_LE(p["p95"].get<double>(), p["p99"].get<double>()) << part;
  }
  EXPECT_GT(stats["value"]["simulation"]["p50"].get<double>(), 0);
  EXPECT_EQ(stats["value"]["drawing"]["p99"], 0);  // headless: nothing drawn
  EXPECT_EQ(korvalix.Send(R"({"cmd":"quit"})"), (json{{"ok", true}}));
  const int status = korvalix.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
