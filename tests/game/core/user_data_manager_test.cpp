// The player data store on a real store file: the first run, progress and stars, chapters,
// coins, ownership, trials against a pinned clock, restarts and a hard kill.

#include "game/core/user_data_manager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <climits>
#include <set>

#include "engine/base/log.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/wall_clock.h"
#include "game/stage/stage_manager.h"
#include "tests/game/support/korvalix_process.h"
#include "tests/game/support/test_game.h"

namespace {

using gametest::GameTest;
using gametest::TestGame;
using Ints = std::vector<int>;
using StoreDump = std::vector<std::pair<std::string, kx::StoreValue>>;

// Dates in June: no daylight-saving change falls within a day of them anywhere.
constexpr std::time_t kDay = 24 * 60 * 60;

std::time_t At(const char* local) {
  const auto t = kx::WallClock::Parse(local);
  EXPECT_TRUE(t.has_value()) << local;
  return t.value_or(0);
}

std::vector<int> Coins(std::vector<Message> sent) {
  std::vector<int> coins;
  for (const Message& m : sent) {
    if (m.Name != "RefreshUserCoins") continue;
    const MsgValue* coin = m.GetArg("coin");
    coins.push_back(coin ? std::get<int>(*coin) : -1);
  }
  return coins;
}

class PlayerData : public GameTest {
 protected:
  /// Booted with no frame run: only the on-creation steps have happened.
  UserDataManager& Booted(const std::function<void(kx::KeyValueStore&)>& prepare = {}) {
    game = std::make_unique<TestGame>(dir.path());
    if (prepare) prepare(game->store());
    game->Boot();
    return game->data();
  }
};

TEST_F(PlayerData, TheFirstRunStartsEmptyWithThemeZeroOwnedAndStored) {
  UserDataManager& data = Booted();
  EXPECT_EQ(game->store().All(), (StoreDump{{"get_theme_data0", 1}}));
  EXPECT_EQ(data.userCoins, 0);
  EXPECT_EQ(data.mainMaxLevel, 0);
  EXPECT_TRUE(data.mainLevelData.empty());
  EXPECT_TRUE(data.mainLevelStars.empty());
  // The list lengths follow the test content's configuration: 2 trailings, 3 balls,
  // 2 goal buttons, 3 themes.
  EXPECT_EQ(data.getTrailingData, (Ints{0, 0}));
  EXPECT_EQ(data.getBallSkinData, (Ints{0, 0, 0}));
  EXPECT_EQ(data.getButtonSkinData, (Ints{0, 0}));
  EXPECT_EQ(data.getThemeData, (Ints{1, 0, 0}));
  EXPECT_TRUE(data.IsGetTheme(0));
  EXPECT_EQ(data.currentBallSkin + data.currentTrailing + data.currentButtonSkin + data.themeId, 0);
  EXPECT_TRUE(data.tryBallSkinData.empty() && data.tryTrailingData.empty() &&
              data.tryButtonSkinData.empty());
  EXPECT_FALSE(data.isNotFirstPlay || data.isNotFirstVictory || data.isNotFirstPlay_2);
  int code = 7;
  EXPECT_FALSE(data.GetLanguage(code));
  EXPECT_EQ(code, 0);
}

TEST_F(PlayerData, AFlagOrOwnershipCountsOnlyWhenStoredAsExactlyOne) {
  UserDataManager& data = Booted([](kx::KeyValueStore& s) {
    s.SetInt("is_not_first_play", 2);
    s.SetInt("is_not_first_victory", 1);
    s.SetInt("get_ball_skin_data1", 2);
    s.SetInt("get_ball_skin_data2", 1);
    s.SetInt("get_theme_data2", -1);
  });
  EXPECT_FALSE(data.isNotFirstPlay);
  EXPECT_TRUE(data.isNotFirstVictory);
  EXPECT_FALSE(data.IsGetBallSkin(1));
  EXPECT_TRUE(data.IsGetBallSkin(2));
  EXPECT_FALSE(data.IsGetTheme(2));
}

TEST_F(PlayerData, WinningBeyondTheHighestStageFillsTheSkippedOnesWithNothing) {
  UserDataManager& data = Booted();
  data.SetMainLevelData(1, 3);
  data.SetMainLevelData(2, 1);
  data.SetMainLevelData(3, 2);
  data.SetMainLevelData(5, 2);
  EXPECT_EQ(data.mainMaxLevel, 5);
  EXPECT_EQ(data.mainLevelData, (Ints{1, 1, 1, 0, 1}));
  EXPECT_EQ(data.mainLevelStars, (Ints{3, 1, 2, 0, 2}));
  kx::KeyValueStore& s = game->store();
  EXPECT_EQ(s.GetInt("main_max_level"), 5);
  EXPECT_EQ(s.GetInt("main_level_data5"), 1);
  EXPECT_EQ(s.GetInt("main_level_stars5"), 2);
  EXPECT_FALSE(s.HasKey("main_level_data4"));  // nothing is stored for a skipped stage
  EXPECT_FALSE(s.HasKey("main_level_stars4"));
  EXPECT_EQ(data.GetMainLevelStars(4), 0);
  EXPECT_EQ(data.GetMainLevelStars(6), 0);  // beyond the highest stage won
  EXPECT_EQ(data.GetMainLevelTotalStars(), 8);
  EXPECT_EQ(data.GetMainLevelTotalStars(2, 3), 3);
}

TEST_F(PlayerData, AWorseOrEqualResultChangesNothingAndABetterOneOnlyTheStars) {
  UserDataManager& data = Booted();
  data.SetMainLevelData(3, 2);
  const StoreDump before = game->store().All();
  for (int stars : {0, 1, 2}) {
    data.SetMainLevelData(3, stars);
    EXPECT_EQ(data.mainLevelStars, (Ints{0, 0, 2})) << stars;
    EXPECT_EQ(data.mainLevelData, (Ints{0, 0, 1})) << stars;
    EXPECT_EQ(game->store().All(), before) << stars;
  }
  data.SetMainLevelData(3, 3);
  EXPECT_EQ(data.mainLevelStars, (Ints{0, 0, 3}));
  EXPECT_EQ(game->store().GetInt("main_level_stars3"), 3);
  EXPECT_EQ(data.mainMaxLevel, 3);
}

TEST_F(PlayerData, CoinsAreStoredAndAnnouncedAndAnExactPaymentLeavesZero) {
  UserDataManager& data = Booted();
  game->TakeMessages();
  EXPECT_EQ(data.AddCoins(100), 100);
  EXPECT_TRUE(data.CostCoins(100));
  EXPECT_EQ(data.userCoins, 0);
  EXPECT_EQ(game->store().GetInt("user_coin"), 0);
  EXPECT_EQ(Coins(game->TakeMessages()), (Ints{100, 0}));

  // Too few coins: refused, nothing stored, nothing announced.
  EXPECT_FALSE(data.CostCoins(1));
  EXPECT_EQ(data.userCoins, 0);
  EXPECT_EQ(game->store().GetInt("user_coin"), 0);
  EXPECT_TRUE(game->TakeMessages().empty());
}

// A change that would take the balance below 0 is refused with a log line; one that leaves
// exactly 0 is made.
TEST_F(PlayerData, CoinsNeverGoBelowZero) {
  UserDataManager& data = Booted();
  data.AddCoins(100);
  game->TakeMessages();
  kx::log::Clear();
  EXPECT_EQ(data.AddCoins(-500), 100);
  EXPECT_TRUE(kx::log::Contains("-500 coins would take the balance of 100 below 0"));
  EXPECT_EQ(game->store().GetInt("user_coin"), 100);
  EXPECT_TRUE(game->TakeMessages().empty());
  EXPECT_EQ(data.AddCoins(-100), 0);
  EXPECT_EQ(game->store().GetInt("user_coin"), 0);
}

// A purchase pays, owns and selects in one write; a trial starts and selects in one write.
// Refused (too few coins, another program's lock), it changes nothing in memory or on disk.
TEST_F(PlayerData, PurchasesAndTrialStartsChangeEveryKeyOrNone) {
  UserDataManager& data = Booted();
  data.AddCoins(500);
  game->TakeMessages();
  EXPECT_TRUE(data.BuySkin(ETrySkinType::trailing, 2, 200));
  EXPECT_TRUE(data.BuyTheme(1, 100));
  EXPECT_FALSE(data.BuySkin(ETrySkinType::ball, 3, 300));  // 200 left
  EXPECT_EQ(Coins(game->TakeMessages()), (Ints{300, 200}));
  EXPECT_EQ(data.userCoins, 200);
  EXPECT_TRUE(data.IsGetTrailing(2));
  EXPECT_EQ(data.currentTrailing, 2);
  EXPECT_TRUE(data.IsGetTheme(1));
  EXPECT_EQ(data.themeId, 1);
  EXPECT_FALSE(data.IsGetBallSkin(3));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "player.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(data.BuySkin(ETrySkinType::ball, 1, 50));
  EXPECT_FALSE(data.BuyTheme(2, 50));
  EXPECT_FALSE(data.StartTrySkin(ETrySkinType::button, 1));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(data.userCoins, 200);
  EXPECT_FALSE(data.IsGetBallSkin(1));
  EXPECT_EQ(data.currentBallSkin, 0);
  EXPECT_FALSE(data.IsGetTheme(2));
  EXPECT_EQ(data.themeId, 1);
  EXPECT_FALSE(data.CanTryButtonSkin(1));
  EXPECT_EQ(data.currentButtonSkin, 0);
  EXPECT_TRUE(Coins(game->TakeMessages()).empty());

  EXPECT_TRUE(data.StartTrySkin(ETrySkinType::button, 1));
  UserDataManager& later = Relaunch().data();
  EXPECT_EQ(later.userCoins, 200);
  EXPECT_TRUE(later.IsGetTrailing(2));
  EXPECT_EQ(later.currentTrailing, 2);
  EXPECT_EQ(later.themeId, 1);
  EXPECT_FALSE(later.IsGetBallSkin(1));
  EXPECT_TRUE(later.CanTryButtonSkin(1));
  EXPECT_EQ(later.currentButtonSkin, 1);
}

struct ChapterCase {
  std::set<int> won;
  int chapter;
  int expected;
};

class ChapterMaxLevel : public PlayerData, public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(ChapterMaxLevel, FollowsTheWonStagesOfTheChapter) {
  UserDataManager& data = Booted();
  for (int stage : GetParam().won) data.SetMainLevelData(stage, 1);
  EXPECT_EQ(data.GetChapterMaxLevel(GetParam().chapter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    TenStagesPerChapter, ChapterMaxLevel,
    ::testing::Values(
        ChapterCase{{}, 1, 0}, ChapterCase{{}, 2, 10}, ChapterCase{{1, 2, 3, 4}, 1, 4},
        ChapterCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 10},
        ChapterCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, 2, 10},
        ChapterCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2, 12},
        // A gap inside a complete chapter: the last won stage before it.
        ChapterCase{{1, 2, 3, 4, 6, 7, 8, 9, 10}, 1, 4},
        // Fewer entries than the chapter holds: the length, gap or not.
        ChapterCase{{1, 2, 3, 5}, 1, 5},
        // A whole chapter won and more: its last stage (the test content has 12 stages).
        ChapterCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 1, 10}));

// A call the content cannot back changes nothing in memory or in the store, and says why.
TEST_F(PlayerData, AStageOrStarCountTheContentLacksIsRefusedBeforeAnythingIsStored) {
  UserDataManager& data = Booted();
  data.SetMainLevelData(2, 1);
  const StoreDump before = game->store().All();
  kx::log::Clear();
  data.SetMaxLevel(2000000000);
  data.SetMaxLevel(13);  // the test content has 12 stages
  data.SetMainLevelData(13, 2);
  data.SetMainLevelData(0, 2);
  data.SetMainLevelData(3, 4);
  data.SetMainLevelStars(2, -1);
  EXPECT_EQ(game->store().All(), before);
  EXPECT_EQ(data.mainMaxLevel, 2);
  EXPECT_EQ(data.mainLevelData, (Ints{0, 1}));
  EXPECT_EQ(data.mainLevelStars, (Ints{0, 1}));
  EXPECT_EQ(kx::log::Lines().size(), 6u);
  EXPECT_TRUE(kx::log::Contains(
      "UserDataManager.SetMaxLevel: stage 2000000000 is not one of 1 to 12; nothing changed"));
  EXPECT_TRUE(kx::log::Contains("UserDataManager.SetMainLevelData: 4 stars is not one of 0 to 3"));

  data.SetMaxLevel(12);  // the last stage is allowed
  EXPECT_EQ(game->store().GetInt("main_max_level"), 12);
}

// A damaged, edited or newer save: what the content allows, with one line per value, and a
// quick boot (a stored stage number used to be looped up to).
TEST_F(PlayerData, StoredValuesBeyondTheContentAreClampedAtLoad) {
  UserDataManager& data = Booted([](kx::KeyValueStore& s) {
    s.SetInt("main_max_level", 100000);
    s.SetInt("main_level_data1", 1);
    s.SetInt("main_level_stars1", 99);
    s.SetInt("main_level_stars2", -5);
    s.SetInt("main_level_stars3", 2);
  });
  EXPECT_EQ(data.mainMaxLevel, 12);
  EXPECT_EQ(data.mainLevelData.size(), 12u);
  ASSERT_EQ(data.mainLevelStars.size(), 12u);
  EXPECT_EQ((Ints{data.mainLevelStars[0], data.mainLevelStars[1], data.mainLevelStars[2]}),
            (Ints{3, 0, 2}));
  EXPECT_EQ(data.GetMainLevelTotalStars(), 5);
  EXPECT_TRUE(kx::log::Contains(
      "player data: stored \"main_max_level\" = 100000 is outside 0 to 12; using 12"));
  EXPECT_TRUE(kx::log::Contains("stored \"main_level_stars1\" = 99 is outside 0 to 3; using 3"));
  EXPECT_TRUE(kx::log::Contains("stored \"main_level_stars2\" = -5 is outside 0 to 3; using 0"));
  EXPECT_LT(kx::log::Lines().size(), 20u);  // not a line per stored stage number
  // The store keeps what it had: a build with more stages still finds it.
  EXPECT_EQ(game->store().GetInt("main_max_level"), 100000);
}

// Arithmetic at the int limits saturates or is refused; it never wraps (which the
// undefined-behaviour sanitizer reports, and which looped for ever in the star sum).
TEST_F(PlayerData, NumbersAtTheIntLimitsSaturateOrAreRefused) {
  UserDataManager& data = Booted();
  EXPECT_EQ(data.AddCoins(INT_MAX), INT_MAX);
  EXPECT_EQ(data.AddCoins(1), INT_MAX);
  EXPECT_EQ(game->store().GetInt("user_coin"), INT_MAX);
  EXPECT_FALSE(data.CostCoins(INT_MIN));  // a negative price would pay the player
  EXPECT_FALSE(data.CostCoins(-1));
  EXPECT_EQ(data.userCoins, INT_MAX);
  EXPECT_TRUE(data.CostCoins(INT_MAX));
  EXPECT_EQ(data.AddCoins(INT_MIN), 0);  // refused: never below 0
  EXPECT_EQ(data.AddCoins(-1), 0);

  for (int stage = 1; stage <= 12; ++stage) data.SetMainLevelData(stage, 3);
  EXPECT_EQ(data.GetMainLevelTotalStars(), 36);
  EXPECT_EQ(data.GetMainLevelTotalStars(1, INT_MAX), 36);
  EXPECT_EQ(data.GetMainLevelTotalStars(INT_MIN, 2), 6);
  EXPECT_EQ(data.GetMainLevelTotalStars(INT_MAX, INT_MIN), 0);
  EXPECT_EQ(data.GetChapterMaxLevel(INT_MAX), INT_MAX);
  EXPECT_EQ(data.GetChapterMaxLevel(INT_MIN), INT_MIN);
  EXPECT_EQ(data.GetChapterMaxLevel(2), 12);
}

// Another program holds the save's write lock: the game's values stay what the store has, so
// no answer claims a change that is not on disk.
TEST_F(PlayerData, AWriteThatDoesNotCommitLeavesMemoryAsTheStoreHasIt) {
  UserDataManager& data = Booted();
  data.AddCoins(123);
  game->TakeMessages();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "player.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(data.AddCoins(5), 123);
  data.SetMainLevelData(3, 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(data.userCoins, 123);
  EXPECT_EQ(data.mainMaxLevel, 0);
  EXPECT_TRUE(data.mainLevelData.empty());
  EXPECT_TRUE(Coins(game->TakeMessages()).empty());  // no balance was announced

  UserDataManager& later = Relaunch().data();
  EXPECT_EQ(later.userCoins, 123);
  EXPECT_EQ(later.mainMaxLevel, 0);
}

TEST_F(PlayerData, BuyingMarksOwnershipAndStoresIt) {
  UserDataManager& data = Booted();
  data.SetGetBallSkinData(3);
  data.SetGetTrailingData(1);
  data.SetGetButtonData(2);
  data.SetGetThemeData(2);
  EXPECT_EQ(data.getBallSkinData, (Ints{0, 0, 1}));
  EXPECT_TRUE(data.IsGetTrailing(1));
  EXPECT_TRUE(data.IsGetButtonSkin(2));
  EXPECT_EQ(data.getThemeData, (Ints{1, 0, 1}));
  kx::KeyValueStore& s = game->store();
  EXPECT_EQ(s.GetInt("get_ball_skin_data3"), 1);
  EXPECT_EQ(s.GetInt("get_trailing_data1"), 1);
  EXPECT_EQ(s.GetInt("get_button_skin_data2"), 1);
  EXPECT_EQ(s.GetInt("get_theme_data2"), 1);
}

// A goal-button skin whose trial ran out resets to the default at load; a running ball trial
// and an owned trailing in use stay.
TEST_F(PlayerData, AnEndedGoalButtonTrialResetsOnlyTheGoalButtonSkinAtLoad) {
  const std::time_t now = At("2026-06-10 10:00:00");
  UserDataManager& data = Booted([&](kx::KeyValueStore& s) {
    game->scene().Get<kx::WallClock>()->Pin(now);
    s.SetString("try_button_skin_data1", kx::WallClock::Format(now - kDay));
    s.SetInt("current_button_skin", 1);
    s.SetString("try_ball_skin_data2", kx::WallClock::Format(now - kDay + 1));
    s.SetInt("current_ball_skin", 2);
    s.SetInt("get_trailing_data1", 1);
    s.SetInt("current_trailing", 1);
    s.SetString("try_trailing_data2", "not a time");
  });
  EXPECT_EQ(data.currentButtonSkin, 0);
  EXPECT_EQ(game->store().GetInt("current_button_skin"), 0);
  EXPECT_EQ(data.currentBallSkin, 2);
  EXPECT_EQ(game->store().GetInt("current_ball_skin"), 2);
  EXPECT_EQ(data.currentTrailing, 1);
  EXPECT_EQ(data.tryBallSkinData, (Ints{2}));
  EXPECT_TRUE(data.tryButtonSkinData.empty());
  EXPECT_TRUE(data.tryTrailingData.empty());
}

TEST_F(PlayerData, ATrialRunsUntilExactlyTwentyFourHoursAfterItsStart) {
  const std::time_t start = At("2026-06-10 10:00:00");
  UserDataManager& data = Booted();
  kx::WallClock& clock = *game->scene().Get<kx::WallClock>();
  clock.Pin(start);
  data.SetGetTrySkin(ETrySkinType::button, 1);
  data.SetCurrentButtonSkin(1);
  EXPECT_EQ(game->store().GetString("try_button_skin_data1"), "2026-06-10 10:00:00");
  clock.Pin(start + 3600);
  data.SetGetTrySkin(ETrySkinType::ball, 1);
  data.SetCurrentBallSkin(1);

  clock.Pin(start + kDay - 1);  // 09:59:59 the next day
  data.RefreseGetTrySkin();
  EXPECT_TRUE(data.CanTryButtonSkin(1));
  EXPECT_EQ(data.currentButtonSkin, 1);
  EXPECT_EQ(data.GetTryButtonSkinTime(1), start);

  clock.Pin(start + kDay);  // 10:00:00 the next day
  data.RefreseGetTrySkin();
  EXPECT_FALSE(data.CanTryButtonSkin(1));
  EXPECT_EQ(data.currentButtonSkin, 0);
  EXPECT_EQ(game->store().GetInt("current_button_skin"), 0);
  EXPECT_EQ(data.GetTryButtonSkinTime(1), 0);  // long past: a countdown from it is over
  EXPECT_TRUE(data.CanTryBallSkin(1));
  EXPECT_EQ(data.currentBallSkin, 1);
  EXPECT_EQ(data.GetTryBallSkinTime(1), start + 3600);
}

TEST_F(PlayerData, AnOwnedSkinNeverCountsAsATrial) {
  UserDataManager& data = Booted();
  data.SetGetTrySkin(ETrySkinType::trailing, 2);
  EXPECT_TRUE(data.CanTryTrailingSkin(2));
  data.SetGetTrailingData(2);
  EXPECT_FALSE(data.CanTryTrailingSkin(2));
}

TEST_F(PlayerData, ProgressSurvivesARestart) {
  UserDataManager& first = Booted();
  first.SetMainLevelData(2, 3);
  first.AddCoins(70);
  first.SetGetBallSkinData(1);
  first.SetCurrentBallSkin(1);
  first.SetCurrentTheme(2);
  first.SetLanguage(6);

  UserDataManager& data = Relaunch().data();
  EXPECT_EQ(data.mainMaxLevel, 2);
  EXPECT_EQ(data.mainLevelData, (Ints{0, 1}));
  EXPECT_EQ(data.mainLevelStars, (Ints{0, 3}));
  EXPECT_EQ(data.userCoins, 70);
  EXPECT_TRUE(data.IsGetBallSkin(1));
  EXPECT_EQ(data.currentBallSkin, 1);
  EXPECT_EQ(data.themeId, 2);
  int code = 0;
  EXPECT_TRUE(data.GetLanguage(code));
  EXPECT_EQ(code, 6);
  // The second run preloaded the won stages.
  EXPECT_EQ(game->stages().stagePool.size(), 2u);
}

// The write of a setter is committed when the setter returns: a process killed hard right
// after the answer keeps it.
TEST_F(PlayerData, AWriteSurvivesSigkillRightAfterTheSetterReturns) {
  {
    gametest::KorvalixProcess korvalix({"--headless", "--automation", "--data-dir",
                                        dir.path().string(), "--content",
                                        gametest::TestContent().string()});
    ASSERT_TRUE(korvalix.running());
    ASSERT_EQ(korvalix.Send(R"({"cmd":"tick","frames":2})").value("ok", false), true);
    const auto coins =
        korvalix.Send(R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[123]})");
    ASSERT_EQ(coins.value("value", 0), 123) << coins.dump();
    const auto won =
        korvalix.Send(R"({"cmd":"call","path":"UserDataManager.SetMainLevelData","args":[4,2]})");
    ASSERT_EQ(won.value("ok", false), true) << won.dump();
    const int status = korvalix.Kill(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
  }
  auto store = kx::KeyValueStore::Open(dir.path());
  EXPECT_EQ(store->GetInt("user_coin"), 123);
  EXPECT_EQ(store->GetInt("main_max_level"), 4);
  EXPECT_EQ(store->GetInt("main_level_stars4"), 2);
  store.reset();

  UserDataManager& data = Relaunch().data();
  EXPECT_EQ(data.userCoins, 123);
  EXPECT_EQ(data.GetMainLevelStars(4), 2);
}

}  // namespace
