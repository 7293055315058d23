#include "engine/storage/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/base/log.h"

namespace kx {
namespace {

std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  // A service started without HOME still has a home in the password database.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path DefaultDataDir(const std::string& override_dir) {
  if (!override_dir.empty()) return override_dir;
  // The XDG rules say a relative value is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME");
      xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "korvalix";
  }
  const std::filesystem::path home = HomeDir();
  if (!home.empty()) return home / ".local" / "share" / "korvalix";
  log::Warning("no home folder found; keeping player data in ./korvalix-data");
  return "korvalix-data";
}

}  // namespace kx
