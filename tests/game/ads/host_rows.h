#pragma once
// The report rows a run handed to the host: the "reportData" calls in host_bridge.jsonl.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gametest {

struct HostRow {
  std::string table;
  std::string data;
  bool operator==(const HostRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const HostRow& row) {
  return out << row.table << " " << row.data;
}

inline std::vector<HostRow> HostRows(const std::filesystem::path& dataDir) {
  std::vector<HostRow> rows;
  std::ifstream in(dataDir / "host_bridge.jsonl");
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json call = nlohmann::json::parse(line);
    if (call["method"] != "reportData") continue;
    rows.push_back({call["args"][0], call["args"][1]});
  }
  return rows;
}

}  // namespace gametest
