#pragma once
// Settings from the command line and the settings file: identifiers, keys, the language
// override, paths. Never built into the code, never written to a log.

#include <map>
#include <string>
#include <string_view>

namespace kx {

class Settings {
 public:
  /// The value of `key`, or `fallback` when it is not set.
  std::string Get(std::string_view key, std::string_view fallback = {}) const;
  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
  void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
  /// Reads "key = value" lines; '#' starts a comment. Unreadable lines are logged and skipped;
  /// a file that cannot be read is logged and changes nothing.
  void LoadFile(const std::string& path);
  /// The same rules over text; `where` names it in the log lines.
  void LoadText(std::string_view text, std::string_view where);

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace kx
