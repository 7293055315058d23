// The automation protocol: every line of the input as a command to a booted game, with the
// commands `korvalix --headless --automation` has (all but the screenshot, which writes files).

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/app/automation.h"
#include "engine/app/engine_commands.h"
#include "engine/audio/audio_commands.h"
#include "engine/base/log.h"
#include "engine/input/input_commands.h"
#include "engine/resources/json_fields.h"
#include "game/core/automation_commands.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

// Long runs are the soak's business: a tick of more frames than this is answered unrun, so
// one input stays within the fuzzer's time budget.
constexpr long long kMaxFuzzFrames = 1;

bool LongTick(std::string_view line) {
  std::string error;
  auto cmd = kx::ParseJson(line, error);
  if (!cmd || !cmd->is_object() || cmd->value("cmd", nlohmann::json()) != "tick") return false;
  const nlohmann::json frames = cmd->value("frames", nlohmann::json(1));
  return frames.is_number_integer() && frames.get<long long>() > kMaxFuzzFrames;
}

kx::Automation& Driver() {
  // Made in place: the "quit" handler keeps a reference to it.
  static kx::Automation automation;
  static const bool ready = [] {
    GameSession& game = kxfuzz::Game();
    kx::AddEngineCommands(automation, game.scene(), &game.store(), 1.0f / 60.0f);
    AddGameCommands(automation, game);
    kx::AddInputCommands(automation, game.input());
    kx::AddAudioCommands(automation, game.audio());
    return true;
  }();
  (void)ready;
  return automation;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kx::Automation& automation = Driver();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const std::size_t newline = input.find('\n');
    const std::string_view line = input.substr(0, newline);
    input = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    if (LongTick(line)) continue;
    // Answered as the driver writes them: invalid UTF-8 in an answer must not throw.
    automation.HandleLine(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  // Back to the main menu: a start during play keeps the old stage running beside the new one,
  // and inputs would pile stages up until every frame crawls.
  automation.HandleLine(R"({"cmd":"call","path":"StageManager.GameExit"})");
  automation.HandleLine(R"({"cmd":"tick","frames":1})");
  kx::log::Clear();
  return 0;
}
