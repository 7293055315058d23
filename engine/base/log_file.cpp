#include "engine/base/log_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/base/log.h"

namespace kx::log {
namespace {

struct File {
  std::FILE* out = nullptr;
  std::size_t written = 0;
  std::size_t limit = 0;
};

File& file() {
  static File f;
  return f;
}

void WriteLine(LogLevel level, std::string_view text) {
  File& f = file();
  if (!f.out || f.written >= f.limit) return;
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const long millis =
      static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  static constexpr const char* kLevel[] = {"info", "warning", "error"};
  const int n =
      std::fprintf(f.out, "%s.%03ld %-7s %.*s\n", stamp, millis, kLevel[static_cast<int>(level)],
                   static_cast<int>(text.size()), text.data());
  if (n > 0) f.written += static_cast<std::size_t>(n);
  if (f.written >= f.limit) std::fputs("(log file full: later lines are not written)\n", f.out);
}

}  // namespace

bool OpenFile(const std::filesystem::path& path, std::size_t limit) {
  CloseFile();
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::filesystem::path old = path;
  old += ".old";
  std::filesystem::rename(path, old, error);  // no previous file is fine
  File& f = file();
  f.out = std::fopen(path.c_str(), "w");
  if (!f.out) {
    Warning("cannot write the log file " + path.string());
    return false;
  }
  // Line buffered: what was written before a crash is in the file.
  std::setvbuf(f.out, nullptr, _IOLBF, 0);
  f.written = 0;
  f.limit = limit;
  SetSink(WriteLine);
  return true;
}

void CloseFile() {
  File& f = file();
  SetSink(nullptr);
  if (f.out) std::fclose(f.out);
  f.out = nullptr;
}

}  // namespace kx::log
