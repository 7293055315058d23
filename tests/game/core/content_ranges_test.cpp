// Authored counts the game loops over or divides by are kept to what the content can need:
// a value outside is reported with its file and field at load and clamped, and the boot stays
// quick and safe.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/base/log.h"
#include "game/stage/stage_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

void Replace(const fs::path& file, const std::string& pattern, const std::string& with) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  const std::string changed = std::regex_replace(text.str(), std::regex(pattern), with);
  ASSERT_NE(changed, text.str()) << file << ": no " << pattern;
  std::ofstream(file) << changed;
}

TEST(ContentRanges, CountsOutsideWhatTheContentNeedsAreClampedWithAnErrorAtLoad) {
  TempDir content, data;
  fs::copy(TestContent(), content.path(), fs::copy_options::recursive);
  const fs::path mainConfig = content.path() / "Config" / "MainConfig.json";
  Replace(mainConfig, R"("maxLevel": \d+)", R"("maxLevel": 2147483647)");
  Replace(mainConfig, R"("maxBallSkin": \d+)", R"("maxBallSkin": 2000000)");
  Replace(mainConfig, R"("maxTrailing": \d+)", R"("maxTrailing": -5)");
  Replace(content.path() / "Scene" / "Main.json", R"("levelsPerUnit": \d+)",
          R"("levelsPerUnit": 2147483647)");
  kx::log::Clear();
  {
    const auto start = std::chrono::steady_clock::now();
    TestGame game(data.path(), 1, content.path());
    game.Start();
    game.Seconds(1.0);  // the menu and its covers are up
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    const MainConfig& config = game.stages().mainConfig;
    EXPECT_EQ(config.maxLevel, 1000);
    EXPECT_EQ(config.maxBallSkin, 1000);
    EXPECT_EQ(config.maxTrailing, 0);
    EXPECT_EQ(game.ui().levelsPerUnit, 100);
    EXPECT_TRUE(kx::log::Contains(mainConfig.string() +
                                  ": field 'maxLevel': 2147483647 is outside 1 to 1000, which the "
                                  "content allows; using 1000"));
    EXPECT_TRUE(kx::log::Contains("field 'maxBallSkin': 2000000 is outside 0 to 1000"));
    EXPECT_TRUE(kx::log::Contains("field 'maxTrailing': -5 is outside 0 to 1000"));
    EXPECT_TRUE(kx::log::Contains("field 'levelsPerUnit': 2147483647 is outside 1 to 100"));
  }
  // The game's own content and the test content are in range.
  for (const fs::path& own : {fs::path(KX_CONTENT_DIR), TestContent()}) {
    kx::log::Clear();
    TempDir other;
    TestGame plain(other.path(), 1, own);
    plain.Start();
    EXPECT_FALSE(kx::log::Contains("which the content allows")) << own;
  }
}

}  // namespace
}  // namespace gametest
