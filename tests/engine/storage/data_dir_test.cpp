// Where the player's settings and log live, and which content folder the game picks.

#include "engine/storage/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/base/log.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
  void Set(const char* value) {
    if (value) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(XdgDirs, ConfigAndStateFollowTheirVariablesThenHome) {
  ScopedEnv home("HOME", "/home/ana");
  const struct {
    const char* variable;
    fs::path (*dir)();
    const char* underHome;
  } kinds[] = {
      {"XDG_CONFIG_HOME", DefaultConfigDir, "/home/ana/.config/korvalix"},
      {"XDG_STATE_HOME", DefaultStateDir, "/home/ana/.local/state/korvalix"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.variable);
    ScopedEnv xdg(kind.variable, "/xdg/here");
    EXPECT_EQ(kind.dir(), "/xdg/here/korvalix");
    xdg.Set("relative/here");  // XDG ignores relative values
    EXPECT_EQ(kind.dir(), kind.underHome);
    xdg.Set("");
    EXPECT_EQ(kind.dir(), kind.underHome);
    xdg.Set(nullptr);
    EXPECT_EQ(kind.dir(), kind.underHome);
  }
}

TEST(ExecutableDir, IsTheFolderOfTheRunningTest) {
  const fs::path dir = ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(dir.is_absolute());
  EXPECT_TRUE(fs::exists(dir / "engine_tests"));
}

class FindContentDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "installed");
    fs::create_directories(root_ / "build-tree");
    std::ofstream(root_ / "a-file") << "not a folder";
    log::Clear();
  }
  kxtest::TempDir temp_;
  const fs::path& root_ = temp_.path();
};

TEST_F(FindContentDirTest, TakesTheFirstFolderThatExists) {
  const fs::path installed = root_ / "installed", buildTree = root_ / "build-tree";
  const fs::path missing = root_ / "missing", file = root_ / "a-file";
  EXPECT_EQ(FindContentDir({installed, buildTree}), installed);
  EXPECT_EQ(FindContentDir({missing, buildTree}), buildTree);
  EXPECT_EQ(FindContentDir({file, buildTree}), buildTree);
  EXPECT_TRUE(log::Lines().empty());
}

TEST_F(FindContentDirTest, WithNoneSaysInOneLineWhereItLookedAndWhichItUses) {
  const fs::path a = root_ / "bin/../share/korvalix", b = root_ / "a-file";
  EXPECT_EQ(FindContentDir({a, b}), a);
  ASSERT_EQ(log::Lines().size(), 1u);
  EXPECT_EQ(log::Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log::Lines()[0].text, "no content folder at " + a.string() + ", " + b.string() +
                                      "; using " + a.string() + " (choose one with --content DIR)");
}

}  // namespace
}  // namespace kx
