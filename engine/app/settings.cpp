/*
 * Reads "key = value" text into settings that Get looks up by key. LoadFile only fetches a file's
 * text; LoadText does the parsing and hands each pair to Set.
 */
#include "engine/app/settings.h"

#include <fstream>
#include <sstream>

#include "engine/base/log.h"

namespace kx {

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

void Settings::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Otherwise a misspelt path would look like a file with no settings in it.
    log::Warning("settings file \"" + path + "\" cannot be read; no settings taken from it");
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  LoadText(text.str(), path);
}

void Settings::LoadText(std::string_view text, std::string_view where) {
  auto trim = [](std::string_view s) {
    // Trimming the carriage return lets files with Windows line ends read the same.
    const auto b = s.find_first_not_of(" \t\r");
    const auto e = s.find_last_not_of(" \t\r");
    return b == std::string_view::npos ? std::string_view() : s.substr(b, e - b + 1);
  };
  int number = 0;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    ++number;
    // The comment is cut first, so a value cannot contain '#'.
    line = trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      log::Warning(std::string(where) + ":" + std::to_string(number) +
                   ": expected \"key = value\"");
      continue;
    }
    // Only the first '=' splits: "x = a=b" gives the value "a=b".
    Set(std::string(trim(line.substr(0, eq))), std::string(trim(line.substr(eq + 1))));
  }
}

}  // namespace kx
