#pragma once
// The debug log. Every line goes to stderr and is also kept in memory, so tests and the
// automation driver can read exactly what the game wrote. Only the newest `kKeptLines` are
// kept: a run nobody reads (a headless soak) must not grow without bound.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {

/// How many of the newest lines stay in memory; older ones are dropped.
inline constexpr std::size_t kKeptLines = 10000;

/// Keep a line at its level and echo it to stderr (see `SetEcho`).
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

/// The kept lines written since start-up (or since `Clear`), oldest first.
const std::deque<LogLine>& Lines();
/// Lines written since the previous call of `TakeNew`; the automation driver's cursor.
/// `dropped`, when given, gets how many unread lines were dropped before this call.
std::vector<LogLine> TakeNew(std::size_t* dropped = nullptr);
/// Error lines written since start-up (`Clear` does not reset it): a caller compares two
/// counts to learn whether something it asked for was refused.
std::size_t ErrorCount();
/// True when some kept line contains `fragment`; for tests.
bool Contains(std::string_view fragment);
/// Forgets every kept line; tests start from an empty log.
void Clear();
/// Stops copying lines to stderr (the automation driver keeps stdout/stderr clean).
void SetEcho(bool echo);
/// Also hands every line to `sink` (null: to none); the log file's hook.
void SetSink(void (*sink)(LogLevel, std::string_view));

}  // namespace log
}  // namespace kx
