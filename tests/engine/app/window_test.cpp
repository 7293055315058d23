// The window's touch: one pointer, the first finger down, until it lifts; other fingers are
// ignored meanwhile. A real window on SDL's dummy video driver, fed SDL's own finger events.

#include "engine/app/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kx {
namespace {

class WindowTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error, warning;
    ASSERT_TRUE(window.StartVideo(error)) << error;
    ASSERT_TRUE(window.Open(540, 960, error, warning)) << error;
  }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

  /// One finger event, `x` and `y` as fractions of the window.
  static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }

  GameWindow window;
};

TEST_F(WindowTouchTest, TheFirstFingerIsThePointerUntilItLifts) {
  Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
  DeviceInput in = window.Poll();
  EXPECT_TRUE(in.pointerDown);
  EXPECT_TRUE(in.pointerHeld);
  EXPECT_EQ(in.pointer, (Vec2{270, 960}));

  // A second finger on the other half changes nothing, lifted or not.
  Finger(SDL_FINGERDOWN, 2, 0.75f, 0.25f);
  Finger(SDL_FINGERMOTION, 2, 0.8f, 0.25f);
  Finger(SDL_FINGERUP, 2, 0.8f, 0.25f);
  in = window.Poll();
  EXPECT_FALSE(in.pointerDown);
  EXPECT_FALSE(in.pointerUp);
  EXPECT_TRUE(in.pointerHeld);
  EXPECT_EQ(in.pointer, (Vec2{270, 960}));

  Finger(SDL_FINGERMOTION, 1, 0.3f, 0.5f);
  Finger(SDL_FINGERUP, 1, 0.3f, 0.5f);
  in = window.Poll();
  EXPECT_TRUE(in.pointerUp);
  EXPECT_FALSE(in.pointerHeld);
  EXPECT_EQ(in.pointer.x, 324);

  // With the first lifted, the next finger down is the pointer.
  Finger(SDL_FINGERDOWN, 3, 0.75f, 0.5f);
  in = window.Poll();
  EXPECT_TRUE(in.pointerDown);
  EXPECT_EQ(in.pointer, (Vec2{810, 960}));
}

}  // namespace
}  // namespace kx
