#pragma once
// The life record every object and component owns. Whoever keeps it (a handle, a delayed
// sequence) can tell that its owner is gone from the moment the owner is destroyed (marked),
// even after its memory has been freed at the end of the frame.

#include <memory>

namespace kx {

struct Life {
  bool alive = true;
};

class Living {
 public:
  bool alive() const { return life_->alive; }
  const std::shared_ptr<Life>& life() const { return life_; }

 protected:
  Living() = default;
  Living(const Living&) = delete;
  Living& operator=(const Living&) = delete;
  ~Living() = default;

 private:
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

}  // namespace kx
