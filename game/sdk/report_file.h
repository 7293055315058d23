#pragma once
// A report file in the data folder that one JSON line at a time is appended to, across runs.
// Like the log, it is capped: past `limit` bytes it becomes "<name>.old" (replacing the one
// before) and starts again empty, so the newest lines are kept and the disk never fills.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

class ReportFile {
 public:
  static constexpr std::size_t kDefaultLimit = 4 << 20;

  /// Appends to `file`; an empty path records nothing (tests that do not look). `what` names
  /// the report in the warning when the file cannot be written.
  ReportFile(std::filesystem::path file, std::string what, std::size_t limit = kDefaultLimit)
      : file_(std::move(file)), what_(std::move(what)), limit_(limit) {}

  /// Appends `line` as one line of JSON.
  void Append(const nlohmann::json& line);

 private:
  std::filesystem::path file_;
  std::string what_;
  std::size_t limit_;
  std::optional<std::uintmax_t> size_;  // the file's size, read at the first append
};
