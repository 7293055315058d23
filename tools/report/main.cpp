// korvalix-report DATA_DIR [--log FILE]: the report rows of a run, one table per report table.

#include <filesystem>
#include <iostream>
#include <string>

#include "tools/report/report_tables.h"

namespace {

constexpr const char* kUsage =
    "usage: korvalix-report DATA_DIR [--log FILE]\n"
    "  Prints the report rows of a run as tables, one per report table: the rows the game\n"
    "  handed to the host (DATA_DIR/host_bridge.jsonl) and, with --log, the ad service's rows\n"
    "  from a log file (korvalix --log-file FILE, or the log of a run with a window).\n";

}  // namespace

// Exit status is 2 for bad arguments or a DATA_DIR that is not a folder, 1 when reading recorded a
// problem, and 0 otherwise, even if no rows were found. Rows that did parse are still printed when
// the status is 1.
int main(int argc, char** argv) {
  std::filesystem::path dataDir, logFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // A trailing "--log" has no value, so it fails this test and, starting with a dash, falls
    // through to the usage error. The value is taken as it stands, even if it starts with a dash.
    if (arg == "--log" && i + 1 < argc) {
      logFile = argv[++i];
    } else if (dataDir.empty() && !arg.starts_with("-")) {
      dataDir = arg;
    } else {
      std::cerr << "korvalix-report: unexpected argument \"" << arg << "\"\n" << kUsage;
      return 2;
    }
  }
  if (dataDir.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(dataDir, error)) {
    std::cerr << "korvalix-report: " << dataDir.string() << " is not a folder\n";
    return 2;
  }
  report::Tables tables;
  const std::filesystem::path hostCalls = dataDir / "host_bridge.jsonl";
  // A missing host_bridge.jsonl is passed over silently, while a log file that cannot be opened
  // becomes a problem inside ReadLog.
  if (std::filesystem::exists(hostCalls, error)) report::ReadHostCalls(hostCalls, tables);
  if (!logFile.empty()) report::ReadLog(logFile, tables);
  for (const std::string& problem : tables.problems) {
    std::cerr << "korvalix-report: " << problem << '\n';
  }
  if (tables.rows.empty()) {
    std::cout << "no report rows in " << dataDir.string()
              << (logFile.empty() ? "" : " or " + logFile.string()) << '\n';
    return tables.problems.empty() ? 0 : 1;
  }
  report::Print(tables, std::cout);
  return tables.problems.empty() ? 0 : 1;
}
