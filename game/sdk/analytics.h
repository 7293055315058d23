#pragma once
// Our stand-in for the analytics SDK: every call becomes one JSON line in analytics.jsonl
// in the data folder, so a run's reports can be read back.

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/sdk/report_file.h"

class AnalyticsSdk {
 public:
  /// Appends to `file`, capped as `ReportFile` says; an empty path records nothing (tests that
  /// do not look).
  explicit AnalyticsSdk(std::filesystem::path file, std::size_t limit = ReportFile::kDefaultLimit)
      : file_(std::move(file), "analytics", limit) {}

  void Start();
  void LevelStarted(const std::string& level);
  void LevelFinished(const std::string& level);
  void LevelFailed(const std::string& level);
  void CountedEvent(const std::string& name, const std::map<std::string, std::string>& attributes,
                    int value);
  void UserLevel(int level);

 private:
  void Append(const nlohmann::json& line);
  ReportFile file_;
};
