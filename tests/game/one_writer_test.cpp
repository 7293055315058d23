// The real binary on a save folder: a second copy on a folder in use says so and writes
// nothing; a stage number the content lacks is refused on the command line as on the driver.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/storage/key_value_store.h"
#include "tests/game/support/korvalix_process.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

Outcome Korvalix(const std::string& args) {
  Outcome run;
  const std::string command = std::string(KX_KORVALIX_BIN) + " " + args + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.output.append(buffer, n);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::stringstream bytes;
    bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    out[entry.path().filename().string()] = bytes.str();
  }
  return out;
}

std::string Args(const TempDir& dir) {
  return "--headless --frames 30 --data-dir " + dir.path().string() + " --content " +
         TestContent().string();
}

TEST(OneWriter, ASecondCopyOnAFolderInUseSaysSoAndWritesNothing) {
  TempDir dir;
  {
    KorvalixProcess first({"--headless", "--automation", "--data-dir", dir.path().string(),
                           "--content", TestContent().string()});
    ASSERT_EQ(first.Send(R"({"cmd":"tick","frames":30})").value("ok", false), true);
    ASSERT_EQ(first.Send(R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[100]})")
                  .value("value", 0),
              100);
    const auto before = Snapshot(dir.path());

    const Outcome second = Korvalix(Args(dir) + " --stage 2");
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("another copy of Korvalix is already running with the save in " +
                                 dir.path().string()),
              std::string::npos)
        << second.output;
    EXPECT_TRUE(Snapshot(dir.path()) == before) << "the second copy wrote to the save folder";

    // The first copy's progress is intact and still its own to write.
    EXPECT_EQ(first.Send(R"({"cmd":"call","path":"UserDataManager.AddCoins","args":[5]})")
                  .value("value", 0),
              105);
    EXPECT_EQ(first.Send(R"({"cmd":"quit"})").value("ok", false), true);
    first.Wait();
  }
  // Once it has ended, the folder is free again.
  const Outcome later = Korvalix(Args(dir));
  EXPECT_EQ(later.status, 0) << later.output;
  EXPECT_EQ(kx::KeyValueStore::Open(dir.path())->GetInt("user_coin"), 105);
}

TEST(OneWriter, AKilledCopyLeavesTheFolderFree) {
  TempDir dir;
  KorvalixProcess first({"--headless", "--automation", "--data-dir", dir.path().string(),
                         "--content", TestContent().string()});
  ASSERT_EQ(first.Send(R"({"cmd":"tick"})").value("ok", false), true);
  first.Kill(SIGKILL);
  const Outcome after = Korvalix(Args(dir));
  EXPECT_EQ(after.status, 0) << after.output;
}

TEST(StageNumbers, OneTheContentLacksIsRefusedOnTheCommandLineAndTheDriver) {
  TempDir dir;
  for (const char* stage : {"13", "2147483647"}) {
    const Outcome run = Korvalix(Args(dir) + " --stage " + stage);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(
        run.output.find(std::string("there is no stage ") + stage + " (the stages are 1 to 12)"),
        std::string::npos)
        << run.output;
  }
  KorvalixProcess driver({"--headless", "--automation", "--data-dir", dir.path().string(),
                          "--content", TestContent().string()});
  driver.Send(R"({"cmd":"tick"})");
  for (const char* line :
       {R"({"cmd":"call","path":"StageManager.GameStart","args":[2147483647]})",
        R"({"cmd":"call","path":"StageManager.GameStart","args":[-2147483648]})"}) {
    const nlohmann::json answer = driver.Send(line);
    EXPECT_EQ(answer.value("ok", true), false) << line << " -> " << answer.dump();
    EXPECT_NE(answer.value("error", "").find("StageManager.Game"), std::string::npos)
        << answer.dump();
  }
  EXPECT_EQ(driver.Send(R"({"cmd":"call","path":"StageManager.GameStart","args":[2]})")
                .value("ok", false),
            true);
}

}  // namespace
}  // namespace gametest
