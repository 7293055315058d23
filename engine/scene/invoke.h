#pragma once
// Calling a component's declared operations by name, with JSON arguments: the automation
// driver's "call" and "get", and the handlers that templates wire to widgets.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"

namespace kx {

class Component;

/// The operations (and read-only properties) named `name` that `c` declares.
std::vector<Operation> FindOperations(Component& c, std::string_view name);
/// The overload whose argument kinds take `args` best (an integer may stand for a float);
/// null when none does.
const Operation* ChooseOverload(const std::vector<Operation>& ops, const nlohmann::json& args);
/// Calls `c`'s operation `name` with `args`; nullopt with `error` set when there is no such
/// operation or no overload takes the arguments.
std::optional<nlohmann::json> Invoke(Component& c, std::string_view name,
                                     const nlohmann::json& args, std::string& error);

}  // namespace kx
