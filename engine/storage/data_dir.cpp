/*
 * Works out folder paths from the environment, the password database and /proc, creating none of
 * them. The per-user folders share `XdgDir`, where an empty path means no home was found; only
 * `DefaultDataDir` replaces that with a folder of its own.
 */
#include "engine/storage/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/base/log.h"

namespace kx {
namespace {

std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  // A service started without HOME still has a home in the password database.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    // The entry sits in storage that a later getpwuid may overwrite; the returned path holds its
    // own copy.
    return entry->pw_dir;
  }
  return {};
}

// `$variable/korvalix`, else `$HOME/home_relative/korvalix`; empty without a home.
std::filesystem::path XdgDir(const char* variable, const char* home_relative) {
  // The XDG rules say a relative value is invalid and must be ignored.
  if (const char* xdg = std::getenv(variable);
      xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    // An empty value is not absolute either, so it falls back to the home folder like an unset
    // one.
    return std::filesystem::path(xdg) / "korvalix";
  }
  const std::filesystem::path home = HomeDir();
  if (home.empty()) return {};
  return home / home_relative / "korvalix";
}

}  // namespace

std::filesystem::path DefaultDataDir(const std::string& override_dir) {
  if (!override_dir.empty()) return override_dir;
  std::filesystem::path dir = XdgDir("XDG_DATA_HOME", ".local/share");
  if (!dir.empty()) return dir;
  log::Warning("no home folder found; keeping player data in ./korvalix-data");
  // Relative, so it lands in whatever the working directory is when the path is used.
  return "korvalix-data";
}

std::filesystem::path DefaultConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

std::filesystem::path ExecutableDir() {
  std::error_code error;
  // The link names the binary itself, whatever the working directory or argv[0]:
  // /opt/game/bin/game gives /opt/game/bin.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path FindContentDir(const std::vector<std::filesystem::path>& candidates) {
  std::string looked;
  for (const std::filesystem::path& dir : candidates) {
    std::error_code error;
    // With the error code, a folder that cannot be examined counts as absent instead of throwing,
    // and the search goes on.
    if (std::filesystem::is_directory(dir, error)) return dir;
    looked += (looked.empty() ? "" : ", ") + dir.string();
  }
  log::Warning("no content folder at " + looked + "; using " + candidates.front().string() +
               " (choose one with --content DIR)");
  return candidates.front();
}

}  // namespace kx
