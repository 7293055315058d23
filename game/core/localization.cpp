#include "game/core/localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/app/settings.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"

namespace {

constexpr const char* kLanguageFolder = "Language";
constexpr const char* kStoredLanguageKey = "user_language_setkey";

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "en") return Language::en;
  if (name == "zh_hant") return Language::zh_hant;
  return std::nullopt;
}

std::string_view NameOf(Language lan) { return lan == Language::en ? "en" : "zh_hant"; }

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view StripLeading(std::string_view s, char c) {
  while (!s.empty() && s.front() == c) s.remove_prefix(1);
  return s;
}

std::string_view StripTrailing(std::string_view s, char c) {
  while (!s.empty() && s.back() == c) s.remove_suffix(1);
  return s;
}

}  // namespace

Localization::TextTable Localization::ParseLanguageText(std::string_view text,
                                                        std::string_view file) {
  TextTable table;
  std::map<std::string, int, std::less<>> firstLine;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // editors add a UTF-8 mark
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

    // Blank lines (a lone carriage return too) carry nothing; brace lines frame the file.
    if (Trim(line).empty() || line.front() == '{' || line.front() == '}') continue;
    const auto where = std::string(file) + ":" + std::to_string(number) + ": ";
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      kx::log::Error(where + "no ':' between key and text; line skipped");
      continue;
    }
    // A second ':' ends the text: what follows it is dropped.
    std::string_view rest = line.substr(colon + 1);
    rest = rest.substr(0, rest.find(':'));
    const std::string_view key = StripTrailing(StripLeading(Trim(line.substr(0, colon)), '"'), '"');
    const std::string_view value =
        StripTrailing(StripTrailing(StripLeading(Trim(rest), '"'), ','), '"');
    if (key.empty()) {
      kx::log::Error(where + "empty key; line skipped");
      continue;
    }
    if (auto seen = firstLine.find(key); seen != firstLine.end()) {
      kx::log::Error(where + "key \"" + std::string(key) + "\" repeats line " +
                     std::to_string(seen->second) + "; the first text is kept");
      continue;
    }
    firstLine.emplace(std::string(key), number);
    table.emplace(std::string(key), std::string(value));
  }
  return table;
}

bool Localization::IsChineseLocale(std::string_view locale) {
  std::string lower(locale);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.starts_with("chinese")) return true;
  return lower.starts_with("zh") && (lower.size() == 2 || lower[2] == '_' || lower[2] == '-' ||
                                     lower[2] == '.' || lower[2] == '@');
}

int Localization::GetDeviceLanguage(const kx::Settings* settings) {
  std::string locale;
  if (settings && settings->Has("language")) {
    locale = settings->Get("language");
  } else {
    // The POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG; empty means unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      if (value && *value) {
        locale = value;
        break;
      }
    }
  }
  return IsChineseLocale(locale) ? DeviceLanguage::Chinese : DeviceLanguage::English;
}

void Localization::GetLanguageContent() {
  // 1. The language: the stored choice, else the device's.
  const kx::KeyValueStore* store = scene().Get<kx::KeyValueStore>();
  int code = 0;
  if (store && store->HasKey(kStoredLanguageKey)) {
    code = store->GetInt(kStoredLanguageKey);
  } else {
    code = GetDeviceLanguage(scene().Get<kx::Settings>());
  }
  localLanguage = code == DeviceLanguage::Chinese ? Language::zh_hant : Language::en;

  // 2. Every text resource of the folder, each under the language it is named after.
  dicLan.clear();
  kx::Resources* resources = scene().Get<kx::Resources>();
  if (!resources) {
    kx::log::Error("Localization: no resources to load the language texts from");
    return;
  }
  const std::filesystem::path folder = resources->root() / kLanguageFolder;
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && !name.starts_with('.')) names.push_back(name);
  }
  if (names.empty()) {
    kx::log::Error("Localization: no language texts in " + folder.string());
    return;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& fileName : names) {
    const std::string file = (folder / fileName).string();
    // A resource is named without its extension, as resource paths are.
    const std::string name = std::filesystem::path(fileName).stem().string();
    const auto lan = LanguageNamed(name);
    if (!lan) {
      kx::log::Error(file + ": \"" + name + "\" names no language (en, zh_hant); file skipped");
      continue;
    }
    if (dicLan.count(*lan)) {
      kx::log::Error(file + ": a second text of \"" + name + "\"; file skipped");
      continue;
    }
    auto text = resources->LoadText(std::string(kLanguageFolder) + "/" + fileName);
    if (!text) continue;
    dicLan.emplace(*lan, ParseLanguageText(*text, file));
  }
}

std::string Localization::Get(const std::string& key) {
  auto table = dicLan.find(localLanguage);
  if (table == dicLan.end()) {
    kx::log::Error("Localization: no texts for language " + std::string(NameOf(localLanguage)));
    return {};
  }
  auto entry = table->second.find(key);
  if (entry == table->second.end()) {
    kx::log::Error("Localization: no text for key \"" + key + "\" in " +
                   std::string(NameOf(localLanguage)));
    return {};
  }
  std::string text = entry->second;
  for (std::size_t at = 0; (at = text.find("\\n", at)) != std::string::npos;) {
    text.replace(at, 2, "\n");
    ++at;
  }
  return text;
}

void Localization::VisitFields(kx::FieldVisitor& v) {
  v("localLanguage", localLanguage);
  v.Op("Get", this, &Localization::Get);
  v.Op("SetLocalLanguage", this, &Localization::SetLocalLanguage);
}
