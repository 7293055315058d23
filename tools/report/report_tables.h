#pragma once
// Reads the report rows of a run back and lays them out as tables for people: the rows the
// game handed to the host (host_bridge.jsonl in the data folder) and the ad-service rows that
// only reach the debug log ("VLMReportData   tableName:... data:..." lines of a log file).

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace report {

/// One row: its fields in the order written.
using Row = std::vector<std::pair<std::string, std::string>>;

struct Tables {
  /// Rows by table name, in the order they were written.
  std::map<std::string, std::vector<Row>> rows;
  /// Lines that could not be read, as "file:line: why".
  std::vector<std::string> problems;
};

/// Splits "k=v&k=v" into fields; a part without '=' becomes a field with an empty value.
Row ParseRow(const std::string& data);

/// Adds the "reportData" calls of a host_bridge.jsonl file.
void ReadHostCalls(const std::filesystem::path& file, Tables& tables);
/// Adds the ad-service rows written to a log file.
void ReadLog(const std::filesystem::path& file, Tables& tables);

/// Every table: its name and row count, a header of the fields in the order they first
/// appear, one line per row, columns aligned.
void Print(const Tables& tables, std::ostream& out);

}  // namespace report
