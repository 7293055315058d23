// The result screens and the rewarded videos through the real binary, as a player meets them:
// stage 1 won with two stars on a fresh save, a video watched for the third star, Skip to the
// victory panel; a video closed early; load failures and their retries; consent withdrawn; a
// skin trial from the victory panel and its end a day later. The settings file's identifiers
// never reach the log, the data folder or an answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/key_value_store.h"
#include "tests/game/support/korvalix_process.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

using nlohmann::json;

// Identifiers nobody would write by chance: any of them in a file or an answer is a leak.
constexpr const char* kAppId = "kx-app-7f3e9a1c";
constexpr const char* kVideoUnit = "kx-video-unit-52d8b0e4";
constexpr const char* kInterstitialUnit = "kx-interstitial-unit-c19a6f27";

// Holds (15 frames each: right, left or none) that win stage 1 with two of its stars, played
// as the level checker plays them from `--stage 1` on a fresh save; and stage 2's stored
// three-star solution, from 22 frames after Start is clicked on the main menu.
constexpr const char* kStage1TwoStars = "RRRRRRNRRRRRRLRRRRNRRRLRLRLLLLRRRR";
constexpr const char* kStage2 = "LLNLLLLLLLLLNLLLLLLLLLLL";

class ResultScreensDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir.path() / "settings.conf")
        << "ads_app_id = " << kAppId << "\nads_rewarded_unit = " << kVideoUnit
        << "\nads_interstitial_unit = " << kInterstitialUnit
        << "\nads_load_delay = 0.5\nads_adapter = com.google.ads.mediation.admob.AdMobAdapter\n";
    std::filesystem::create_directories(data());
  }
  std::filesystem::path data() const { return dir.path() / "data"; }

  void Start(int seed = 1, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"--headless", "--automation",
                                  "--data-dir", data().string(),
                                  "--settings", (dir.path() / "settings.conf").string(),
                                  "--seed",     std::to_string(seed),
                                  "--log-file", (data() / "korvalix.log").string()};
    args.insert(args.end(), more.begin(), more.end());
    game = std::make_unique<KorvalixProcess>(args);
  }
  // A later launch with stage 1 won with three stars and both tutorials' marks stored.
  void StartAfterStage1(int seed) {
    {
      auto store = kx::KeyValueStore::Open(data());
      for (const char* key :
           {"is_not_first_play", "is_not_first_victory", "main_max_level", "main_level_data1"}) {
        store->SetInt(key, 1);
      }
      store->SetInt("main_level_stars1", 3);
    }
    Start(seed);
  }

  json Do(const json& cmd) {
    const json answer = game->Send(cmd.dump());
    answers << answer.dump() << '\n';
    EXPECT_TRUE(answer.value("ok", false)) << cmd.dump() << " -> " << answer.dump();
    return answer;
  }
  json Value(const json& cmd) { return Do(cmd).value("value", json()); }
  void Tick(int frames) { Do({{"cmd", "tick"}, {"frames", frames}}); }
  void Click(const std::string& path) {
    const json answer = Do({{"cmd", "click"}, {"path", "Game/UIRoot/" + path}});
    EXPECT_EQ(answer.value("clicked", ""), "Game/UIRoot/" + path) << answer.dump();
  }
  json Ads(json cmd = json::object()) {
    cmd["cmd"] = "ads";
    return Value(cmd);
  }
  void Hold(const std::string& holds) {
    for (char h : holds) {
      const int x = h == 'R' ? 900 : 180;
      Do({{"cmd", "pointer"}, {"state", h == 'N' ? "up" : "down"}, {"x", x}, {"y", 960}});
      Tick(15);
    }
    Do({{"cmd", "pointer"}, {"state", "up"}, {"x", 540}, {"y", 960}});
  }
  // The level checker's holds: a change of side lifts the finger for one frame, then presses
  // on the next, within the step's 15 frames.
  void PlayAsTheLevelChecker(const std::string& holds) {
    char holding = 'N';
    for (char h : holds) {
      int left = 15;
      while (left > 0 && h != holding) {
        const bool lift = holding != 'N';
        Do({{"cmd", "pointer"},
            {"state", lift ? "up" : "down"},
            {"x", h == 'L' ? 270 : 810},
            {"y", 960}});
        holding = lift ? 'N' : h;
        Tick(1);
        --left;
      }
      if (left > 0) Tick(left);
    }
    Do({{"cmd", "pointer"}, {"state", "up"}, {"x", 540}, {"y", 960}});
  }
  json Get(const std::string& path) { return Value({{"cmd", "get"}, {"path", path}}); }
  int Stored(const std::string& key) { return Value({{"cmd", "store"}, {"key", key}}).get<int>(); }
  std::string TopPanel() {
    const json panels = Value({{"cmd", "panels"}});
    return panels.empty() ? "" : panels.back().value("name", "");
  }
  bool Shown(const std::string& path) {
    return Value({{"cmd", "find"}, {"path", "Game/UIRoot/" + path}}).value("active", false);
  }
  // Ticks until `panel` is on top (5 s at most).
  void WaitFor(const std::string& panel) {
    for (int i = 0; i < 50 && TopPanel() != panel; ++i) Tick(6);
    ASSERT_EQ(TopPanel(), panel);
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> names;
    for (const json& m : Value({{"cmd", "messages"}})) {
      if (m["name"] != "HudControlButton") names.push_back(m["name"]);
    }
    return names;
  }
  // Stage 1 won with two stars; the star panel is open, its stars shown, the video loaded.
  void WinStage1WithTwoStars() {
    Start(1, {"--stage", "1"});
    PlayAsTheLevelChecker(kStage1TwoStars);
    WaitFor("CollectStarPanel_0");
    Tick(60);
    ASSERT_EQ(Stored("main_level_stars1"), 2);
    ASSERT_EQ(Ads()["rewardedVideo"], "loaded");
    Messages();
  }

  TempDir dir;
  std::unique_ptr<KorvalixProcess> game;
  std::ostringstream answers;
};

TEST_F(ResultScreensDriver, AWatchedVideoEarnsTheThirdStarThenSkipLeadsToTheVictoryPanel) {
  WinStage1WithTwoStars();
  EXPECT_TRUE(Shown("CollectStarPanel_0/Card/Stars/Star2/On"));
  EXPECT_FALSE(Shown("CollectStarPanel_0/Card/Stars/Star3/On"));
  Click("CollectStarPanel_0/Card/GetStar");
  const json showing = Ads()["showing"];
  EXPECT_EQ(showing["format"], "rewarded_video");
  EXPECT_FALSE(showing["rewarded"].get<bool>());
  Tick(60);
  Ads({{"finish", true}});
  Tick(2);
  Ads({{"close", true}});
  Tick(2);
  EXPECT_EQ(Stored("main_level_stars1"), 3);
  Tick(70);  // the star panel shows its stars again from 0.5 s on, 0.2 s apart
  EXPECT_TRUE(Shown("CollectStarPanel_0/Card/Stars/Star3/On"));
  Tick(30);  // the click lock
  Click("CollectStarPanel_0/Skip");
  WaitFor("VictoryPanel_0");
  Tick(90);  // the victory stars, 0.85 s and then 0.2 s apart
  for (const char* star : {"Star1", "Star2", "Star3"}) {
    EXPECT_TRUE(Shown(std::string("VictoryPanel_0/Card/Stars/") + star + "/On")) << star;
  }
  EXPECT_TRUE(Shown("VictoryPanel_0/Card/Info/FirstClear"));
  EXPECT_EQ(Get("UserDataManager.userCoins"), 50);
  EXPECT_EQ(Stored("user_coin"), 50);
  Tick(60);  // the star panel is gone 1 s after Skip
  for (const json& p : Value({{"cmd", "panels"}})) EXPECT_NE(p["name"], "CollectStarPanel_0");
}

TEST_F(ResultScreensDriver, AVideoClosedEarlyGrantsNothing) {
  WinStage1WithTwoStars();
  Click("CollectStarPanel_0/Card/GetStar");
  Tick(60);
  Ads({{"close", true}});
  Tick(2);
  const std::vector<std::string> names = Messages();
  EXPECT_EQ(std::count(names.begin(), names.end(), "VedioADReward"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "RewardVedioFailed"), 1);
  Tick(60);
  EXPECT_EQ(Stored("main_level_stars1"), 2);
  EXPECT_FALSE(Shown("CollectStarPanel_0/Card/Stars/Star3/On"));
}

TEST_F(ResultScreensDriver, FourFailedLoadsGiveThreeRetriesAndThenSilence) {
  Start();
  Ads({{"fail", 8}});  // both formats' first load and their three retries
  Tick(180);
  std::vector<std::string> names = Messages();
  for (const char* name : {"RewardVedioRequest", "RewardVedioLoadFaild", "IntertitialRequest",
                           "IntertitialLoadFaild"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 4) << name;
  }
  Tick(300);
  names = Messages();
  for (const char* name : {"RewardVedioRequest", "IntertitialRequest"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
  }
  const json state = Ads();
  EXPECT_EQ(state["rewardedVideo"], "empty");
  EXPECT_EQ(state["interstitial"], "empty");
  EXPECT_EQ(state["requests"].size(), 8u);
}

TEST_F(ResultScreensDriver, WithConsentWithdrawnEveryLoadRequestCarriesNpa) {
  WinStage1WithTwoStars();
  Do({{"cmd", "call"}, {"path", "VLMAdmobManager.SetGDPRAgreedStaus"}, {"args", {false}}});
  Ads({{"fail", 1}});  // the next load fails once and is retried
  Click("CollectStarPanel_0/Card/GetStar");
  Tick(30);
  json requests = Ads({{"close", true}})["requests"];
  Tick(120);
  const json answer = Ads();
  for (const json& r : answer["requests"]) requests.push_back(r);
  ASSERT_GE(requests.size(), 2u);  // after the show and its retry, maybe after the close
  for (const json& r : requests) EXPECT_EQ(r["extras"], (json{{"npa", "1"}})) << r.dump();
}

TEST_F(ResultScreensDriver, ATrialFromTheVictoryPanelSelectsTheSkinUntilADayHasPassed) {
  StartAfterStage1(2);  // seed 2 draws the trial offer on stage 2
  Do({{"cmd", "clock"}, {"pin", "2026-12-24 10:00:00"}});
  Tick(60);
  Click("MainPanel_0/Start");
  Tick(22);
  Hold(kStage2);
  WaitFor("VictoryPanel_0");
  Tick(60);
  ASSERT_TRUE(Shown("VictoryPanel_0/TrySkinButton"));
  EXPECT_FALSE(Shown("VictoryPanel_0/SpinButton"));
  const int type = Get("VictoryPanel.type").get<int>();
  const int id = Get("VictoryPanel.tryId").get<int>();
  const char* current[] = {"UserDataManager.currentBallSkin", "UserDataManager.currentTrailing",
                           "UserDataManager.currentButtonSkin"};
  Click("VictoryPanel_0/TrySkinButton");
  Tick(2);
  Ads({{"finish", true}});
  Tick(2);
  Ads({{"close", true}});
  Tick(2);
  EXPECT_EQ(Get(current[type]), id);
  // The trial button stays and no longer reacts.
  Tick(30);
  EXPECT_TRUE(Shown("VictoryPanel_0/TrySkinButton"));
  const json again =
      game->Send(R"({"cmd":"click","path":"Game/UIRoot/VictoryPanel_0/TrySkinButton"})");
  EXPECT_NE(again.value("error", "").find("not interactable"), std::string::npos) << again.dump();
  EXPECT_FALSE(Ads().contains("showing"));
  // A day later the next stage's start finds the trial over.
  Do({{"cmd", "clock"}, {"pin", "2026-12-25 10:00:00"}});
  Click("VictoryPanel_0/Card/Next");
  Tick(30);
  EXPECT_EQ(Get(current[type]), 0);
}

TEST_F(ResultScreensDriver, NoIdentifierFromTheSettingsReachesTheLogTheDataOrAnAnswer) {
  WinStage1WithTwoStars();
  Click("CollectStarPanel_0/Card/GetStar");
  Tick(30);
  Ads({{"finish", true}});
  Ads({{"close", true}});
  Tick(30);
  const json log = Value({{"cmd", "log"}});
  Do({{"cmd", "quit"}});
  game->Wait();
  std::string everything = log.dump() + answers.str();
  for (const auto& file : std::filesystem::recursive_directory_iterator(data())) {
    if (!file.is_regular_file()) continue;
    std::ifstream in(file.path(), std::ios::binary);
    everything += std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_NE(everything.find("Initialize admobManager"), std::string::npos);  // it did start
  for (const char* id : {kAppId, kVideoUnit, kInterstitialUnit}) {
    EXPECT_EQ(everything.find(id), std::string::npos) << id;
  }
}

}  // namespace
}  // namespace gametest
