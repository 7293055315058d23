#pragma once
// Our stand-in for the attribution SDK. Every call becomes one JSON line in attribution.jsonl
// in the data folder; it answers the request for the install's conversion data at once, with
// the record of the setting "attribution_conversion_data" (a JSON object) or an error, by
// calling an operation on the receiving scene object, as the real one calls back by name.
// Neither its lines nor its debug output ever hold the developer key, the package identifier
// or a conversion value: they are settings, and settings never reach a log or a file.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/sdk/report_file.h"

namespace kx {
class Settings;
}

class AttributionSdk {
 public:
  /// The operations called on the receiver, each with one text argument.
  static constexpr const char* kConversionDataReceived = "OnConversionDataReceived";
  static constexpr const char* kConversionDataError = "OnConversionDataError";

  /// Appends to `file` (an empty path records nothing); reads the conversion record from
  /// `settings` when it is asked for.
  AttributionSdk(std::filesystem::path file, const kx::Settings& settings)
      : file_(std::move(file), "attribution"), settings_(settings) {}

  /// In debug mode the SDK describes each call in the debug log.
  void SetIsDebug(bool on);
  void SetDeveloperKey(const std::string& key);
  void SetAppId(const std::string& packageId);
  /// Starts the SDK; its callbacks go to the scene object at the path `callbackObject`.
  void Init(const std::string& key, const std::string& callbackObject);
  /// Answers at once on `receiver`: the conversion record, or an error text.
  void GetConversionData(const std::string& receiver);

  bool started() const { return started_; }

 private:
  void Append(const nlohmann::json& line);
  void Debug(const std::string& text);
  /// Calls `operation` with `text` on the components of the object at the path `receiver`.
  void CallBack(const std::string& receiver, const char* operation, const std::string& text);

  ReportFile file_;
  const kx::Settings& settings_;
  bool debug_ = false;
  bool started_ = false;
};
