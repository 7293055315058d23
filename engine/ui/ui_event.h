#pragma once
// Events of the widgets. Code subscribes with an owner and is dropped once the owner is
// destroyed (a panel that forgets to unsubscribe is safe); templates wire handlers by name
// (`UICall`), the way a panel's buttons are authored.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kx {

template <class... A>
class UIEvent {
 public:
  void Subscribe(const Living& owner, std::function<void(A...)> fn) {
    subscribers_.push_back({owner.life(), std::move(fn)});
  }
  void Unsubscribe(const Living& owner) {
    std::erase_if(subscribers_, [&](const Sub& s) { return s.owner == owner.life(); });
  }
  /// Calls the live subscribers in subscription order; those added meanwhile hear the next.
  void Raise(A... args) {
    std::erase_if(subscribers_, [](const Sub& s) { return !s.owner->alive; });
    const std::vector<Sub> now = subscribers_;
    for (const Sub& s : now) {
      if (s.owner->alive) s.fn(args...);
    }
  }
  std::size_t size() const { return subscribers_.size(); }

 private:
  struct Sub {
    std::shared_ptr<const Life> owner;
    std::function<void(A...)> fn;
  };
  std::vector<Sub> subscribers_;
};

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
