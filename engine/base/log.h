#pragma once
// The debug log. Every line goes to stderr and is also kept in memory, so tests and the
// automation driver can read exactly what the game wrote.

#include <cstddef>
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

/// Keep a line at its level and echo it to stderr (see `SetEcho`).
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

/// Every line written since start-up (or since `Clear`), oldest first.
const std::vector<LogLine>& Lines();
/// Lines written since the previous call of `TakeNew`; the automation driver's cursor.
std::vector<LogLine> TakeNew();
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
