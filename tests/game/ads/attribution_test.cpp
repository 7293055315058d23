// The attribution start-up over the SDK stand-in: the settings it needs and refuses, the calls
// it makes, the callbacks' log lines, and no key, identifier or conversion value in any log
// line or file of the run.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/app/settings.h"
#include "engine/base/log.h"
#include "engine/scene/invoke.h"
#include "game/ads/attribution_start_up.h"
#include "game/stage/stage_manager.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

using nlohmann::json;

constexpr const char* kKey = "Q7xk2PzR9mWc4TbN8vLd3s";
constexpr const char* kAppId = "com.korvalix.secretgame";
constexpr const char* kConversion = R"({"media_source":"hushnetwork","campaign":"wintersale77"})";

struct KeyCase {
  const char* text;
  bool valid;
};

class DeveloperKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DeveloperKey, IsTwentyTwoLettersAndDigits) {
  EXPECT_EQ(AttributionStartUp::IsDeveloperKey(GetParam().text), GetParam().valid)
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Keys, DeveloperKey,
                         ::testing::Values(KeyCase{"Q7xk2PzR9mWc4TbN8vLd3s", true},
                                           KeyCase{"0000000000000000000000", true},
                                           KeyCase{"Q7xk2PzR9mWc4TbN8vLd3", false},
                                           KeyCase{"Q7xk2PzR9mWc4TbN8vLd3sX", false},
                                           KeyCase{"Q7xk2PzR9mWc4TbN8vL-3s", false},
                                           KeyCase{"Q7xk2PzR9mWc4TbN8vL 3s", false},
                                           KeyCase{"", false}));

class PackageIdentifier : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PackageIdentifier, IsTwoOrMoreDottedNames) {
  EXPECT_EQ(AttributionStartUp::IsPackageIdentifier(GetParam().text), GetParam().valid)
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Ids, PackageIdentifier,
                         ::testing::Values(KeyCase{"com.korvalix.game", true},
                                           KeyCase{"com.k2_x", true}, KeyCase{"korvalix", false},
                                           KeyCase{"com..game", false}, KeyCase{"com.game.", false},
                                           KeyCase{"com.2game", false},
                                           KeyCase{"com.kor-valix", false}, KeyCase{"", false}));

class Attribution : public GameTest {
 protected:
  void Launch(const std::map<std::string, std::string>& settings) {
    game = std::make_unique<TestGame>(dir.path());
    for (const auto& [key, value] : settings) game->scene().Get<kx::Settings>()->Set(key, value);
    game->store().SetInt("is_not_first_play", 1);
    game->Start();
  }
  std::vector<json> Calls() const {
    std::vector<json> lines;
    std::ifstream in(dir.path() / "attribution.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  /// The lines of the start-up's callbacks and refusals.
  static std::vector<std::string> StartUpLines() {
    std::vector<std::string> out;
    for (const kx::LogLine& line : kx::log::Lines()) {
      if (line.text.starts_with("AttributionStartUp")) out.push_back(line.text);
    }
    return out;
  }
  static std::vector<std::string> LinesWith(const std::string& fragment) {
    std::vector<std::string> out;
    for (const kx::LogLine& line : kx::log::Lines()) {
      if (line.text.find(fragment) != std::string::npos) out.push_back(line.text);
    }
    return out;
  }
};

TEST_F(Attribution, StartsInDebugModeAndLogsTheConversionFieldsButNotTheirValues) {
  Launch({{"attribution_dev_key", kKey},
          {"attribution_app_id", kAppId},
          {"attribution_conversion_data", kConversion}});
  EXPECT_EQ(Calls(), (std::vector<json>{
                         {{"call", "set_debug"}, {"on", true}},
                         {{"call", "set_developer_key"}},
                         {{"call", "set_app_id"}},
                         {{"call", "init"}, {"callbackObject", "Game/AttributionStartUp"}},
                         {{"call", "get_conversion_data"}, {"receiver", "Game/AttributionStartUp"}},
                     }));
  EXPECT_EQ(StartUpLines(),
            std::vector<std::string>{
                "AttributionStartUp conversion data received, fields: campaign, media_source"});
  EXPECT_FALSE(LinesWith("attribution: debug mode on").empty());

  // The app-open callbacks, as the SDK would call them by name.
  kx::GameObject* receiver = game->scene().Find("Game/AttributionStartUp");
  ASSERT_NE(receiver, nullptr);
  auto* startUp = receiver->GetComponent<AttributionStartUp>();
  std::string error;
  kx::Invoke(*startUp, "OnAppOpenAttribution", json::array({R"({"link":"hushnetwork"})"}), error);
  kx::Invoke(*startUp, "OnAppOpenAttributionFailed", json::array({"no link"}), error);
  EXPECT_FALSE(LinesWith("app-open attribution received, fields: link").empty());
  EXPECT_FALSE(LinesWith("AttributionStartUp app-open attribution failed: no link").empty());
}

TEST_F(Attribution, WithoutAConversionRecordTheErrorCallbackLogsItsText) {
  Launch({{"attribution_dev_key", kKey}, {"attribution_app_id", kAppId}});
  EXPECT_EQ(StartUpLines(),
            std::vector<std::string>{
                "AttributionStartUp conversion data error: no conversion data for this install"});
}

// A record nested far deeper than any real one used to overflow the stack when it was copied
// and written out: it is refused like any unreadable record, and the app-open callback too.
TEST_F(Attribution, AConversionRecordNestedTooDeepIsRefusedNotACrash) {
  const std::string deep =
      R"({"media_source":)" + std::string(50000, '[') + std::string(50000, ']') + "}";
  Launch({{"attribution_dev_key", kKey},
          {"attribution_app_id", kAppId},
          {"attribution_conversion_data", deep}});
  EXPECT_EQ(StartUpLines(), std::vector<std::string>{
                                "AttributionStartUp conversion data error: the conversion data "
                                "of this install cannot be read"});
  auto* startUp = game->scene().Find("Game/AttributionStartUp")->GetComponent<AttributionStartUp>();
  std::string error;
  kx::Invoke(*startUp, "OnAppOpenAttribution", json::array({deep}), error);
  EXPECT_FALSE(LinesWith("app-open attribution received, fields: (not a record)").empty());
}

TEST_F(Attribution, AMalformedSettingIsRefusedWithOneLineNamingItNotItsValue) {
  for (const auto& [setting, bad] :
       {std::pair<std::string, std::string>{"attribution_dev_key", "Q7xk2PzR9mWc-secret-3s"},
        {"attribution_app_id", "secret app"}}) {
    kx::log::Clear();
    std::map<std::string, std::string> settings = {{"attribution_dev_key", kKey},
                                                   {"attribution_app_id", kAppId}};
    settings[setting] = bad;
    Launch(settings);
    const std::vector<std::string> lines = StartUpLines();
    ASSERT_EQ(lines.size(), 1u) << setting;
    EXPECT_NE(lines[0].find("the setting " + setting), std::string::npos) << lines[0];
    EXPECT_TRUE(LinesWith("secret").empty()) << setting;
    EXPECT_TRUE(Calls().empty()) << setting;
    game.reset();
  }
}

// Every file of the data folder, read whole.
std::string DataFolderBytes(const std::filesystem::path& dir) {
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    all += bytes.str();
  }
  return all;
}

TEST_F(Attribution, NoKeyIdentifierOrConversionValueReachesALogOrAFile) {
  const std::vector<std::string> secrets = {kKey, kAppId, "hushnetwork", "wintersale77"};
  Launch({{"attribution_dev_key", kKey},
          {"attribution_app_id", kAppId},
          {"attribution_conversion_data", kConversion}});
  StageManager& stages = game->stages();
  stages.GameStart(1);
  game->Seconds(1);
  stages.AddStar();
  stages.GameVictory();
  game->Seconds(1);
  game.reset();  // the store's file is complete
  const std::string files = DataFolderBytes(dir.path());
  ASSERT_NE(files.find("korvalix_chapter_active"), std::string::npos);
  for (const std::string& secret : secrets) {
    EXPECT_EQ(files.find(secret), std::string::npos) << secret;
    EXPECT_TRUE(LinesWith(secret).empty()) << secret;
  }
}

}  // namespace
}  // namespace gametest
