// The report files grow across runs; like the log, each keeps its newest lines within a cap
// (the current file and the one before it, "<name>.old").

#include "game/sdk/report_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/sdk/analytics.h"
#include "game/sdk/host_bridge.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> Lines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(ReportFile, KeepsTheNewestLinesWithinItsCapAcrossRuns) {
  TempDir dir;
  const fs::path file = dir.path() / "analytics.jsonl";
  constexpr std::size_t kLimit = 1000;
  int written = 0;
  for (int run = 0; run < 3; ++run) {  // each run starts from the file the last one left
    AnalyticsSdk analytics(file, kLimit);
    for (int i = 0; i < 40; ++i) analytics.LevelStarted(std::to_string(written++));
    EXPECT_LE(fs::file_size(file), kLimit);
    EXPECT_LE(fs::file_size(fs::path(file.string() + ".old")), kLimit);
  }
  // Together the two files hold an unbroken run of the newest lines.
  std::vector<nlohmann::json> kept = Lines(file.string() + ".old");
  for (nlohmann::json& line : Lines(file)) kept.push_back(std::move(line));
  ASSERT_GT(kept.size(), 20u);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i]["level"], std::to_string(written - static_cast<int>(kept.size() - i)));
  }
}

TEST(ReportFile, TheHostBridgeIsCappedTooAndAnEmptyPathRecordsNothing) {
  TempDir dir;
  const fs::path file = dir.path() / "host_bridge.jsonl";
  HostBridge bridge(file, 500);
  for (int i = 0; i < 100; ++i) bridge.CallStatic("Host", "reportData", {"t", std::to_string(i)});
  EXPECT_LE(fs::file_size(file), 500u);
  EXPECT_EQ(Lines(file).back()["args"][1], "99");
  HostBridge none({});
  none.CallStatic("Host", "reportData", {"t", "x"});
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace gametest
