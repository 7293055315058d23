#include "engine/app/pointer_feed.h"

#include "engine/input/input.h"

namespace kx {

void PointerFeed::Feed(const DeviceInput& in, Input& input) {
  const Vec2 size = input.screenSize();
  const bool mouse = in.pointerHeld || in.pointerDown || in.pointerUp;
  const bool keyHeld = !mouse && (in.leftKey || in.rightKey);
  const Vec2 keyPoint{size.x * (in.leftKey ? 0.25f : 0.75f), size.y * 0.5f};

  if (keyHeld_ && (!keyHeld || in.leftKey != keyLeft_)) {
    // Crossing the middle while held would block the turn, so a change of side lifts the
    // finger for a frame and presses again on the next.
    input.PointerUp(keyPoint_);
    keyHeld_ = false;
  } else if (keyHeld && !keyHeld_) {
    input.PointerDown(keyPoint);
    keyHeld_ = true;
    keyLeft_ = in.leftKey;
    keyPoint_ = keyPoint;
  } else if (keyHeld) {
    input.PointerMove(keyPoint);
  }

  if (in.pointerDown) input.PointerDown(in.pointer);
  if (in.pointerHeld) input.PointerMove(in.pointer);
  if (in.pointerUp) input.PointerUp(in.pointer);

  if (in.wheel != 0) input.Wheel(in.wheel);
  if (in.backDown) {
    input.KeyDown(Key::Back);
    input.KeyUp(Key::Back);
  }
  if (in.shift != shift_) {
    in.shift ? input.KeyDown(Key::LeftShift) : input.KeyUp(Key::LeftShift);
    shift_ = in.shift;
  }
}

}  // namespace kx
