#include "engine/time/wall_clock.h"

#include <chrono>
#include <cstdio>

namespace kx {

std::time_t WallClock::Now() const { return pinned_ ? *pinned_ : std::time(nullptr); }

std::int64_t WallClock::NowMilliseconds() const {
  if (pinned_) return static_cast<std::int64_t>(*pinned_) * 1000;
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string WallClock::Format(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::optional<std::time_t> WallClock::Parse(std::string_view text) {
  if (text.size() != 19) return std::nullopt;
  const std::string s(text);
  std::tm tm{};
  int consumed = 0;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &consumed) != 6 ||
      consumed != 19) {
    return std::nullopt;
  }
  const std::tm asRead = tm;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  // mktime normalises out-of-range fields; a round trip rejects "2026-02-31".
  if (t == static_cast<std::time_t>(-1) || tm.tm_mday != asRead.tm_mday ||
      tm.tm_mon != asRead.tm_mon - 1) {
    return std::nullopt;
  }
  return t;
}

std::time_t WallClock::StartOfDay(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace kx
