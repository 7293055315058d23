#include "game/sdk/report_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/base/log.h"

void ReportFile::Append(const nlohmann::json& line) {
  if (file_.empty()) return;
  const std::string text = line.dump() + '\n';
  std::error_code ec;
  if (!size_) {
    const std::uintmax_t bytes = std::filesystem::file_size(file_, ec);
    size_ = ec ? 0 : bytes;
  }
  if (*size_ > 0 && *size_ + text.size() > limit_) {
    std::filesystem::path old = file_;
    old += ".old";
    std::filesystem::rename(file_, old, ec);
    if (ec) {
      kx::log::Warning(what_ + ": cannot move " + file_.string() + " aside (" + ec.message() +
                       "); its lines are no longer kept");
      file_.clear();
      return;
    }
    *size_ = 0;
  }
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (!out) {
    kx::log::Warning(what_ + ": cannot write " + file_.string());
    return;
  }
  out << text;
  if (out) *size_ += text.size();
}
