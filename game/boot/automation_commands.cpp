#include "game/boot/automation_commands.h"

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "game/boot/game_session.h"
#include "game/core/msg_manager.h"

namespace {

// The newest messages kept for a reader that has not asked yet; a run that never asks (a
// headless soak) stays flat.
constexpr std::size_t kKeptMessages = 10000;

nlohmann::json ToJson(const Message& m) {
  nlohmann::json args = nlohmann::json::object();
  for (const auto& arg : m.mArgHash) {
    std::visit([&](const auto& v) { args[arg.first] = v; }, arg.second);
  }
  return {{"name", m.Name}, {"args", args}};
}

struct SentMessages {
  std::deque<nlohmann::json> kept;
  std::size_t dropped = 0;
};

}  // namespace

void AddGameCommands(kx::Automation& automation, GameSession& session) {
  // Every message sent is recorded, listened to or not, until the next "messages" command.
  auto sent = std::make_shared<SentMessages>();
  MsgManager::observer = [sent](const Message& m) {
    sent->kept.push_back(ToJson(m));
    if (sent->kept.size() > kKeptMessages) {
      sent->kept.pop_front();
      ++sent->dropped;
    }
  };
  automation.AddCommand("messages", [sent](const nlohmann::json&) {
    nlohmann::json list = nlohmann::json::array();
    for (nlohmann::json& m : sent->kept) list.push_back(std::move(m));
    nlohmann::json answer = kx::AutomationOk(std::move(list));
    if (sent->dropped > 0) answer["dropped"] = sent->dropped;
    sent->kept.clear();
    sent->dropped = 0;
    return answer;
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
