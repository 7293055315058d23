// Usage reporting through the real binary and its driver: a stage left through the HUD's
// return button, a two-star victory, the video offers of the victory panel and of the lucky
// spin opened from it, the offer and ad sources of the serving adapter, and no setting's key,
// identifier or conversion value in the log, the data folder or the report.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/storage/key_value_store.h"
#include "tests/game/ads/host_rows.h"
#include "tests/game/support/korvalix_process.h"
#include "tests/game/support/test_game.h"
#include "tools/report/report_tables.h"

namespace gametest {
namespace {

using nlohmann::json;
using Rows = std::vector<HostRow>;

constexpr const char* kSecrets[] = {"ca-app-pub-4817263548172635~9081726354",
                                    "ca-app-pub-4817263548172635/1726354817",
                                    "ca-app-pub-4817263548172635/2635481726",
                                    "Q7xk2PzR9mWc4TbN8vLd3s",
                                    "com.korvalix.secretgame",
                                    "hushnetwork",
                                    "wintersale77"};

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ReportingDriver : public ::testing::Test {
 protected:
  /// A later launch of the binary on the game's content; `adapter` names the ads stand-in's
  /// serving adapter.
  void Launch(const std::string& adapter) {
    {
      auto store = kx::KeyValueStore::Open(data.path());
      store->SetInt("is_not_first_play", 1);
      store->SetInt("is_not_first_victory", 1);
    }
    std::ofstream settings(files.path() / "settings.conf");
    settings << "ads_app_id = " << kSecrets[0] << "\nads_rewarded_unit = " << kSecrets[1]
             << "\nads_interstitial_unit = " << kSecrets[2] << "\nads_adapter = " << adapter
             << "\nattribution_dev_key = " << kSecrets[3]
             << "\nattribution_app_id = " << kSecrets[4]
             << "\nattribution_conversion_data = "
                R"({"media_source":"hushnetwork","campaign":"wintersale77"})"
             << "\n";
    settings.close();
    korvalix = std::make_unique<KorvalixProcess>(std::vector<std::string>{
        "--headless", "--automation", "--data-dir", data.path().string(), "--content",
        KX_CONTENT_DIR, "--settings", (files.path() / "settings.conf").string(), "--log-file",
        log().string()});
    ASSERT_TRUE(korvalix->running());
    Do(R"({"cmd":"clock","pin":"2040-01-01 10:00:00"})");
    uptime = "uptime=" + std::to_string(*kx::WallClock::Parse("2040-01-01 10:00:00"));
  }
  void TearDown() override {
    if (!korvalix) return;
    Do(R"({"cmd":"quit"})");
    korvalix->Wait();
    // Nothing the settings hold reaches the log, a file of the data folder or the report.
    report::Tables tables;
    report::ReadHostCalls(data.path() / "host_bridge.jsonl", tables);
    report::ReadLog(log(), tables);
    std::ostringstream printed;
    report::Print(tables, printed);
    std::string everything = Bytes(log()) + printed.str();
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
      everything += Bytes(entry.path());
    }
    ASSERT_NE(everything.find("velmorasdk_ads"), std::string::npos);
    for (const char* secret : kSecrets) {
      EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    }
  }
  std::filesystem::path log() const { return files.path() / "korvalix.log"; }

  json Do(const std::string& line) {
    const json answer = korvalix->Send(line);
    EXPECT_TRUE(answer.value("ok", false)) << line << " → " << answer.dump();
    return answer;
  }
  json Value(const std::string& line) { return Do(line)["value"]; }
  void Tick(int frames) { Do(json{{"cmd", "tick"}, {"frames", frames}}.dump()); }
  void Click(const std::string& path) { Do(json{{"cmd", "click"}, {"path", path}}.dump()); }
  /// The rows handed to the host since the last call.
  Rows Take() {
    Rows all = HostRows(data.path());
    Rows fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen = all.size();
    return fresh;
  }
  /// The rows of `table` among those since the last call.
  Rows Take(const std::string& table) {
    Rows out;
    for (const HostRow& row : Take()) {
      if (row.table == table) out.push_back(row);
    }
    return out;
  }
  /// The ad-service rows in the log whose text contains `fragment`.
  std::vector<std::string> AdServiceRows(const std::string& fragment) {
    std::vector<std::string> out;
    std::istringstream lines(Bytes(log()));
    for (std::string line; std::getline(lines, line);) {
      if (line.find("tableName:velmorasdk_ads") != std::string::npos &&
          line.find(fragment) != std::string::npos) {
        out.push_back(line);
      }
    }
    return out;
  }
  int PlayStart() { return Value(R"({"cmd":"get","path":"UserDataManager.levelPlayStartTime"})"); }
  /// Starts stage 1 from the main menu.
  void StartFromTheMenu() {
    Tick(60);
    Click("Game/UIRoot/MainPanel_0/Start");
    Tick(90);
    ASSERT_EQ(Value(R"({"cmd":"get","path":"StageManager.currentStageNum"})"), 1);
  }

  TempDir data;
  TempDir files;
  std::unique_ptr<KorvalixProcess> korvalix;
  std::string uptime;
  std::size_t seen = 0;
};

TEST_F(ReportingDriver, AStageLeftThroughTheHudsReturnButtonCountsItsWholeSeconds) {
  Launch("com.example.UnknownAdapter");
  StartFromTheMenu();
  EXPECT_EQ(
      Take("korvalix_chapter_active"),
      (Rows{{"korvalix_chapter_active", uptime + "&action=1&cid=1&completion=0&time_consum=0"}}));
  const int started = PlayStart();
  Tick(150);
  Click("Game/UIRoot/GameHudPanel_0/Top/Home");
  const int left = PlayStart();
  EXPECT_GE(left - started, 2);  // 150 frames at least
  EXPECT_EQ(Take("korvalix_chapter_active"),
            (Rows{{"korvalix_chapter_active", uptime + "&action=3&cid=1&completion=4&time_consum=" +
                                                  std::to_string(left - started)}}));
}

TEST_F(ReportingDriver,
       ATwoStarVictoryThenTheVideoOffersOfTheVictoryPanelAndItsLuckySpinUnderScene2) {
  Launch("com.google.ads.mediation.facebook.FacebookAdapter");
  StartFromTheMenu();
  Do(R"({"cmd":"call","path":"StageManager.AddStar"})");
  Do(R"({"cmd":"call","path":"StageManager.AddStar"})");
  Take();
  Do(R"({"cmd":"call","path":"StageManager.GameVictory"})");
  const Rows won = Take("korvalix_chapter_active");
  ASSERT_EQ(won.size(), 1u);
  EXPECT_NE(won[0].data.find("&action=2&cid=1&completion=2&"), std::string::npos) << won[0];

  // The victory panel offers the loaded video under scene 2; its Spin button starts it.
  Do(R"({"cmd":"call","path":"UIManager.Open","args":["VictoryPanel"]})");
  Tick(30);
  EXPECT_EQ(Take("korvalix_ads_video"),
            (Rows{{"korvalix_ads_video", uptime + "&offer_scene=2&entrance_action=1&cid=1"
                                                  "&offer_source=2&offer_status=0"}}));
  Click("Game/UIRoot/VictoryPanel_0/SpinButton");
  Tick(2);
  // The show, the next video's load asked for at once, the panel's click, the video's start.
  EXPECT_EQ(Take("korvalix_ads_video"),
            (Rows{{"korvalix_ads_video", uptime + "&offer_scene=0&entrance_action=0&cid=1"
                                                  "&offer_source=0&offer_status=1"},
                  {"korvalix_ads_video", uptime + "&offer_scene=2&entrance_action=2&cid=1"
                                                  "&offer_source=2&offer_status=0"},
                  {"korvalix_ads_video", uptime + "&offer_scene=0&entrance_action=0&cid=1"
                                                  "&offer_source=2&offer_status=4"}}));
  // The ad service's own rows number the same adapter 7.
  EXPECT_FALSE(AdServiceRows("&action=103&ad_source=7&").empty());

  // Watched to its reward, the video opens the lucky spin, which offers the next video under
  // the victory panel's scene still.
  Do(R"({"cmd":"ads","finish":true})");
  Tick(2);
  Do(R"({"cmd":"ads","close":true})");
  Tick(90);
  ASSERT_EQ(Value(R"({"cmd":"call","path":"UIManager.IsOpened","args":["SpinPanel"]})"), true);
  Rows offered;
  for (const HostRow& row : Take("korvalix_ads_video")) {
    if (row.data.find("&entrance_action=0&") == std::string::npos) offered.push_back(row);
  }
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_NE(offered[0].data.find("&offer_scene=2&entrance_action="), std::string::npos)
      << offered[0];
}

struct SourceCase {
  const char* adapter;
  int offerSource;
  int adSource;
};

class ReportingSources : public ReportingDriver,
                         public ::testing::WithParamInterface<SourceCase> {};

TEST_P(ReportingSources, TheServingAdapterGivesTheOfferAndTheAdSource) {
  // Before the first tick there is no interstitial object yet.
  Launch(GetParam().adapter);
  EXPECT_EQ(Value(R"({"cmd":"call","path":"VLMAdmobManager.GetInterstitialOfferSource"})"), 0);
  Tick(90);  // both formats have loaded
  const std::string source = "&offer_source=" + std::to_string(GetParam().offerSource);
  const Rows rows = Take();
  ASSERT_EQ(rows.size(), 4u);  // two requests and two loads, on the main menu
  EXPECT_EQ(rows[2].data,
            uptime + "&offer_scene=0&entrance_action=0&cid=0" + source + "&offer_status=2");
  EXPECT_EQ(rows[3].data, uptime + "&cid=0&offer_status=2&offer_scene=1" + source);
  EXPECT_EQ(
      AdServiceRows("&action=103&ad_source=" + std::to_string(GetParam().adSource) + "&").size(),
      2u);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ReportingSources,
    ::testing::Values(SourceCase{"com.example.UnknownAdapter", 0, 0},
                      // The maker's own interstitial network: no offer source, ad source 2.
                      SourceCase{"com.velmora.ad.Interstitial.AdxAds", 0, 2},
                      SourceCase{"com.google.ads.mediation.facebook.FacebookAdapter", 2, 7}));

}  // namespace
}  // namespace gametest
