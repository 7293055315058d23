#pragma once
// Our stand-in for the host platform's bridge: static methods of host classes called by name.
// Every call becomes one JSON line {"class", "method", "args"} in host_bridge.jsonl in the data
// folder, so a run's calls to the host can be read back (korvalix-report reads the rows).

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

class HostBridge {
 public:
  /// Appends to `file`; an empty path records nothing (tests that do not look).
  explicit HostBridge(std::filesystem::path file) : file_(std::move(file)) {}

  /// Calls the static method `method` of the host class `className`; `args` is the JSON array
  /// of its arguments. The host answers nothing.
  void CallStatic(const std::string& className, const std::string& method,
                  const nlohmann::json& args);

 private:
  std::filesystem::path file_;
};
