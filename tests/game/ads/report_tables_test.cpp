// korvalix-report's reading and layout: the host's report rows and the ad service's log lines
// become one aligned table per report table; unreadable lines are named and skipped.

#include "tools/report/report_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/game/support/test_game.h"

namespace {

using report::Row;

TEST(ReportRow, SplitsFieldsInOrderAndKeepsEmptyValues) {
  EXPECT_EQ(report::ParseRow("uptime=5&reserve3=&reserve4="),
            (Row{{"uptime", "5"}, {"reserve3", ""}, {"reserve4", ""}}));
  EXPECT_EQ(report::ParseRow("a=1&&b"), (Row{{"a", "1"}, {"b", ""}}));
  EXPECT_EQ(report::ParseRow(""), Row{});
}

TEST(ReportTables, LaysOutEveryTableOfTheHostCallsAndTheLog) {
  gametest::TempDir dir;
  {
    std::ofstream host(dir.path() / "host_bridge.jsonl");
    host << R"({"class":"com.velmora.CJavaBridge","method":"setAdmobConsentStatus","args":[true]})"
         << "\n"
         << R"({"class":"c","method":"reportData","args":["korvalix_chapter_active",)"
         << R"("uptime=10&action=1&cid=1&completion=0&time_consum=0"]})"
         << "\n"
         << "not json\n"
         << R"({"class":"c","method":"reportData","args":["korvalix_chapter_active",)"
         << R"("uptime=12&action=3&cid=12&completion=4&time_consum=2"]})"
         << "\n"
         << R"({"class":"c","method":"reportData","args":["korvalix_ads_video"]})"
         << "\n";
    std::ofstream log(dir.path() / "korvalix.log");
    log << "2026-12-25 09:00:00.000 info    Initialize admobManager\n"
        << "2026-12-25 09:00:00.001 info    VLMReportData   tableName:velmorasdk_ads     "
           "data:uptime2=10&scene=5&reserve3=\n"
        << "2026-12-25 09:00:00.002 info    VLMReportData   tableName:velmorasdk_ads\n";
  }
  report::Tables tables;
  report::ReadHostCalls(dir.path() / "host_bridge.jsonl", tables);
  report::ReadLog(dir.path() / "korvalix.log", tables);
  std::ostringstream out;
  report::Print(tables, out);
  EXPECT_EQ(out.str(),
            "korvalix_chapter_active: 2 rows\n"
            "  uptime  action  cid  completion  time_consum\n"
            "  10      1       1    0           0\n"
            "  12      3       12   4           2\n"
            "\n"
            "velmorasdk_ads: 1 row\n"
            "  uptime2  scene  reserve3\n"
            "  10       5\n");
  EXPECT_EQ(tables.problems,
            (std::vector<std::string>{
                "host_bridge.jsonl:3: not a host call; skipped",
                "host_bridge.jsonl:5: reportData without a table name and a row text; skipped",
                "korvalix.log:3: a report line without its data; skipped"}));
}

}  // namespace
