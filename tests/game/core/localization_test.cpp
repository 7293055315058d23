#include "game/core/localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include "engine/app/engine_commands.h"
#include "engine/app/settings.h"
#include "engine/automation/automation.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/label.h"
#include "game/boot/register_components.h"
#include "game/ui/text_localization.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

int ErrorsMentioning(std::string_view fragment) {
  int n = 0;
  for (const kx::LogLine& line : kx::log::Lines()) {
    n += line.level == kx::LogLevel::Error && line.text.find(fragment) != std::string::npos;
  }
  return n;
}

int Errors() { return ErrorsMentioning(""); }

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "content" / "Language");
    for (const char* name : kLocaleVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    WriteLanguage("en", "{\n    \"on\": \"ON\",\n    \"title\": \"Two\\nlines\",\n}\n");
    WriteLanguage("zh_hant", "{\n    \"on\": \"開\",\n    \"title\": \"兩\\n行\",\n}\n");
    kx::log::Clear();
  }
  void TearDown() override {
    scene_.reset();
    store_.reset();
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

  void WriteLanguage(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "content" / "Language" / name, std::ios::binary) << text;
  }

  // A scene with the services the app provides; `contentDir` defaults to the test's own.
  kx::Scene& MakeScene(std::optional<fs::path> contentDir = std::nullopt) {
    scene_.reset();
    resources_ = std::make_unique<kx::Resources>(contentDir.value_or(root_ / "content"));
    if (!store_) store_ = kx::KeyValueStore::Open(root_ / "data");
    scene_ = std::make_unique<kx::Scene>();
    kx::Scene::SetCurrent(scene_.get());
    scene_->Provide(resources_.get());
    scene_->Provide(store_.get());
    scene_->Provide(&settings_);
    return *scene_;
  }
  Localization& AddLocalization() {
    return scene_->CreateObject("Localization").AddComponent<Localization>();
  }
  Language StartWith(std::optional<int> stored, const char* lcAll, const char* lang,
                     const char* setting) {
    settings_ = kx::Settings();
    if (setting) settings_.Set("language", setting);
    if (lcAll)
      setenv("LC_ALL", lcAll, 1);
    else
      unsetenv("LC_ALL");
    if (lang)
      setenv("LANG", lang, 1);
    else
      unsetenv("LANG");
    MakeScene();
    if (stored)
      store_->SetInt("user_language_setkey", *stored);
    else
      store_->DeleteKey("user_language_setkey");
    return AddLocalization().localLanguage;
  }

  kxtest::TempDir temp_;
  const fs::path& root_ = temp_.path();
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  kx::Settings settings_;
  std::unique_ptr<kx::Resources> resources_;
  std::unique_ptr<kx::KeyValueStore> store_;
  std::unique_ptr<kx::Scene> scene_;
};

TEST_F(LocalizationTest, PicksTheStoredLanguageFirstThenTheDevicesOne) {
  struct Case {
    std::optional<int> stored;
    const char* lcAll;
    const char* lang;
    const char* setting;
    Language expected;
  };
  const Case cases[] = {
      {std::nullopt, nullptr, "zh_TW.UTF-8", nullptr, Language::zh_hant},
      {std::nullopt, nullptr, "zh_CN.UTF-8", nullptr, Language::zh_hant},  // any Chinese
      {std::nullopt, nullptr, "zh", nullptr, Language::zh_hant},
      {std::nullopt, nullptr, "en_US.UTF-8", nullptr, Language::en},
      {std::nullopt, nullptr, "fr_FR.UTF-8", nullptr, Language::en},
      {std::nullopt, nullptr, "zu_ZA", nullptr, Language::en},  // "z" is not enough
      {std::nullopt, nullptr, nullptr, nullptr, Language::en},  // no locale at all
      {std::nullopt, "zh_HK.UTF-8", "en_GB.UTF-8", nullptr, Language::zh_hant},  // LC_ALL wins
      {std::nullopt, "C", "zh_TW.UTF-8", nullptr, Language::en},
      {std::nullopt, "", "zh_TW.UTF-8", nullptr, Language::zh_hant},  // empty is unset
      // The setting stands in for the device language.
      {std::nullopt, nullptr, "en_US.UTF-8", "zh_hant", Language::zh_hant},
      {std::nullopt, nullptr, "zh_TW.UTF-8", "en", Language::en},
      // A stored choice beats the device: 6 is Chinese, any other number English.
      {10, nullptr, "zh_TW.UTF-8", nullptr, Language::en},
      {6, nullptr, "en_US.UTF-8", nullptr, Language::zh_hant},
      {3, nullptr, "zh_TW.UTF-8", nullptr, Language::en},
      {0, nullptr, "zh_TW.UTF-8", nullptr, Language::en},
      {6, nullptr, nullptr, "en", Language::zh_hant},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartWith(c.stored, c.lcAll, c.lang, c.setting), c.expected)
        << "stored " << (c.stored ? std::to_string(*c.stored) : "-") << ", LC_ALL "
        << (c.lcAll ? c.lcAll : "-") << ", LANG " << (c.lang ? c.lang : "-") << ", setting "
        << (c.setting ? c.setting : "-");
  }
}

TEST_F(LocalizationTest, LC_MESSAGESComesBetweenLC_ALLAndLANG) {
  setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
  setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(Localization::GetDeviceLanguage(nullptr), DeviceLanguage::Chinese);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(Localization::GetDeviceLanguage(nullptr), DeviceLanguage::English);
}

TEST_F(LocalizationTest, ReadsLinesByTheLanguageFileRules) {
  const std::string text =
      "{\n"
      "    \"on\": \"ON\",\n"
      "\"tight\":\"no blanks\"\n"
      "\t  \"indented\"  :   \"same as without\",\r\n"
      "\"clock\": \"12:30\",\n"  // a second ':' ends the text
      "\"\"\"quotes\"\"\": \"\"\"many\"\"\",,,\n"
      "\"comma\": \"a, b\",\n"
      "\"wrap\": \"one\\ntwo\",\n"
      "\"blank\":\n"
      "{ \"skipped\": \"a line that starts with a brace\" }\n"
      "\r\n"
      "\n"
      "}";
  const auto table = Localization::ParseLanguageText(text, "en");
  const Localization::TextTable expected =
      {
          {"on", "ON"},          {"tight", "no blanks"}, {"indented", "same as without"},
          {"clock", "12"},       {"quotes", "many"},     {"comma", "a, b"},
          {"wrap", "one\\ntwo"},  // kept as written until fetched
          {"blank", ""},
      };
  EXPECT_EQ(table, expected);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(LocalizationTest, MalformedLinesAreReportedWithFileAndLineAndSkipped) {
  const std::string text =
      "{\n"
      "    \"on\": \"ON\",\n"
      "    \"no colon here\",\n"
      "    \"on\": \"AGAIN\",\n"
      "    : \"no key\",\n"
      "    \"off\": \"OFF\"\n"
      "}\n";
  const auto table = Localization::ParseLanguageText(text, "content/Language/en");
  EXPECT_EQ(table, (Localization::TextTable{{"on", "ON"}, {"off", "OFF"}}));
  EXPECT_EQ(ErrorsMentioning("content/Language/en:3: "), 1);
  EXPECT_EQ(ErrorsMentioning("content/Language/en:4: "), 1);
  EXPECT_EQ(ErrorsMentioning("content/Language/en:5: "), 1);
  EXPECT_EQ(Errors(), 3);
}

TEST_F(LocalizationTest, LoadsEveryLanguageFileAndSkipsFilesNamedAfterNoLanguage) {
  WriteLanguage("fr", "{\n  \"on\": \"MARCHE\"\n}\n");
  WriteLanguage(".en.swp", "editor litter");
  // Saved by a Windows editor: a byte-order mark and CRLF line ends.
  WriteLanguage("zh_hant",
                "\xEF\xBB\xBF{\r\n    \"on\": \"開\",\r\n\r\n    \"off\": \"關\"\r\n}\r\n");
  MakeScene();
  Localization& loc = AddLocalization();
  ASSERT_EQ(loc.dicLan.size(), 2u);
  EXPECT_EQ(loc.dicLan[Language::zh_hant], (Localization::TextTable{{"on", "開"}, {"off", "關"}}));
  EXPECT_EQ(loc.dicLan[Language::en].at("on"), "ON");
  EXPECT_EQ(ErrorsMentioning("Language/fr: \"fr\" names no language"), 1);
  EXPECT_EQ(Errors(), 1);
}

TEST_F(LocalizationTest, GetTurnsBackslashNIntoALineBreakAndReportsMissingKeys) {
  MakeScene();
  Localization& loc = AddLocalization();
  loc.SetLocalLanguage(Language::en);
  EXPECT_EQ(loc.Get("title"), "Two\nlines");
  EXPECT_EQ(loc.Get("on"), "ON");
  loc.localLanguage = Language::zh_hant;
  EXPECT_EQ(loc.Get("title"), "兩\n行");

  EXPECT_EQ(loc.Get("nowhere"), "");
  EXPECT_EQ(ErrorsMentioning("\"nowhere\""), 1);
  loc.dicLan.erase(Language::zh_hant);  // a language whose file was missing
  EXPECT_EQ(loc.Get("on"), "");
  EXPECT_EQ(ErrorsMentioning("zh_hant"), 2);
}

TEST_F(LocalizationTest, TextLocalizationWritesItsLabelAtItsFirstTick) {
  store_ = nullptr;
  MakeScene();
  store_->SetInt("user_language_setkey", DeviceLanguage::English);
  Localization& loc = AddLocalization();
  ASSERT_EQ(loc.localLanguage, Language::en);

  auto makeLabel = [&](const char* name, const char* key) -> kx::Label& {
    kx::GameObject& object = scene_->CreateObject(name);
    kx::Label& label = object.AddComponent<kx::Label>();
    label.text = "authored";
    object.AddComponent<TextLocalization>().key = key;
    return label;
  };
  kx::Label& titled = makeLabel("Title", "title");
  kx::Label& keyless = makeLabel("Keyless", "");
  kx::Label& unknown = makeLabel("Unknown", "no_such_key");
  EXPECT_EQ(titled.text, "authored");  // not before its first tick
  scene_->RunFrame(1.0f / 60);
  EXPECT_EQ(titled.text, "Two\nlines");
  EXPECT_EQ(keyless.text, "authored");
  EXPECT_EQ(unknown.text, "authored");

  // A language change reaches labels built afterwards, and those refreshed on purpose.
  loc.localLanguage = Language::zh_hant;
  kx::Label& later = makeLabel("Later", "on");
  scene_->RunFrame(1.0f / 60);
  EXPECT_EQ(later.text, "開");
  EXPECT_EQ(titled.text, "Two\nlines");
  titled.gameObject().GetComponent<TextLocalization>()->GetTextLanguage();
  EXPECT_EQ(titled.text, "兩\n行");
}

TEST_F(LocalizationTest, AutomationReadsTheLanguageAndCallsGet) {
  RegisterGameComponents();
  MakeScene();
  store_->SetInt("user_language_setkey", DeviceLanguage::Chinese);
  AddLocalization();
  kx::Automation automation;
  kx::AddEngineCommands(automation, *scene_, store_.get(), 1.0f / 60);
  EXPECT_EQ(automation.HandleLine(R"({"cmd":"get","path":"Localization.localLanguage"})"),
            (nlohmann::json{{"ok", true}, {"value", 1}}));
  EXPECT_EQ(automation.HandleLine(R"({"cmd":"call","path":"Localization.Get","args":["title"]})"),
            (nlohmann::json{{"ok", true}, {"value", "兩\n行"}}));
  automation.HandleLine(R"({"cmd":"call","path":"Localization.SetLocalLanguage","args":[0]})");
  EXPECT_EQ(automation.HandleLine(R"({"cmd":"call","path":"Localization.Get","args":["on"]})"),
            (nlohmann::json{{"ok", true}, {"value", "ON"}}));
}

// The shipped texts: both languages load cleanly, with the same keys and no empty text.
TEST_F(LocalizationTest, TheShippedTextsLoadCleanlyWithTheSameKeys) {
  MakeScene(fs::path(KX_CONTENT_DIR));
  Localization& loc = AddLocalization();
  EXPECT_EQ(Errors(), 0);
  ASSERT_EQ(loc.dicLan.size(), 2u);
  const auto& en = loc.dicLan[Language::en];
  const auto& zh = loc.dicLan[Language::zh_hant];
  std::set<std::string> enKeys, zhKeys;
  for (const auto& [key, text] : en) {
    enKeys.insert(key);
    EXPECT_FALSE(text.empty()) << "en " << key;
  }
  for (const auto& [key, text] : zh) {
    zhKeys.insert(key);
    EXPECT_FALSE(text.empty()) << "zh_hant " << key;
  }
  EXPECT_EQ(enKeys, zhKeys);
  for (const char* key : {"on", "off", "used", "have"}) {
    EXPECT_TRUE(en.count(key) && zh.count(key)) << key;
  }
  // One label key of each panel, so a later panel finds its texts.
  for (const char* key : {"main_start", "hud_pause", "pause_resume", "tutorial_hold_right",
                          "victory_next", "collect_skip", "defeat_retry", "select_title",
                          "settings_music", "skin_title", "spin_again", "store_title"}) {
    EXPECT_TRUE(en.count(key) && zh.count(key)) << key;
  }
  loc.localLanguage = Language::zh_hant;
  EXPECT_EQ(loc.Get("on"), "開");
  EXPECT_EQ(loc.Get("tutorial_hold_right"), "按住螢幕右側\n世界會順時針旋轉");
}

}  // namespace
