#pragma once
// Where the player's data lives: a data folder, never a cache folder, since clearing caches
// must not wipe progress.

#include <filesystem>
#include <string>

namespace kx {

/// `override_dir` when non-empty, else `$XDG_DATA_HOME/korvalix` (absolute values only), else
/// `$HOME/.local/share/korvalix`. Does not create the folder (`KeyValueStore::Open` does).
std::filesystem::path DefaultDataDir(const std::string& override_dir = {});

}  // namespace kx
