#pragma once
// The local date and time of the device, as seconds since the epoch. Tests and automation
// can pin it, so that 24-hour rules are testable.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

class WallClock {
 public:
  /// Now, or the pinned time.
  std::time_t Now() const;
  /// The same in milliseconds; a pinned time is on a whole second.
  std::int64_t NowMilliseconds() const;
  /// Fixes `Now` at `t` until `Unpin`.
  void Pin(std::time_t t) { pinned_ = t; }
  void Unpin() { pinned_.reset(); }

  /// Local date-time text "YYYY-MM-DD HH:MM:SS".
  static std::string Format(std::time_t t);
  /// The inverse of Format; nullopt for anything else.
  static std::optional<std::time_t> Parse(std::string_view text);
  /// Local midnight of the day of `t`.
  static std::time_t StartOfDay(std::time_t t);

 private:
  std::optional<std::time_t> pinned_;
};

}  // namespace kx
