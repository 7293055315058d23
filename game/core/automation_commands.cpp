#include "game/core/automation_commands.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/app/automation.h"
#include "game/core/game_session.h"
#include "game/core/msg_manager.h"

namespace {

nlohmann::json ToJson(const Message& m) {
  nlohmann::json args = nlohmann::json::object();
  for (const auto& [name, value] : m.mArgHash) {
    std::visit([&](const auto& v) { args[name] = v; }, value);
  }
  return {{"name", m.Name}, {"args", args}};
}

}  // namespace

void AddGameCommands(kx::Automation& automation, GameSession& session) {
  // Every message sent is recorded, listened to or not, until the next "messages" command.
  auto sent = std::make_shared<std::vector<nlohmann::json>>();
  MsgManager::observer = [sent](const Message& m) { sent->push_back(ToJson(m)); };
  automation.AddCommand("messages", [sent](const nlohmann::json&) {
    nlohmann::json list = std::move(*sent);
    sent->clear();
    return kx::AutomationOk(list.is_null() ? nlohmann::json::array() : list);
  });

  // {"cmd":"clock","pin":"2026-12-24 10:00:00"} pins the local date-time; no "pin" unpins.
  automation.AddCommand("clock", [&session](const nlohmann::json& cmd) {
    if (!cmd.contains("pin")) {
      session.wallClock().Unpin();
      return kx::AutomationOk();
    }
    const auto t =
        cmd["pin"].is_string() ? kx::WallClock::Parse(cmd["pin"].get<std::string>()) : std::nullopt;
    if (!t) return kx::AutomationError("\"pin\" must be a local time \"YYYY-MM-DD HH:MM:SS\"");
    session.wallClock().Pin(*t);
    return kx::AutomationOk();
  });
}
