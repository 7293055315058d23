#include "game/sdk/host_bridge.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

void HostBridge::CallStatic(const std::string& className, const std::string& method,
                            bool argument) {
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::app);
  if (!out) {
    kx::log::Warning("host bridge: cannot write " + file_.string());
    return;
  }
  const nlohmann::json line = {{"class", className}, {"method", method}, {"args", {argument}}};
  out << line.dump() << '\n';
}
