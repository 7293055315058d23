#pragma once
// Starts the attribution SDK once at launch, with the developer key and the package
// identifier of the settings, and asks for the install's conversion data. The four callbacks
// write what they received to the debug log, the field names of a record but never its
// values (conversion values, like the key, stay out of every log and file).

#include <string>
#include <string_view>

#include "engine/scene/component.h"

class AttributionStartUp : public kx::Component {
 public:
  static constexpr const char* kDevKeySetting = "attribution_dev_key";
  static constexpr const char* kAppIdSetting = "attribution_app_id";

  void OnFirstTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  // The SDK's callbacks.
  void OnConversionDataReceived(const std::string& data);
  void OnConversionDataError(const std::string& error);
  void OnAppOpenAttribution(const std::string& data);
  void OnAppOpenAttributionFailed(const std::string& error);

  /// A developer key is a token of 22 letters and digits.
  static bool IsDeveloperKey(std::string_view key);
  /// A package identifier is two or more dot-separated names of letters, digits and '_',
  /// each beginning with a letter ("com.korvalix.game").
  static bool IsPackageIdentifier(std::string_view id);
};
