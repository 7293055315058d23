// One writer per save folder: a second holder is refused with a sentence for the player, and
// the lock goes with its holder however it ends.

#include "engine/storage/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

class DataDirLockTest : public ::testing::Test {
 protected:
  kxtest::TempDir temp_;
  const fs::path& folder_ = temp_.path();
};

TEST_F(DataDirLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  std::string error;
  {
    std::optional<DataDirLock> first = DataDirLock::Acquire(folder_ / "save", error);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(fs::exists(folder_ / "save" / DataDirLock::kFileName));
    EXPECT_FALSE(DataDirLock::Acquire(folder_ / "save", error).has_value());
    EXPECT_NE(error.find("another copy of Korvalix is already running"), std::string::npos);
    EXPECT_NE(error.find((folder_ / "save").string()), std::string::npos);
    // Tests and tools on folders of their own are not in each other's way.
    std::string other;
    EXPECT_TRUE(DataDirLock::Acquire(folder_ / "other", other).has_value()) << other;
    // A lock moved from is no longer the holder; the new owner still is.
    std::optional<DataDirLock> moved(std::move(*first));
    first.reset();
    EXPECT_FALSE(DataDirLock::Acquire(folder_ / "save", error).has_value());
  }
  EXPECT_TRUE(DataDirLock::Acquire(folder_ / "save", error).has_value());
}

TEST_F(DataDirLockTest, AKilledHolderNeverLocksThePlayerOut) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    std::optional<DataDirLock> lock = DataDirLock::Acquire(folder_, error);
    const char held = lock ? 'y' : 'n';
    if (write(ready[1], &held, 1) != 1) _exit(1);
    pause();  // until killed
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  std::string error;
  EXPECT_FALSE(DataDirLock::Acquire(folder_, error).has_value());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(DataDirLock::Acquire(folder_, error).has_value());
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
}  // namespace kx
