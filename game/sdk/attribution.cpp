#include "game/sdk/attribution.h"

#include <nlohmann/json.hpp>

#include "engine/app/settings.h"
#include "engine/base/log.h"
#include "engine/resources/json_fields.h"
#include "engine/scene/invoke.h"
#include "engine/scene/scene.h"

void AttributionSdk::Append(const nlohmann::json& line) { file_.Append(line); }

void AttributionSdk::Debug(const std::string& text) {
  if (debug_) kx::log::Info("attribution: " + text);
}

void AttributionSdk::SetIsDebug(bool on) {
  debug_ = on;
  Append({{"call", "set_debug"}, {"on", on}});
  Debug("debug mode on");
}

// The key and the identifier are taken, and their calls recorded, without their values.
void AttributionSdk::SetDeveloperKey(const std::string&) {
  Append({{"call", "set_developer_key"}});
  Debug("developer key set");
}

void AttributionSdk::SetAppId(const std::string&) {
  Append({{"call", "set_app_id"}});
  Debug("package identifier set");
}

void AttributionSdk::Init(const std::string&, const std::string& callbackObject) {
  started_ = true;
  Append({{"call", "init"}, {"callbackObject", callbackObject}});
  Debug("started; callbacks go to " + callbackObject);
}

void AttributionSdk::GetConversionData(const std::string& receiver) {
  Append({{"call", "get_conversion_data"}, {"receiver", receiver}});
  if (!started_) {
    CallBack(receiver, kConversionDataError, "the SDK has not been started");
    return;
  }
  const std::string record = settings_.Get("attribution_conversion_data");
  std::string error;
  const std::optional<nlohmann::json> parsed = kx::ParseJson(record, error);
  if (record.empty() || !parsed || !parsed->is_object()) {
    CallBack(receiver, kConversionDataError,
             record.empty() ? "no conversion data for this install"
                            : "the conversion data of this install cannot be read");
    return;
  }
  Debug("conversion data delivered to " + receiver + " (" + std::to_string(parsed->size()) +
        " fields)");
  CallBack(receiver, kConversionDataReceived, parsed->dump());
}

void AttributionSdk::CallBack(const std::string& receiver, const char* operation,
                              const std::string& text) {
  kx::Scene* scene = kx::Scene::Current();
  kx::GameObject* object = scene ? scene->Find(receiver) : nullptr;
  if (!object) {
    Debug("no object " + receiver + " for the callback " + operation);
    return;
  }
  const nlohmann::json args = nlohmann::json::array({text});
  for (const auto& c : object->components()) {
    std::string error;
    if (!kx::FindOperations(*c, operation).empty()) kx::Invoke(*c, operation, args, error);
  }
}
