#include "game/ads/attribution_start_up.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/app/settings.h"
#include "engine/base/log.h"
#include "engine/resources/json_fields.h"
#include "engine/scene/scene.h"
#include "game/sdk/attribution.h"

namespace {

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The field names of a record, for a log line that must not hold its values.
std::string FieldNames(const std::string& record) {
  std::string error;
  const std::optional<nlohmann::json> parsed = kx::ParseJson(record, error);
  if (!parsed || !parsed->is_object()) return "(not a record)";
  std::string names;
  for (const auto& [key, value] : parsed->items()) names += (names.empty() ? "" : ", ") + key;
  return names.empty() ? "(no fields)" : names;
}

}  // namespace

bool AttributionStartUp::IsDeveloperKey(std::string_view key) {
  if (key.size() != 22) return false;
  for (char c : key) {
    if (!IsAlnum(c)) return false;
  }
  return true;
}

bool AttributionStartUp::IsPackageIdentifier(std::string_view id) {
  int names = 0;
  while (true) {
    const auto dot = id.find('.');
    const std::string_view name = id.substr(0, dot);
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
      if (!IsAlnum(c) && c != '_') return false;
    }
    ++names;
    if (dot == std::string_view::npos) return names >= 2;
    id.remove_prefix(dot + 1);
  }
}

void AttributionStartUp::OnFirstTick() {
  // The window is always portrait, and the one scene lives for the whole run: the first two
  // steps of a start-up on a phone have nothing to do here.
  AttributionSdk* sdk = scene().Get<AttributionSdk>();
  const kx::Settings* settings = scene().Get<kx::Settings>();
  if (!sdk || !settings) return;
  const std::string key = settings->Get(kDevKeySetting);
  const std::string appId = settings->Get(kAppIdSetting);
  // The lines name the setting, never its value.
  if (key.empty() || appId.empty()) {
    kx::log::Info(std::string("AttributionStartUp: ") +
                  (key.empty() ? kDevKeySetting : kAppIdSetting) +
                  " is not set; attribution is not started");
    return;
  }
  if (!IsDeveloperKey(key)) {
    kx::log::Warning(std::string("AttributionStartUp: the setting ") + kDevKeySetting +
                     " must be 22 letters and digits; attribution is not started");
    return;
  }
  if (!IsPackageIdentifier(appId)) {
    kx::log::Warning(std::string("AttributionStartUp: the setting ") + kAppIdSetting +
                     " must be a package identifier such as com.example.game; attribution is "
                     "not started");
    return;
  }
  sdk->SetIsDebug(true);
  sdk->SetDeveloperKey(key);
  sdk->SetAppId(appId);
  // Our scene finds objects by path; the path is the name the callbacks come back to.
  const std::string receiver = kx::Scene::PathOf(gameObject());
  sdk->Init(key, receiver);
  sdk->GetConversionData(receiver);
}

void AttributionStartUp::OnConversionDataReceived(const std::string& data) {
  kx::log::Info("AttributionStartUp conversion data received, fields: " + FieldNames(data));
}

void AttributionStartUp::OnConversionDataError(const std::string& error) {
  kx::log::Info("AttributionStartUp conversion data error: " + error);
}

void AttributionStartUp::OnAppOpenAttribution(const std::string& data) {
  kx::log::Info("AttributionStartUp app-open attribution received, fields: " + FieldNames(data));
}

void AttributionStartUp::OnAppOpenAttributionFailed(const std::string& error) {
  kx::log::Info("AttributionStartUp app-open attribution failed: " + error);
}

void AttributionStartUp::VisitFields(kx::FieldVisitor& v) {
  v.Op(AttributionSdk::kConversionDataReceived, this,
       &AttributionStartUp::OnConversionDataReceived);
  v.Op(AttributionSdk::kConversionDataError, this, &AttributionStartUp::OnConversionDataError);
  v.Op("OnAppOpenAttribution", this, &AttributionStartUp::OnAppOpenAttribution);
  v.Op("OnAppOpenAttributionFailed", this, &AttributionStartUp::OnAppOpenAttributionFailed);
}
