#pragma once
// Handlers of the widgets' events wired by name in templates (`UICall`), the way a panel's
// buttons are authored. Code subscribes to the widgets' `Signal`s instead.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kx {

/// A handler named in a template: "Class.Operation" of a component on `target` (or, without a
/// target, of the nearest object up from the widget that has such a component). `argument`, when
/// given, is the call's one argument as text ("3", "true", "Shop"); without it an operation that
/// takes one argument gets the widget's new value (a toggle's on/off, a drop-down's index).
struct UICall : Reflectable {
  Handle<GameObject> target;
  std::string method;
  std::string argument;
  void VisitFields(FieldVisitor& v) override;
};

/// Why `call` can never run, whatever the scene holds: not "Class.Operation", no component
/// class of that name, no such operation on it, or an authored argument it cannot take. Empty
/// when it can.
std::string UnresolvedCall(const UICall& call);
/// Logs every call of `calls` that can never run, with the widget's path: a misspelt handler
/// shows when its panel is built, not only when a player presses the button.
void ReportUnresolvedCalls(const std::vector<UICall>& calls, const GameObject& owner);

/// Runs `calls` for the widget on `owner`; problems are logged with the widget's path.
void InvokeCalls(std::vector<UICall>& calls, GameObject& owner,
                 const std::optional<nlohmann::json>& value);

}  // namespace kx
