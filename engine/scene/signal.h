#pragma once
// A multicast event: the stage's status changes, a widget's click or new value. Subscribers
// are called in subscription order; one whose owner has been destroyed, even during the same
// raise, is dropped and never called again, so a panel that forgets to unsubscribe is safe.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/life.h"

namespace kx {

template <class... A>
class Signal {
 public:
  /// Calls `fn` on every raise for as long as `owner` is alive. Subscriptions of destroyed
  /// owners go here too, not only at a raise: a signal seldom raised (the pause) hears from
  /// every stage element of every stage played and would otherwise keep them all.
  void Subscribe(const Living& owner, std::function<void(A...)> fn) {
    DropDead();
    subscribers_.push_back({owner.life(), std::move(fn)});
  }
  /// Removes every subscription of `owner`.
  void Unsubscribe(const Living& owner) {
    std::erase_if(subscribers_, [&](const Sub& s) { return s.owner == owner.life(); });
  }
  /// Calls the subscribers of live owners, in subscription order. A subscriber may subscribe
  /// others while we raise; they hear the next raise.
  void Raise(A... args) {
    DropDead();
    const std::vector<Sub> now = subscribers_;
    for (const Sub& s : now) {
      if (s.owner->alive) s.fn(args...);
    }
  }
  std::size_t size() const { return subscribers_.size(); }

 private:
  void DropDead() {
    std::erase_if(subscribers_, [](const Sub& s) { return !s.owner->alive; });
  }

  struct Sub {
    std::shared_ptr<const Life> owner;
    std::function<void(A...)> fn;
  };
  std::vector<Sub> subscribers_;
};

}  // namespace kx
