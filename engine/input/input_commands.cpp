#include "engine/input/input_commands.h"

#include <optional>

#include "engine/automation/automation.h"
#include "engine/input/input.h"

namespace kx {

namespace {

std::optional<Input::PointerState> ParsePointerState(const std::string& s) {
  if (s == "down") return Input::PointerState::Down;
  if (s == "held") return Input::PointerState::Held;
  if (s == "up") return Input::PointerState::Up;
  if (s == "none") return Input::PointerState::None;
  return std::nullopt;
}

}  // namespace

void AddInputCommands(Automation& automation, Input& input) {
  automation.AddCommand("pointer", [&input](const nlohmann::json& cmd) {
    auto state = cmd.contains("state") && cmd["state"].is_string()
                     ? ParsePointerState(cmd["state"].get<std::string>())
                     : std::nullopt;
    if (!state) return AutomationError("pointer: \"state\" is one of down, held, up, none");
    const bool hasX = cmd.contains("x"), hasY = cmd.contains("y");
    if (hasX != hasY) return AutomationError("pointer: give both \"x\" and \"y\", or neither");
    std::optional<Vec2> at;
    if (hasX) {
      if (!cmd["x"].is_number() || !cmd["y"].is_number()) {
        return AutomationError("pointer: \"x\" and \"y\" are numbers (screen pixels)");
      }
      at = Vec2{cmd["x"].get<float>(), cmd["y"].get<float>()};
    }
    input.SetPointerAt(*state, at);
    return AutomationOk();
  });
  automation.AddCommand("key", [&input](const nlohmann::json& cmd) {
    const std::string name = cmd.contains("name") && cmd["name"].is_string()
                                 ? cmd["name"].get<std::string>()
                                 : std::string();
    const std::string state = cmd.contains("state") && cmd["state"].is_string()
                                  ? cmd["state"].get<std::string>()
                                  : std::string();
    if (name != "back" && name != "shift") {
      return AutomationError("key: \"name\" is back or shift");
    }
    if (state != "down" && state != "up") return AutomationError("key: \"state\" is down or up");
    const Key key = name == "back" ? Key::Back : Key::LeftShift;
    if (state == "down")
      input.KeyDown(key);
    else
      input.KeyUp(key);
    return AutomationOk();
  });
  // The screen the pointer's pixels are of (a page's follows its window's shape).
  automation.AddCommand("screen", [&input](const nlohmann::json&) {
    return AutomationOk({{"width", input.screenWidth()}, {"height", input.screenHeight()}});
  });
}

}  // namespace kx
