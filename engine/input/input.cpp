#include "engine/input/input.h"

#include "engine/base/log.h"

namespace kx {

void Input::PointerDown(Vec2 screen) {
  feed_.position = screen;
  feed_.pointer.pressed = true;
  feed_.pointer.held = true;
}

void Input::PointerMove(Vec2 screen) { feed_.position = screen; }

void Input::PointerUp(Vec2 screen) {
  feed_.position = screen;
  feed_.pointer.released = true;
  feed_.pointer.held = false;
}

void Input::SetPointerAt(PointerState state, std::optional<Vec2> screen) {
  const Vec2 at = screen.value_or(feed_.position);
  switch (state) {
    case PointerState::Down:
      PointerDown(at);
      break;
    case PointerState::Held:
      feed_.position = at;
      feed_.pointer.held = true;
      break;
    case PointerState::Up:
      PointerUp(at);
      break;
    case PointerState::None:
      feed_.position = at;
      feed_.pointer.held = false;
      break;
  }
}

void Input::KeyDown(Key key) {
  Button& k = feed_.keys[Index(key)];
  k.pressed = true;
  k.held = true;
}

void Input::KeyUp(Key key) {
  Button& k = feed_.keys[Index(key)];
  k.released = true;
  k.held = false;
}

void Input::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::Error("screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " ignored: both sides must be positive");
    return;
  }
  width_ = width;
  height_ = height;
}

void Input::BeginFrame(float /*dt*/) {
  frame_ = feed_;
  // Edges belong to one frame; what is held stays held.
  feed_.pointer.pressed = feed_.pointer.released = false;
  feed_.wheel = 0;
  for (Button& k : feed_.keys) k.pressed = k.released = false;
}

}  // namespace kx
