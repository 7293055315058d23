/*
 * Collects report rows from two kinds of line-based file into one `Tables` and prints them
 * aligned. Both readers go through the file line by line, pick out a table name and a row text,
 * and have the text split into fields. They append, so reading several files into the same
 * `Tables` merges rows of equal table names. A bad line is noted as a problem and reading goes on.
 */
#include "tools/report/report_tables.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/resources/json_fields.h"

namespace report {

namespace {

// The spaces belong to the match: the table name runs from the colon up to the five spaces before
// "data:".
constexpr std::string_view kLogTable = "VLMReportData   tableName:";
constexpr std::string_view kLogData = "     data:";

std::string Where(const std::filesystem::path& file, int line) {
  return file.filename().string() + ":" + std::to_string(line);
}

}  // namespace

// Splits at each '&', then at the first '=' of a part, and skips empty parts: "a=1&&b=2=3&c" gives
// a "1", b "2=3" and c "". Nothing is unescaped, and repeated keys are kept.
Row ParseRow(const std::string& data) {
  Row row;
  std::size_t start = 0;
  while (start <= data.size()) {
    // Without a further '&' the part ends at the end of the text; `start` then moves past the
    // size, which ends the loop.
    const std::size_t end = std::min(data.find('&', start), data.size());
    const std::string part = data.substr(start, end - start);
    const std::size_t eq = part.find('=');
    if (!part.empty()) {
      row.emplace_back(part.substr(0, eq), eq == std::string::npos ? "" : part.substr(eq + 1));
    }
    start = end + 1;
  }
  return row;
}

namespace {

// Calls `read(line, where)` for each line of `file`; a file that cannot be read is a problem.
template <class Read>
void ForEachLine(const std::filesystem::path& file, Tables& tables, Read read) {
  std::ifstream in(file);
  if (!in) {
    tables.problems.push_back(file.string() + ": cannot be read");
    return;
  }
  int number = 0;
  for (std::string line; std::getline(in, line);) read(line, Where(file, ++number));
}

}  // namespace

void ReadHostCalls(const std::filesystem::path& file, Tables& tables) {
  ForEachLine(file, tables, [&](const std::string& line, const std::string& where) {
    std::string error;
    // Text that does not parse becomes a null value, so it is reported by the same check as JSON
    // of the wrong shape.
    const nlohmann::json call = kx::ParseJson(line, error).value_or(nlohmann::json());
    if (!call.is_object() || !call.contains("method")) {
      tables.problems.push_back(where + ": not a host call; skipped");
      return;
    }
    if (call["method"] != "reportData") return;  // consent and other host calls
    // Missing arguments become null and fail the array check. The type checks must come before the
    // `get` calls below, which throw on anything but a string.
    const nlohmann::json& args = call.value("args", nlohmann::json());
    if (!args.is_array() || args.size() != 2 || !args[0].is_string() || !args[1].is_string()) {
      tables.problems.push_back(where +
                                ": reportData without a table name and a row text; skipped");
      return;
    }
    tables.rows[args[0].get<std::string>()].push_back(ParseRow(args[1].get<std::string>()));
  });
}

void ReadLog(const std::filesystem::path& file, Tables& tables) {
  ForEachLine(file, tables, [&](const std::string& line, const std::string& where) {
    const std::size_t at = line.find(kLogTable);
    // Other log lines are expected and pass silently; only a line with a table name but no data is
    // a problem.
    if (at == std::string::npos) return;
    const std::size_t nameAt = at + kLogTable.size();
    const std::size_t dataAt = line.find(kLogData, nameAt);
    if (dataAt == std::string::npos) {
      tables.problems.push_back(where + ": a report line without its data; skipped");
      return;
    }
    tables.rows[line.substr(nameAt, dataAt - nameAt)].push_back(
        ParseRow(line.substr(dataAt + kLogData.size())));
  });
}

void Print(const Tables& tables, std::ostream& out) {
  bool first = true;
  for (const auto& [name, rows] : tables.rows) {
    std::vector<std::string> columns;
    for (const Row& row : rows) {
      for (const auto& [key, value] : row) {
        // A linear search instead of a set keeps the columns in the order they first appear.
        if (std::find(columns.begin(), columns.end(), key) == columns.end()) columns.push_back(key);
      }
    }
    std::vector<std::vector<std::string>> cells;
    for (const Row& row : rows) {
      // Starts with every cell blank, so a field the row lacks leaves a gap. If a row repeats a
      // key, its last value is shown.
      std::vector<std::string> line(columns.size());
      for (const auto& [key, value] : row) {
        const auto at = std::find(columns.begin(), columns.end(), key) - columns.begin();
        line[static_cast<std::size_t>(at)] = value;
      }
      cells.push_back(std::move(line));
    }
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      std::size_t w = columns[c].size();
      for (const auto& line : cells) w = std::max(w, line[c].size());
      widths.push_back(w);
    }
    // Two spaces before every column; nothing trails a line.
    auto print = [&](const std::vector<std::string>& line) {
      std::string text;
      for (std::size_t c = 0; c < line.size(); ++c) {
        // The subtraction cannot go below zero, since each width is the largest size in its
        // column, header included.
        text += "  " + line[c] + std::string(widths[c] - line[c].size(), ' ');
      }
      // For a line of blanks only, the search gives `npos`, and adding 1 wraps to 0, so the whole
      // text is erased.
      text.erase(text.find_last_not_of(' ') + 1);
      out << text << '\n';
    };
    if (!first) out << '\n';
    first = false;
    out << name << ": " << rows.size() << (rows.size() == 1 ? " row" : " rows") << '\n';
    print(columns);
    for (const auto& line : cells) print(line);
  }
}

}  // namespace report
