#pragma once
// A multicast event without arguments. Subscribers are called in subscription order; one
// whose owner has been destroyed is dropped and never called again.

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/handle.h"

namespace kx {

class Signal {
 public:
  /// Calls `fn` on every raise for as long as `owner` is alive.
  void Subscribe(const Living& owner, std::function<void()> fn) {
    subscribers_.push_back({owner.life(), std::move(fn)});
  }
  /// Removes every subscription of `owner`.
  void Unsubscribe(const Living& owner) {
    std::erase_if(subscribers_, [&](const Sub& s) { return s.owner == owner.life(); });
  }
  /// Calls the subscribers of live owners, in subscription order.
  void Raise() {
    std::erase_if(subscribers_, [](const Sub& s) { return !s.owner->alive; });
    // A subscriber may subscribe others while we raise; they hear the next raise.
    const std::vector<Sub> now = subscribers_;
    for (const Sub& s : now) {
      if (s.owner->alive) s.fn();
    }
  }
  std::size_t size() const { return subscribers_.size(); }

 private:
  struct Sub {
    std::shared_ptr<const Life> owner;
    std::function<void()> fn;
  };
  std::vector<Sub> subscribers_;
};

}  // namespace kx
