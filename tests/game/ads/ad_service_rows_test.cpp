// The ad service's usage rows on a real game: every action of a request, load, show and SDK
// event leaves one "velmorasdk_ads" line in the debug log, fields in their order, reserve1
// measured from the times stored before the reporting operation records its own.

#include <gtest/gtest.h>

#include <set>

#include "engine/app/settings.h"
#include "engine/base/log.h"
#include "game/ads/vlm_admob_manager.h"
#include "game/stage/stage_manager.h"
#include "tests/game/support/test_game.h"
#include "tools/report/report_tables.h"

namespace gametest {
namespace {

using report::Row;

class AdServiceRows : public ::testing::Test {
 protected:
  void SetUp() override {
    kx::log::Clear();
    game = std::make_unique<TestGame>(dir.path(), 1, KX_CONTENT_DIR);
    kx::Settings& settings = *game->scene().Get<kx::Settings>();
    settings.Set("ads_app_id", "ca-app-pub-0000000000000000~1111111111");
    settings.Set("ads_rewarded_unit", "ca-app-pub-0000000000000000/2222222222");
    settings.Set("ads_interstitial_unit", "ca-app-pub-0000000000000000/3333333333");
    game->store().SetInt("is_not_first_play", 1);
    t0 = *kx::WallClock::Parse("2038-06-01 08:00:00");
    game->wallClock().Pin(t0);
    game->Start();
  }
  void TearDown() override { game.reset(); }

  /// The ad-service rows logged since the last call.
  std::vector<Row> Take() {
    std::vector<Row> rows;
    const auto& lines = kx::log::Lines();
    for (std::size_t i = seen; i < lines.size(); ++i) {
      const std::string& text = lines[i].text;
      const std::string head = "VLMReportData   tableName:velmorasdk_ads     data:";
      if (text.starts_with(head)) rows.push_back(report::ParseRow(text.substr(head.size())));
    }
    seen = lines.size();
    all.insert(all.end(), rows.begin(), rows.end());
    return rows;
  }
  static std::string Field(const Row& row, const std::string& key) {
    for (const auto& [k, v] : row) {
      if (k == key) return v;
    }
    return "(none)";
  }
  /// "scene/action" of each row.
  std::vector<std::string> Actions() {
    std::vector<std::string> out;
    for (const Row& row : Take()) out.push_back(Field(row, "scene") + "/" + Field(row, "action"));
    return out;
  }
  VLMAdmobManager& ads() { return *VLMAdmobManager::Instance(); }

  TempDir dir;
  std::unique_ptr<TestGame> game;
  std::time_t t0 = 0;
  std::size_t seen = 0;
  std::vector<Row> all;
};

using Lines = std::vector<std::string>;

TEST_F(AdServiceRows, EveryActionLeavesItsRowWithTheFieldsInOrder) {
  ASSERT_NE(VLMAdmobManager::Instance(), nullptr);
  // The first tick requests both formats; a second later both have loaded.
  EXPECT_EQ(Actions(), (Lines{"5/101", "5/8", "1/101", "1/8"}));
  game->wallClock().Pin(t0 + 3);
  game->Seconds(1.1);
  EXPECT_EQ(Actions(), (Lines{"5/103", "1/103"}));

  // Requests while loaded: reserve1 counts from the last request call, 5 s before.
  game->wallClock().Pin(t0 + 5);
  ads().RequestRewardedVideoAdAgain();
  ads().RequestInterstitialAdAgain();
  const std::vector<Row> again = Take();
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(Field(again[0], "action"), "101");
  EXPECT_EQ(Field(again[0], "reserve1"), "5");
  EXPECT_EQ(Field(again[1], "action"), "105");
  EXPECT_EQ(Field(again[3], "action"), "105");

  ads().ReportRewardVideoBtnAvailable(true);
  ads().ReportRewardVideoBtnAvailable(false);
  EXPECT_EQ(Actions(), (Lines{"5/11", "5/6"}));

  // A video shown, watched and closed; the close asks for the next one at once.
  ads().ShowRewardedVideoAd();
  game->Frames(2);
  EXPECT_EQ(Actions(), (Lines{"5/102", "5/3"}));
  game->session().ads().FinishVideo();
  game->Frames(2);
  ads().HandleRewardBasedVideoLeftApplication();
  game->session().ads().FailNextLoads(1);
  game->session().ads().CloseAd();
  game->Frames(2);
  EXPECT_EQ(Actions(), (Lines{"5/4", "5/2", "5/101", "5/8"}));

  // Shown while the next one loads: nothing to show, a load of that kind is under way.
  game->wallClock().Pin(t0 + 9);
  ads().ShowRewardedVideoAd();
  const std::vector<Row> early = Take();
  EXPECT_EQ(early.size(), 4u);
  ASSERT_GE(early.size(), 2u);
  EXPECT_EQ(Field(early[0], "action"), "102");
  EXPECT_EQ(Field(early[0], "reserve1"), "4");  // the first show call, at t0 + 5
  EXPECT_EQ(Field(early[1], "action"), "10");
  EXPECT_EQ(Field(early[1], "reserve2"), "1");

  // That load fails: failure 1 and the seconds since the load was issued; a retry follows.
  game->wallClock().Pin(t0 + 11);
  game->Seconds(1.1);
  const std::vector<Row> failed = Take();
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(Field(failed[0], "action"), "104");
  EXPECT_EQ(Field(failed[0], "failure"), "1");
  EXPECT_EQ(Field(failed[0], "reserve1"), "6");
  EXPECT_EQ(Field(failed[1], "action"), "8");
  game->Seconds(1.1);
  Take();

  // The interstitial opened, left through and closed.
  ads().ShowInterstitialAd();
  game->Frames(2);
  ads().HandleAdLeavingApplication();
  game->session().ads().CloseAd();
  game->Frames(2);
  EXPECT_EQ(Actions(), (Lines{"1/102", "1/1", "1/2", "1/101", "1/8", "1/7"}));
  ads().RequestInterstitialAdAgain();
  EXPECT_EQ(Actions(), (Lines{"1/101", "1/106"}));

  const Lines order = {"uptime2", "player_time", "scene",    "action",   "ad_source", "commercial",
                       "failure", "remove_ads",  "reserve1", "reserve2", "reserve3",  "reserve4"};
  std::set<std::string> actions;
  for (const Row& row : all) {
    Lines keys;
    for (const auto& [key, value] : row) keys.push_back(key);
    EXPECT_EQ(keys, order);
    // Past 2038-01-19 the seconds keep their 64-bit digits.
    EXPECT_GT(std::stoll(Field(row, "uptime2")), 2147483647LL);
    EXPECT_EQ(Field(row, "player_time"), Field(row, "uptime2"));
    EXPECT_EQ(Field(row, "commercial"), "1");
    EXPECT_EQ(Field(row, "remove_ads"), "0");
    EXPECT_EQ(Field(row, "failure"),
              Field(row, "scene") == "5" && Field(row, "action") == "104" ? "1" : "0");
    EXPECT_EQ(Field(row, "reserve4"), "");
    actions.insert(Field(row, "action"));
  }
  EXPECT_EQ(actions, (std::set<std::string>{"1", "2", "3", "4", "6", "7", "8", "10", "11", "101",
                                            "102", "103", "104", "105", "106"}));
}

TEST_F(AdServiceRows, TheTimeStampReadsTheDevicesClockInSecondsOrMilliseconds) {
  EXPECT_EQ(VLMAdmobManager::GetTimeStamp(true), static_cast<std::int64_t>(t0));
  EXPECT_EQ(VLMAdmobManager::GetTimeStamp(false), static_cast<std::int64_t>(t0) * 1000);
}

}  // namespace
}  // namespace gametest
