#pragma once
// The log file: every line of the debug log, with the time, in a file a player can send us.

#include <cstddef>
#include <filesystem>

namespace kx::log {

/// Appends every later line to `path` (creating its folder) until `CloseFile`. The previous
/// run's file is kept as `path` + ".old"; one run writes at most `limit` bytes, so a loop that
/// logs every frame cannot fill the disk. False, with a warning, when the file cannot be opened;
/// the in-memory log goes on either way.
bool OpenFile(const std::filesystem::path& path, std::size_t limit = 4 << 20);
/// Stops writing the file and closes it.
void CloseFile();

}  // namespace kx::log
