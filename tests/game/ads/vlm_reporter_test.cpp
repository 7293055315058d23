// The usage reporter on a real game: stage-activity rows from the stage's own messages, the
// two ad funnels from the ad messages, each row handed to the host bridge as it is composed.

#include "game/ads/vlm_reporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/log.h"
#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"
#include "game/stage/stage_manager.h"
#include "tests/game/ads/host_rows.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

using Rows = std::vector<HostRow>;

void Send(const char* name) {
  Message m(name);
  MsgManager::Instance()->SendMessage(m);
}

bool Logged(const std::string& text) {
  for (const kx::LogLine& line : kx::log::Lines()) {
    if (line.text == text) return true;
  }
  return false;
}

class Reporter : public GameTest {
 protected:
  // A later launch on a clock pinned past 2038-01-19, where 32-bit seconds wrap.
  void SetUp() override {
    GameTest::SetUp();
    LaterLaunch();
    uptime = *kx::WallClock::Parse("2040-02-29 12:00:00");
    game->wallClock().Pin(uptime);
    seen = HostRows(dir.path()).size();
  }
  /// The rows handed to the host since the last call.
  Rows Take() {
    Rows all = HostRows(dir.path());
    Rows fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen = all.size();
    return fresh;
  }
  std::string U() const { return "uptime=" + std::to_string(uptime); }
  /// The whole seconds a row taken now counts since the last one.
  long long SinceLastRow() {
    return static_cast<long long>(
        std::floor(game->scene().time().time - game->data().levelPlayStartTime));
  }

  std::int64_t uptime = 0;
  std::size_t seen = 0;
};

TEST_F(Reporter, AStageStartedAndLeftCountsTheWholeSecondsBetween) {
  ASSERT_GT(uptime, std::numeric_limits<std::int32_t>::max());
  game->stages().GameStart(1);
  game->Frames(1);  // the new wall announces the stage
  EXPECT_EQ(
      Take(),
      (Rows{{"korvalix_chapter_active", U() + "&action=1&cid=1&completion=0&time_consum=0"}}));
  EXPECT_TRUE(Logged("InstantLevel"));
  EXPECT_EQ(game->data().levelPlayStartTime, static_cast<int>(game->scene().time().time));

  game->Seconds(2.5);
  const long long seconds = SinceLastRow();
  EXPECT_EQ(seconds, 2);
  Send("GoBackToHUD");
  EXPECT_EQ(
      Take(),
      (Rows{{"korvalix_chapter_active", U() + "&action=3&cid=1&completion=4&time_consum=2"}}));
}

TEST_F(Reporter, AVictoryReportsTheRunsStarsAndLosingOrLeavingReportsFour) {
  StageManager& stages = game->stages();
  stages.GameStart(2);
  game->Frames(1);
  Take();
  game->Seconds(3.2);
  stages.AddStar();
  stages.AddStar();
  const long long seconds = SinceLastRow();
  stages.GameVictory();
  EXPECT_EQ(Take(),
            (Rows{{"korvalix_chapter_active",
                   U() + "&action=2&cid=2&completion=2&time_consum=" + std::to_string(seconds)}}));

  // The clock restarts at every row: each leaving message counts from the one before.
  for (const char* leaving : {"LevelDefeat", "GameHudRetry", "GoBackToHUD"}) {
    game->Seconds(1.1);
    const long long since = SinceLastRow();
    Send(leaving);
    EXPECT_EQ(Take(),
              (Rows{{"korvalix_chapter_active",
                     U() + "&action=3&cid=2&completion=4&time_consum=" + std::to_string(since)}}))
        << leaving;
    EXPECT_TRUE(Logged(leaving));
  }
}

struct FunnelCase {
  const char* message;
  const char* table;
  const char* data;  // after the uptime
};

class Funnel : public Reporter, public ::testing::WithParamInterface<FunnelCase> {};

// Panels offer videos under the scene they set (2 the victory panel; the lucky spin opened
// from it keeps it); the ad service's own steps carry scene 0. No ad service runs here, so
// every offer source is 0.
TEST_P(Funnel, EveryAdMessageOfTheTablesYieldsItsRow) {
  game->stages().GameStart(3);
  game->Frames(1);
  game->data().rewardVedioScene = 2;
  Take();
  kx::log::Clear();
  Send(GetParam().message);
  EXPECT_EQ(Take(), (Rows{{GetParam().table, U() + GetParam().data}}));
  EXPECT_TRUE(Logged(GetParam().message));
}

constexpr const char* kVideo = "korvalix_ads_video";
constexpr const char* kInterstitial = "korvalix_ads_interstitial";

INSTANTIATE_TEST_SUITE_P(
    Messages, Funnel,
    ::testing::Values(
        FunnelCase{"RewardVedioIsReadyToShow", kVideo,
                   "&offer_scene=2&entrance_action=1&cid=3&offer_source=0&offer_status=0"},
        FunnelCase{"ClickRewardVedio", kVideo,
                   "&offer_scene=2&entrance_action=2&cid=3&offer_source=0&offer_status=0"},
        FunnelCase{"RewardVedioNotOK", kVideo,
                   "&offer_scene=2&entrance_action=3&cid=3&offer_source=0&offer_status=0"},
        FunnelCase{"RewardVedioRequest", kVideo,
                   "&offer_scene=0&entrance_action=0&cid=3&offer_source=0&offer_status=1"},
        FunnelCase{"RewardVedioLoadSuccess", kVideo,
                   "&offer_scene=0&entrance_action=0&cid=3&offer_source=0&offer_status=2"},
        FunnelCase{"RewardVedioLoadFaild", kVideo,
                   "&offer_scene=0&entrance_action=0&cid=3&offer_source=0&offer_status=3"},
        FunnelCase{"RewardVedioStart", kVideo,
                   "&offer_scene=0&entrance_action=0&cid=3&offer_source=0&offer_status=4"},
        FunnelCase{"IntertitialRequest", kInterstitial,
                   "&cid=3&offer_status=1&offer_scene=1&offer_source=0"},
        FunnelCase{"IntertitialLoadSuccess", kInterstitial,
                   "&cid=3&offer_status=2&offer_scene=1&offer_source=0"},
        FunnelCase{"IntertitialLoadFaild", kInterstitial,
                   "&cid=3&offer_status=3&offer_scene=1&offer_source=0"},
        FunnelCase{"InterstitialStart", kInterstitial,
                   "&cid=3&offer_status=4&offer_scene=1&offer_source=0"},
        FunnelCase{"InterstitaiWillShow", kInterstitial,
                   "&cid=3&offer_status=9&offer_scene=1&offer_source=0"}));

TEST_F(Reporter, TheOtherAdMessagesOnlyLogTheirNameOrDoNothing) {
  kx::log::Clear();
  for (const char* name : {"ClickInterstitial", "RewardVedioSuccess", "InterstitiaIsReadyToShow",
                           "RewardVedioFailed", "InterstitialSuccess", "VedioADReward"}) {
    Send(name);
  }
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(Logged("ClickInterstitial"));
  EXPECT_TRUE(Logged("RewardVedioSuccess"));
  for (const char* silent :
       {"InterstitiaIsReadyToShow", "RewardVedioFailed", "InterstitialSuccess", "VedioADReward"}) {
    EXPECT_FALSE(Logged(silent)) << silent;
  }
}

TEST_F(Reporter, BeforeAnyPanelHasOfferedAVideoTheOfferSceneIsZero) {
  Send("RewardVedioNotOK");
  EXPECT_EQ(Take(), (Rows{{kVideo, U() + "&offer_scene=0&entrance_action=3&cid=0&offer_source=0"
                                         "&offer_status=0"}}));
}

}  // namespace
}  // namespace gametest
