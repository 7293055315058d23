#include "engine/automation/automation.h"

#include <exception>
#include <istream>
#include <ostream>

#include "engine/resources/json_fields.h"

namespace kx {

nlohmann::json AutomationOk(nlohmann::json value) {
  nlohmann::json answer = {{"ok", true}};
  if (!value.is_null()) answer["value"] = std::move(value);
  return answer;
}

nlohmann::json AutomationError(std::string error) {
  return {{"ok", false}, {"error", std::move(error)}};
}

void Automation::AddCommand(std::string name, Handler handler) {
  commands_[std::move(name)] = std::move(handler);
}

nlohmann::json Automation::HandleLine(std::string_view line) {
  std::string error;
  auto command = ParseJson(line, error);
  if (!command) return AutomationError("malformed command: " + error);
  if (!command->is_object() || !command->contains("cmd") || !(*command)["cmd"].is_string()) {
    return AutomationError("a command is an object with a \"cmd\" text");
  }
  const std::string& name = (*command)["cmd"].get_ref<const std::string&>();
  auto it = commands_.find(name);
  if (it == commands_.end()) return AutomationError("unknown command \"" + name + "\"");
  try {
    return it->second(*command);
  } catch (const nlohmann::json::exception& e) {
    // A wrongly typed argument surfaces here from the JSON accessors.
    return AutomationError(std::string("bad arguments: ") + e.what());
  } catch (const std::exception& e) {
    // ... or from a library call in the handler (an index out of range); the driver survives.
    return AutomationError(std::string("bad arguments: ") + e.what());
  }
}

int Automation::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << HandleLine(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
  }
  return 0;
}

}  // namespace kx
