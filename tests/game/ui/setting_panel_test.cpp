// The settings on the real content, by the driver's clicks: the switches as they stand when the
// panel opens, music paused and resumed, silent presses with the sound off, and the language,
// which re-labels the panel at once and survives a restart.

#include "game/ui/setting_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "game/core/audio_manager.h"
#include "game/core/localization.h"
#include "game/core/user_data_manager.h"
#include "game/ui/main_panel.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/content_panel_test.h"

namespace gametest {
namespace {

constexpr const char* kPanel = "Game/UIRoot/SettingPanel_0/Dialog";

class SettingPanelTest : public ContentPanelTest {
 protected:
  /// A later launch in English, then the settings opened from the main menu.
  void Open() {
    Launch([](kx::KeyValueStore& store) {
      store.SetInt(UserDataKey::USER_LANGUAGE_KEY, DeviceLanguage::English);
    });
    ClickThrough("Game/UIRoot/MainPanel_0/Settings");
    panel = game->ui().FindUI<SettingPanel>();
    ASSERT_NE(panel, nullptr);
  }
  static std::string Path(const std::string& relative) {
    return std::string(kPanel) + "/" + relative;
  }
  int Effects() {
    const std::vector<std::string> lines = game->audio().Lines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("effect "); }));
  }
  bool Heard(const std::string& line) {
    const std::vector<std::string> lines = game->audio().Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void ChooseLanguage(int option) {
    Click(Path("Language/Dropdown"));
    Click("DropdownList/List/Item " + std::to_string(option));
  }

  SettingPanel* panel = nullptr;
};

TEST_F(SettingPanelTest, OpensWithTheSwitchesAsTheyStandAndWithoutFeedback) {
  Launch([](kx::KeyValueStore& store) {
    store.SetInt(UserDataKey::USER_LANGUAGE_KEY, DeviceLanguage::English);
  });
  AudioManager::Instance()->isAudioOn = false;
  Click("Game/UIRoot/MainPanel_0/Settings");
  game->audio().ClearEvents();
  game->Seconds(0.5);
  panel = game->ui().FindUI<SettingPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->MusicStatus->text, "MUSIC:ON");
  EXPECT_EQ(panel->SFXStatus->text, "SFX:OFF");
  EXPECT_TRUE(panel->MusicToggle->isOn);
  EXPECT_FALSE(panel->SfxToggle->isOn);
  EXPECT_EQ(panel->MusicStatusonoff->text, "ON");
  EXPECT_EQ(panel->SFXStatusonoff->text, "OFF");
  EXPECT_EQ(panel->dropDown_language->value, 0);
  EXPECT_TRUE(game->audio().Lines().empty());  // no click, no music change
  EXPECT_FALSE(panel->SfxToggle->transform().Find("On")->gameObject().activeSelf());
}

TEST_F(SettingPanelTest, MusicPausesAndResumesWhereItStopped) {
  Open();
  game->audio().ClearEvents();
  ClickThrough(Path("Music/Switch"));
  EXPECT_FALSE(AudioManager::Instance()->isBgmOn);
  EXPECT_TRUE(Heard("music pause"));
  EXPECT_EQ(panel->MusicStatusonoff->text, "OFF");
  ClickThrough(Path("Music/Switch"));
  EXPECT_TRUE(AudioManager::Instance()->isBgmOn);
  EXPECT_TRUE(Heard("music resume"));
  EXPECT_EQ(panel->MusicStatusonoff->text, "ON");
}

// Neither has a store page or an address to open here: each says thank you.
TEST_F(SettingPanelTest, RateUsAndContactUsSayThankYou) {
  Open();
  for (const char* button : {"Rate", "Link"}) {
    ASSERT_FALSE(panel->thanksNotice->activeSelf());
    ClickThrough(Path(button));
    ASSERT_TRUE(panel->thanksNotice->activeSelf()) << button;
    EXPECT_EQ(panel->thanksNotice->GetComponent<kx::Label>()->text, "Thank you for playing!");
    game->Seconds(2);
  }
}

TEST_F(SettingPanelTest, WithTheSoundOffPressesAreSilent) {
  Open();
  ClickThrough(Path("Sound/Switch"));
  EXPECT_FALSE(AudioManager::Instance()->isAudioOn);
  game->audio().ClearEvents();
  ClickThrough(Path("Rate"));
  ClickThrough(Path("Music/Switch"));  // the switch's own press feedback too
  EXPECT_EQ(Effects(), 0);
  ClickThrough(Path("Sound/Switch"));
  ClickThrough(Path("Link"));
  EXPECT_GT(Effects(), 0);
}

// The switch's click follows the state it turns to, not the one it leaves.
TEST_F(SettingPanelTest, TheSoundSwitchIsSilentTurningOffAndClicksTurningOn) {
  Open();
  game->audio().ClearEvents();
  ClickThrough(Path("Sound/Switch"));
  EXPECT_EQ(Effects(), 0);
  ClickThrough(Path("Sound/Switch"));
  EXPECT_EQ(Effects(), 1);
}

TEST_F(SettingPanelTest, TheLanguageRelabelsThePanelAtOnceAndSurvivesARestart) {
  Open();
  ChooseLanguage(1);
  EXPECT_EQ(game->store().GetInt(UserDataKey::USER_LANGUAGE_KEY), DeviceLanguage::Chinese);
  EXPECT_EQ(Localization::Instance()->localLanguage, Language::zh_hant);
  game->Frames(1);
  EXPECT_EQ(game->scene().Find(Path("Title"))->GetComponent<kx::Label>()->text, "設定");
  EXPECT_EQ(panel->MusicStatusonoff->text, "開");
  // A second change within the 0.4 s lock is dropped.
  game->Seconds(0.1);
  ChooseLanguage(0);
  EXPECT_EQ(Localization::Instance()->localLanguage, Language::zh_hant);
  EXPECT_EQ(panel->dropDown_language->value, 1);  // it shows the language in use
  EXPECT_EQ(game->store().GetInt(UserDataKey::USER_LANGUAGE_KEY), DeviceLanguage::Chinese);

  game->Seconds(0.5);
  ClickThrough(Path("Back"));
  ASSERT_TRUE(game->ui().IsOpened<MainPanel>());
  Launch();
  EXPECT_EQ(Localization::Instance()->localLanguage, Language::zh_hant);
  EXPECT_EQ(
      game->scene().Find("Game/UIRoot/MainPanel_0/Start/Label")->GetComponent<kx::Label>()->text,
      Localization::Instance()->Get("main_start"));
}

TEST_F(SettingPanelTest, TheBackKeyReturnsToTheMainMenu) {
  Open();
  game->session().input().KeyDown(kx::Key::Back);
  game->Seconds(0.5);
  EXPECT_FALSE(game->ui().IsOpened<SettingPanel>());
  EXPECT_TRUE(game->ui().IsOpened<MainPanel>());
}

}  // namespace
}  // namespace gametest
