#pragma once
// Handles between objects: a handle keeps its target's life record, not the target, so it
// reads as none from the moment the target is destroyed.

#include <memory>

#include "engine/base/life.h"

namespace kx {

/// A reference to an object or a component that reads as none once the target is destroyed.
template <class T>
class Handle {
 public:
  using element_type = T;

  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Handle(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const Life> life_;
};

}  // namespace kx
