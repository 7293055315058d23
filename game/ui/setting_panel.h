#pragma once
// The settings: music and sound switches for this run, and the language of the interface,
// which is stored and re-labels this panel at once. Rate and link buttons only answer the
// press.

#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/selectable.h"
#include "game/ui/ui_type.h"

class SettingPanel : public UIType {
 public:
  kx::Handle<kx::Label> MusicStatus;
  kx::Handle<kx::Label> MusicStatusonoff;
  kx::Handle<kx::Label> SFXStatus;
  kx::Handle<kx::Label> SFXStatusonoff;
  kx::Handle<kx::Toggle> MusicToggle;
  kx::Handle<kx::Toggle> SfxToggle;
  /// Option 0 English, option 1 Traditional Chinese.
  kx::Handle<kx::Dropdown> dropDown_language;
  /// The thank-you line of Rate us and Contact us: this game has no store page or contact
  /// address on its platforms, so the press gets a word instead of nothing.
  kx::Handle<kx::GameObject> thanksNotice;

  void OnFirstTick() override;
  void OnTick() override;

  // Run by the toggles and the drop-down when they change; they read the new state there.
  void OnClickMusic();
  void OnClickSFX();
  void OnClickLanguage();
  void OnClickReturn();
  void OnClickRateUs();
  void OnClickLinkUs();
  void OnClickTheme() {}
  bool GetMusicStatus() const;
  bool GetSFXStatus() const;

  void VisitFields(kx::FieldVisitor& v) override;

 private:
  /// Writes the on or off word on `label` and makes it the key of its TextLocalization, so
  /// that a later language change shows the right word.
  static void SetOnOffWord(kx::Label* label, const std::string& key);
  /// Selects the drop-down option of the language in use, without it counting as a choice.
  void ShowLanguageInUse();
  void ShowThanks();
};
