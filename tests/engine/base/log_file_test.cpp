// The log file: what a player sends us after a bad run.

#include "engine/base/log_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetEcho(false);
    log::Clear();
  }
  void TearDown() override {
    log::CloseFile();
    log::SetEcho(true);
  }
  kxtest::TempDir temp_;
  const fs::path& dir_ = temp_.path();
};

TEST_F(LogFileTest, WritesEveryLineWithTimeAndLevelAndKeepsThePreviousRun) {
  const fs::path file = dir_ / "state/korvalix/korvalix.log";  // its folder does not exist yet
  ASSERT_TRUE(log::OpenFile(file));
  log::Info("first run");
  log::CloseFile();
  log::Info("after closing: memory only");

  ASSERT_TRUE(log::OpenFile(file));
  log::Info("StageManager.GameStart");
  log::Warning("a warning");
  log::Error("an error");
  const std::vector<std::string> lines = ReadLines(file);  // line buffered: no close needed
  ASSERT_EQ(lines.size(), 3u);
  // "2026-12-25 08:12:33.120 warning a warning"
  EXPECT_EQ(lines[0].substr(4, 1), "-");
  EXPECT_EQ(lines[0].substr(19, 1), ".");
  EXPECT_EQ(lines[0].substr(24), "info    StageManager.GameStart");
  EXPECT_EQ(lines[1].substr(24), "warning a warning");
  EXPECT_EQ(lines[2].substr(24), "error   an error");

  const std::vector<std::string> old = ReadLines(file.string() + ".old");
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].substr(24), "info    first run");
  EXPECT_EQ(log::Lines().size(), 5u);  // the in-memory log saw everything
}

TEST_F(LogFileTest, StopsAtItsLimitWithOneLineSayingSo) {
  const fs::path file = dir_ / "korvalix.log";
  ASSERT_TRUE(log::OpenFile(file, 100));
  for (int i = 0; i < 50; ++i) log::Info("line " + std::to_string(i));
  const std::vector<std::string> lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 4u);  // 39 bytes a line: the third crosses the limit
  EXPECT_EQ(lines[2].substr(24), "info    line 2");
  EXPECT_EQ(lines[3], "(log file full: later lines are not written)");
  EXPECT_EQ(log::Lines().size(), 50u);
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsAWarningAndLoggingGoesOn) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "plain") << "a file where a folder should be";
  EXPECT_FALSE(log::OpenFile(dir_ / "plain/korvalix.log"));
  EXPECT_TRUE(log::Contains("cannot write the log file " + (dir_ / "plain/korvalix.log").string()));
  log::Info("still kept");
  EXPECT_TRUE(log::Contains("still kept"));
}

}  // namespace
}  // namespace kx
