#include "game/sdk/host_bridge.h"

#include <nlohmann/json.hpp>

void HostBridge::CallStatic(const std::string& className, const std::string& method,
                            const nlohmann::json& args) {
  file_.Append({{"class", className}, {"method", method}, {"args", args}});
}
