#include "game/sdk/velmora_sdk_utils.h"

#include <nlohmann/json.hpp>

#include "engine/scene/scene.h"
#include "game/sdk/host_bridge.h"

void VelmoraSDKUtils::ReportData(const std::string& tableName, const std::string& data) {
  kx::Scene* scene = kx::Scene::Current();
  if (HostBridge* host = scene ? scene->Get<HostBridge>() : nullptr) {
    host->CallStatic(kReportClass, "reportData", nlohmann::json::array({tableName, data}));
  }
}
