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

/// Runs `calls` for the widget on `owner`; problems are logged with the widget's path.
void InvokeCalls(std::vector<UICall>& calls, GameObject& owner,
                 const std::optional<nlohmann::json>& value);

}  // namespace kx
