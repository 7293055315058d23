#include "game/ui/setting_panel.h"

#include "game/core/localization.h"
#include "game/core/user_data_manager.h"
#include "game/ui/default_button.h"
#include "game/ui/main_panel.h"
#include "game/ui/notice.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/text_localization.h"

namespace {

// Quiet while the panel sets a switch itself: no press clip and no click.
void SetSwitch(kx::Toggle* toggle, bool on) {
  if (!toggle) return;
  DefaultToggle* feedback = toggle->gameObject().GetComponent<DefaultToggle>();
  if (feedback) feedback->Active = false;
  toggle->SetIsOn(on);
  if (feedback) feedback->Active = true;
}

}  // namespace

void SettingPanel::OnFirstTick() {
  if (kx::Label* label = MusicStatus.get()) {
    label->text = std::string("MUSIC:") + (GetMusicStatus() ? "ON" : "OFF");
  }
  if (kx::Label* label = SFXStatus.get()) {
    label->text = std::string("SFX:") + (GetSFXStatus() ? "ON" : "OFF");
  }
  ShowLanguageInUse();
  SetSwitch(MusicToggle.get(), GetMusicStatus());
  SetSwitch(SfxToggle.get(), GetSFXStatus());
}

void SettingPanel::ShowLanguageInUse() {
  const Localization* localization = Localization::Instance();
  if (kx::Dropdown* dropdown = dropDown_language.get()) {
    // Showing the language in use is no choice of the player's: nothing is stored.
    const bool chinese = localization && localization->localLanguage == Language::zh_hant;
    dropdown->SetValue(chinese ? 1 : 0, false);
  }
}

void SettingPanel::OnTick() {
  if (BackKeyOnTop()) OnClickReturn();
}

bool SettingPanel::GetMusicStatus() const {
  const AudioManager* audio = AudioManager::Instance();
  return audio && audio->isBgmOn;
}

bool SettingPanel::GetSFXStatus() const {
  const AudioManager* audio = AudioManager::Instance();
  return audio && audio->isAudioOn;
}

void SettingPanel::SetOnOffWord(kx::Label* label, const std::string& key) {
  if (!label) return;
  Localization* localization = Localization::Instance();
  // A table without the word leaves the label as it was.
  const std::string word = localization ? localization->Get(key) : std::string();
  if (!word.empty()) label->text = word;
  if (auto* text = label->gameObject().GetComponent<TextLocalization>()) text->key = key;
}

void SettingPanel::OnClickMusic() {
  const kx::Toggle* toggle = MusicToggle.get();
  AudioManager* audio = AudioManager::Instance();
  if (!toggle || !audio) return;
  if (toggle->isOn) {
    audio->ResumeBgm();
    audio->isBgmOn = true;
  } else {
    audio->PauseBgm();
    audio->isBgmOn = false;
  }
  SetOnOffWord(MusicStatusonoff.get(), toggle->isOn ? "on" : "off");
}

void SettingPanel::OnClickSFX() {
  const kx::Toggle* toggle = SfxToggle.get();
  AudioManager* audio = AudioManager::Instance();
  if (!toggle || !audio) return;
  audio->isAudioOn = toggle->isOn;
  SetOnOffWord(SFXStatusonoff.get(), toggle->isOn ? "on" : "off");
}

void SettingPanel::OnClickLanguage() {
  kx::Dropdown* dropdown = dropDown_language.get();
  Localization* localization = Localization::Instance();
  if (ButtonLocked()) {
    // The refused choice must not stay on show: the drop-down goes back to the language in use.
    ShowLanguageInUse();
    return;
  }
  UserDataManager* data = UserDataManager::Instance();
  if (dropdown && localization && data) {
    if (dropdown->value == 1) {
      localization->localLanguage = Language::zh_hant;
      data->SetLanguage(DeviceLanguage::Chinese);
    } else if (dropdown->value == 0) {
      localization->localLanguage = Language::en;
      data->SetLanguage(DeviceLanguage::English);
    }
  }
  for (TextLocalization* text : gameObject().GetComponentsInChildren<TextLocalization>()) {
    text->GetTextLanguage();
  }
}

void SettingPanel::OnClickReturn() {
  // The click sounds even when the lock holds the press back.
  PlayButtonClick();
  if (ButtonLocked()) return;
  UIManager* ui = UIManager::Instance();
  ui->OpenUI<MainPanel>();
  ui->CloseUI<SettingPanel>();
}

void SettingPanel::OnClickRateUs() {
  PlayButtonClick();
  if (!ButtonLocked()) ShowThanks();
}

void SettingPanel::OnClickLinkUs() {
  PlayButtonClick();
  if (!ButtonLocked()) ShowThanks();
}

void SettingPanel::ShowThanks() {
  Localization* localization = Localization::Instance();
  if (localization) ShowNotice(*this, thanksNotice.get(), localization->Get("settings_thanks"));
}

void SettingPanel::VisitFields(kx::FieldVisitor& v) {
  v("MusicStatus", MusicStatus);
  v("MusicStatusonoff", MusicStatusonoff);
  v("SFXStatus", SFXStatus);
  v("SFXStatusonoff", SFXStatusonoff);
  v("MusicToggle", MusicToggle);
  v("SfxToggle", SfxToggle);
  v("dropDown_language", dropDown_language);
  v("thanksNotice", thanksNotice);
  v.Op("OnClickMusic", this, &SettingPanel::OnClickMusic);
  v.Op("OnClickSFX", this, &SettingPanel::OnClickSFX);
  v.Op("OnClickLanguage", this, &SettingPanel::OnClickLanguage);
  v.Op("OnClickReturn", this, &SettingPanel::OnClickReturn);
  v.Op("OnClickRateUs", this, &SettingPanel::OnClickRateUs);
  v.Op("OnClickLinkUs", this, &SettingPanel::OnClickLinkUs);
  v.Op("OnClickTheme", this, &SettingPanel::OnClickTheme);
  v.Prop("GetMusicStatus", this, &SettingPanel::GetMusicStatus);
  v.Prop("GetSFXStatus", this, &SettingPanel::GetSFXStatus);
}
