#pragma once
// Our stand-in for the host platform's bridge: static methods of host classes called by name.
// Every call becomes one JSON line {"class", "method", "args"} in host_bridge.jsonl in the data
// folder, so a run's calls to the host can be read back (korvalix-report reads the rows).

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/sdk/report_file.h"

class HostBridge {
 public:
  /// Appends to `file`, capped as `ReportFile` says; an empty path records nothing (tests that
  /// do not look).
  explicit HostBridge(std::filesystem::path file, std::size_t limit = ReportFile::kDefaultLimit)
      : file_(std::move(file), "host bridge", limit) {}

  /// Calls the static method `method` of the host class `className`; `args` is the JSON array
  /// of its arguments. The host answers nothing.
  void CallStatic(const std::string& className, const std::string& method,
                  const nlohmann::json& args);

 private:
  ReportFile file_;
};
