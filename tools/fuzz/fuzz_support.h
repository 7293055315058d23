#pragma once
// What the fuzz targets share: a scratch folder for the files they load and a booted game.

#include <filesystem>
#include <memory>
#include <string_view>

#include "game/boot/game_session.h"

namespace kxfuzz {

/// A folder of this process under the temp folder, made on first use.
const std::filesystem::path& Scratch();
/// Writes `data` to `Scratch()/relative` and returns the full path.
std::filesystem::path WriteScratch(const std::filesystem::path& relative, std::string_view data);
/// The game on the repository's content with a data folder in `Scratch()`, booted and through
/// its first frame; made once per process. The log goes to memory only.
GameSession& Game();

}  // namespace kxfuzz
