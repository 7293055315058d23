#include "engine/app/settings.h"

#include <fstream>

#include "engine/base/log.h"

namespace kx {

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

void Settings::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return;
  std::string line;
  int number = 0;
  auto trim = [](std::string s) {
    const auto b = s.find_first_not_of(" \t\r");
    const auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  while (std::getline(in, line)) {
    ++number;
    line = trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) {
      log::Warning(path + ":" + std::to_string(number) + ": expected \"key = value\"");
      continue;
    }
    Set(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
  }
}

}  // namespace kx
