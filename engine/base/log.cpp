#include "engine/base/log.h"

#include <cstdio>

namespace kx::log {
namespace {

struct State {
  std::vector<LogLine> lines;
  std::size_t taken = 0;
  bool echo = true;
  void (*sink)(LogLevel, std::string_view) = nullptr;
};

State& state() {
  static State s;
  return s;
}

void Write(LogLevel level, std::string_view text) {
  State& s = state();
  s.lines.push_back({level, std::string(text)});
  if (s.echo) {
    static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
    std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)],
                 static_cast<int>(text.size()), text.data());
  }
  if (s.sink) s.sink(level, text);
}

}  // namespace

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

const std::vector<LogLine>& Lines() { return state().lines; }

std::vector<LogLine> TakeNew() {
  State& s = state();
  std::vector<LogLine> out(s.lines.begin() + static_cast<std::ptrdiff_t>(s.taken), s.lines.end());
  s.taken = s.lines.size();
  return out;
}

bool Contains(std::string_view fragment) {
  for (const LogLine& line : state().lines) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Clear() {
  state().lines.clear();
  state().taken = 0;
}

void SetEcho(bool echo) { state().echo = echo; }

void SetSink(void (*sink)(LogLevel, std::string_view)) { state().sink = sink; }

}  // namespace kx::log
