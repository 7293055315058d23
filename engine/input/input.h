#pragma once
// The input room: one pointer (the mouse, or the one touch), the back key and the Shift keys,
// and the screen size. The platform (SDL events, automation commands) feeds it between frames;
// at the start of every frame it takes a sample, and game code reads only that sample, so
// every reader in a frame sees the same thing. Screen positions are pixels, origin at the
// bottom-left corner, y up.

#include <optional>

#include "engine/base/math.h"
#include "engine/scene/scene.h"

namespace kx {

enum class Key { Back = 0, LeftShift = 1, RightShift = 2 };

class Input : public SceneSystem {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  static constexpr int kKeyCount = 3;

  // --- Feeding (platform side) ---------------------------------------------------------
  /// Device events in screen pixels; the game reads them from the next frame's sample on.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  /// Automation's pointer: the state holds until the next call; Down and Up last one frame
  /// and then read as Held and None. Without a position the last one is kept.
  enum class PointerState { None, Down, Held, Up };
  void SetPointer(PointerState state, Vec2 screen) { SetPointerAt(state, screen); }
  void SetPointer(PointerState state) { SetPointerAt(state, std::nullopt); }
  void SetPointerAt(PointerState state, std::optional<Vec2> screen);
  void KeyDown(Key key);
  void KeyUp(Key key);
  /// Mouse-wheel notches, positive away from the user (scrolls the view up).
  void Wheel(float notches) { feed_.wheel += notches; }
  /// The screen in pixels; a side that is not positive is logged and the size kept.
  void SetScreenSize(int width, int height);

  // --- Reading (game side): the sample of the current frame -----------------------------
  /// Went down in this frame (a press and a release in one frame read as pressed and released).
  bool pointerPressed() const { return frame_.pointer.pressed; }
  /// Is down now (true in the frame of the press too).
  bool pointerHeld() const { return frame_.pointer.held; }
  /// Went up in this frame.
  bool pointerReleased() const { return frame_.pointer.released; }
  /// Mouse-wheel notches turned since the previous frame.
  float wheelDelta() const { return frame_.wheel; }
  /// The pointer's last known screen position.
  Vec2 pointerPosition() const { return frame_.position; }
  /// The key is held / went down / went up in this frame.
  bool GetKey(Key key) const { return frame_.keys[Index(key)].held; }
  bool GetKeyDown(Key key) const { return frame_.keys[Index(key)].pressed; }
  bool GetKeyUp(Key key) const { return frame_.keys[Index(key)].released; }
  /// Either Shift key is held.
  bool shift() const { return GetKey(Key::LeftShift) || GetKey(Key::RightShift); }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  Vec2 screenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  /// The game plays with one pointer; the flag is kept for the platform layer.
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

  /// Takes the frame's sample.
  void BeginFrame(float dt) override;

 private:
  struct Button {
    bool pressed = false;
    bool held = false;
    bool released = false;
  };
  struct Sample {
    Button pointer;
    Vec2 position;
    Button keys[kKeyCount];
    float wheel = 0;
  };
  static int Index(Key key) { return static_cast<int>(key); }

  Sample feed_;   // what the platform reported since the last sample
  Sample frame_;  // what this frame reads
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  bool multiTouch_ = false;
};

}  // namespace kx
