#include "engine/storage/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace kx {

namespace {

// The one place where the platforms differ. A browser page keeps its save in the page's own
// storage and has no second process to keep out.
#if defined(__EMSCRIPTEN__)
constexpr bool kLocks = false;
#else
constexpr bool kLocks = true;
#endif

}  // namespace

std::optional<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& folder,
                                                std::string& error) {
  if (!kLocks) return DataDirLock(-1);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / kFileName;
  // flock, not fcntl: an fcntl lock is dropped when any descriptor of the file closes in this
  // process, and flock locks taken through two descriptors exclude each other even within one
  // process, which lets tests try it without a second process.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return DataDirLock(-1);
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return DataDirLock(fd);
  const int why = errno;
  close(fd);
  if (why != EWOULDBLOCK) return DataDirLock(-1);  // a file system without locks: as before
  error = "another copy of Korvalix is already running with the save in " + folder.string() +
          "; close it first (this copy changes nothing)";
  return std::nullopt;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) close(fd_);  // closing the only descriptor drops the lock
}

}  // namespace kx
