#include "engine/base/log.h"

#include <cstdio>

namespace kx::log {
namespace {

struct State {
  std::deque<LogLine> lines;
  std::size_t unread = 0;   // the newest `unread` kept lines have not been taken
  std::size_t dropped = 0;  // unread lines dropped since the last take
  std::size_t errors = 0;   // error lines ever written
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
  ++s.unread;
  if (level == LogLevel::Error) ++s.errors;
  if (s.lines.size() > kKeptLines) {
    s.lines.pop_front();
    if (s.unread > s.lines.size()) {
      --s.unread;
      ++s.dropped;
    }
  }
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

const std::deque<LogLine>& Lines() { return state().lines; }

std::vector<LogLine> TakeNew(std::size_t* dropped) {
  State& s = state();
  std::vector<LogLine> out(s.lines.end() - static_cast<std::ptrdiff_t>(s.unread), s.lines.end());
  if (dropped) *dropped = s.dropped;
  s.unread = 0;
  s.dropped = 0;
  return out;
}

std::size_t ErrorCount() { return state().errors; }

bool Contains(std::string_view fragment) {
  for (const LogLine& line : state().lines) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Clear() {
  State& s = state();
  s.lines.clear();
  s.unread = 0;
  s.dropped = 0;
}

void SetEcho(bool echo) { state().echo = echo; }

void SetSink(void (*sink)(LogLevel, std::string_view)) { state().sink = sink; }

}  // namespace kx::log
