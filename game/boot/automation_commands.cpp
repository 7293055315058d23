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

/// What "messages" will answer, kept as runs of equal messages: a held side sends the same
/// message every physics step, and most runs are never read, so JSON is made only when asked.
struct SentMessages {
  struct Run {
    Message message;
    std::size_t count;
  };
  std::deque<Run> runs;
  std::size_t kept = 0;
  std::size_t dropped = 0;

  void Record(const Message& m) {
    if (!runs.empty() && runs.back().message.Name == m.Name &&
        runs.back().message.mArgHash == m.mArgHash) {
      ++runs.back().count;
    } else {
      runs.push_back({m, 1});
    }
    if (++kept > kKeptMessages) {
      if (--runs.front().count == 0) runs.pop_front();
      --kept;
      ++dropped;
    }
  }
};

}  // namespace

void AddGameCommands(kx::Automation& automation, GameSession& session) {
  // Every message sent is recorded, listened to or not, until the next "messages" command.
  auto sent = std::make_shared<SentMessages>();
  MsgManager::observer = [sent](const Message& m) { sent->Record(m); };
  automation.AddCommand("messages", [sent](const nlohmann::json&) {
    nlohmann::json list = nlohmann::json::array();
    for (const SentMessages::Run& run : sent->runs) {
      const nlohmann::json m = ToJson(run.message);
      for (std::size_t i = 0; i < run.count; ++i) list.push_back(m);
    }
    nlohmann::json answer = kx::AutomationOk(std::move(list));
    if (sent->dropped > 0) answer["dropped"] = sent->dropped;
    *sent = SentMessages{};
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
