#pragma once
// One save, one writer: the running game holds a lock on a file in its data folder, so a
// second copy started on the same folder learns it is in use before it writes anything. The
// operating system drops the lock when its holder ends in any way (a crash, a kill), so a dead
// game never locks the player out.

#include <filesystem>
#include <optional>
#include <string>

namespace kx {

class DataDirLock {
 public:
  /// The file inside the data folder that carries the lock.
  static constexpr const char* kFileName = "player.lock";

  /// Takes the lock on `folder` (creating the folder) for as long as the returned lock lives.
  /// Nothing when another process holds it; `error` then says so in a sentence for the player.
  /// A folder where no lock file can be made (read-only) is not in use by anyone who could
  /// write it: the lock is granted, and the store reports the folder itself.
  static std::optional<DataDirLock> Acquire(const std::filesystem::path& folder,
                                            std::string& error);
  ~DataDirLock();
  DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataDirLock& operator=(DataDirLock&&) = delete;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;  // -1: nothing to release
};

}  // namespace kx
