#pragma once
// Where the game's files live: its content beside the binary, and the player's files under the
// XDG base directories. Player data goes in a data folder, never a cache folder, since clearing
// caches must not wipe progress.

#include <filesystem>
#include <string>
#include <vector>

namespace kx {

/// `override_dir` when non-empty, else `$XDG_DATA_HOME/korvalix` (absolute values only), else
/// `$HOME/.local/share/korvalix`. Does not create the folder (`KeyValueStore::Open` does).
std::filesystem::path DefaultDataDir(const std::string& override_dir = {});
/// `$XDG_CONFIG_HOME/korvalix` (absolute values only), else `$HOME/.config/korvalix`; empty
/// when there is no home folder. The default settings file lives here.
std::filesystem::path DefaultConfigDir();
/// `$XDG_STATE_HOME/korvalix` (absolute values only), else `$HOME/.local/state/korvalix`; empty
/// when there is no home folder. The log file lives here.
std::filesystem::path DefaultStateDir();

/// The folder holding the running executable; empty when the system does not say.
std::filesystem::path ExecutableDir();
/// The first of `candidates` that is a folder. When none is, logs one warning naming the
/// folders looked at and returns the first, so the errors that follow name a real place.
/// `candidates` must not be empty.
std::filesystem::path FindContentDir(const std::vector<std::filesystem::path>& candidates);

}  // namespace kx
