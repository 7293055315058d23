#pragma once
// The interface texts in English and Traditional Chinese. On creation the language is picked
// (the stored choice first, else the device language) and every text resource under
// "Language" is read into one table per language; `Get` answers from the current one.

#include <map>
#include <string>
#include <string_view>

#include "game/core/mono_singleton.h"

namespace kx {
class Settings;
}

enum class Language {
  en = 0,
  zh_hant = 1,
};

/// Device-language numbers, as stored under "user_language_setkey" by the settings panel.
/// Only Chinese matters to the choice; every other language reads as English.
namespace DeviceLanguage {
inline constexpr int Chinese = 6;
inline constexpr int English = 10;
}  // namespace DeviceLanguage

class Localization : public MonoSingleton<Localization> {
 public:
  using TextTable = std::map<std::string, std::string, std::less<>>;

  void OnCreate() override { GetLanguageContent(); }

  /// Picks `localLanguage` and loads the tables of every language resource.
  void GetLanguageContent();
  void SetLocalLanguage(Language lan) { localLanguage = lan; }
  /// The text of `key` in the current language, with each backslash-n turned into a line
  /// break. A key the table lacks (or a language without a table) is logged and gives "".
  std::string Get(const std::string& key);

  void VisitFields(kx::FieldVisitor& v) override;

  /// The text table of a language resource, by the line rules of the language files.
  /// Malformed lines are logged with `file` and their line number, and skipped.
  static TextTable ParseLanguageText(std::string_view text, std::string_view file);
  /// The device language: the setting "language" when set, else the process locale
  /// (LC_ALL, then LC_MESSAGES, then LANG); any Chinese locale gives `DeviceLanguage::Chinese`.
  static int GetDeviceLanguage(const kx::Settings* settings);
  /// "zh", "zh_TW.UTF-8", "zh-Hant", "zh_hant", "chinese" … are Chinese.
  static bool IsChineseLocale(std::string_view locale);

  std::map<Language, TextTable> dicLan;
  Language localLanguage = Language::zh_hant;
};
