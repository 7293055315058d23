#pragma once
// Our stand-in for the host platform's bridge: a static method of a host class called by
// name. Every call becomes one JSON line in host_bridge.jsonl in the data folder, so a run's
// calls to the host can be read back.

#include <filesystem>
#include <string>

class HostBridge {
 public:
  /// Appends to `file`; an empty path records nothing.
  explicit HostBridge(std::filesystem::path file) : file_(std::move(file)) {}

  void CallStatic(const std::string& className, const std::string& method, bool argument);

 private:
  std::filesystem::path file_;
};
