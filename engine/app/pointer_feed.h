#pragma once
// Turns what the window's devices said in a frame into the input room's pointer and keys:
// the mouse or the touch is the pointer, and the left and right arrow keys hold the middle of
// the left or right screen half, for players at a keyboard.

#include "engine/app/window.h"

namespace kx {

class Input;

class PointerFeed {
 public:
  void Feed(const DeviceInput& in, Input& input);

 private:
  bool keyHeld_ = false;  // an arrow key holds the pointer down
  bool keyLeft_ = false;  // ... on the left half
  bool shift_ = false;
  Vec2 keyPoint_;
};

}  // namespace kx
