#include "engine/ui/ui_event.h"

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/invoke.h"
#include "engine/scene/scene.h"

namespace kx {

namespace {

Component* ComponentNamed(GameObject& object, std::string_view type) {
  for (const auto& c : object.components()) {
    if (c->alive() && c->TypeName() == type) return c.get();
  }
  return nullptr;
}

// The text argument in the kind the operation takes.
std::optional<nlohmann::json> ArgumentFor(char kind, const std::string& text) {
  try {
    switch (kind) {
      case 'i':
        return nlohmann::json(std::stoi(text));
      case 'f':
        return nlohmann::json(std::stof(text));
      case 'b':
        if (text == "true" || text == "false") return nlohmann::json(text == "true");
        return std::nullopt;
      default:
        return nlohmann::json(text);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void UICall::VisitFields(FieldVisitor& v) {
  v("target", target);
  v("method", method);
  v("argument", argument);
}

std::string UnresolvedCall(const UICall& call) {
  const std::size_t dot = call.method.find('.');
  if (dot == std::string::npos) return "is not Class.Operation";
  const std::string type = call.method.substr(0, dot);
  const std::string name = call.method.substr(dot + 1);
  const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
  if (!entry) return "names no component class " + type;
  // A fresh instance only lists its operations: it is never added to a scene.
  const std::unique_ptr<Component> probe = entry->make();
  const std::vector<Operation> ops = FindOperations(*probe, name);
  if (ops.empty()) return type + " has no operation " + name;
  if (call.argument.empty()) return {};
  for (const Operation& op : ops) {
    if (op.kinds.size() == 1 && ArgumentFor(op.kinds[0], call.argument)) return {};
  }
  return type + "." + name + " takes no argument \"" + call.argument + "\"";
}

void ReportUnresolvedCalls(const std::vector<UICall>& calls, const GameObject& owner) {
  for (const UICall& call : calls) {
    const std::string why = UnresolvedCall(call);
    if (!why.empty()) {
      log::Error(Scene::PathOf(owner) + ": handler \"" + call.method + "\" " + why);
    }
  }
}

void InvokeCalls(std::vector<UICall>& calls, GameObject& owner,
                 const std::optional<nlohmann::json>& value) {
  for (UICall& call : calls) {
    const std::string where = Scene::PathOf(owner) + ": handler \"" + call.method + "\"";
    const std::size_t dot = call.method.find('.');
    if (dot == std::string::npos) {
      log::Error(where + " is not Class.Operation");
      continue;
    }
    const std::string_view type = std::string_view(call.method).substr(0, dot);
    const std::string_view name = std::string_view(call.method).substr(dot + 1);
    Component* target = nullptr;
    if (GameObject* t = call.target.get()) {
      target = ComponentNamed(*t, type);
    } else {
      for (Transform* at = &owner.transform(); at && !target; at = at->parent()) {
        target = ComponentNamed(at->gameObject(), type);
      }
    }
    if (!target) {
      log::Error(where + ": no " + std::string(type) + " to call");
      continue;
    }
    std::vector<Operation> ops = FindOperations(*target, name);
    // No arguments, the authored one, or the widget's value: the first the operation takes.
    nlohmann::json args = nlohmann::json::array();
    const Operation* op = ChooseOverload(ops, args);
    if (!op && !ops.empty()) {
      for (const Operation& candidate : ops) {
        if (candidate.kinds.size() != 1) continue;
        std::optional<nlohmann::json> arg =
            call.argument.empty() ? value : ArgumentFor(candidate.kinds[0], call.argument);
        if (!arg) continue;
        args = nlohmann::json::array({*arg});
        if ((op = ChooseOverload(ops, args))) break;
      }
    }
    if (!op) {
      log::Error(where + ": " + std::string(type) + " has no operation " + std::string(name) +
                 " for these arguments");
      continue;
    }
    op->call(args);
  }
}

}  // namespace kx
