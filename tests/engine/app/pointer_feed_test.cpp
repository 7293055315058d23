// The window's devices as the game's pointer: arrow keys hold a screen half, a change of side
// lifts the finger for one frame, and the mouse still works as the pointer.

#include "engine/app/pointer_feed.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene.h"

namespace kx {
namespace {

class PointerFeedTest : public ::testing::Test {
 protected:
  PointerFeedTest() : input(scene.AddSystem<Input>()) {}

  /// Feeds one frame of devices and takes the frame's sample.
  void Frame(const DeviceInput& in) {
    feed.Feed(in, input);
    scene.RunFrame(1.0f / 60.0f);
  }

  Scene scene;
  Input& input;
  PointerFeed feed;
};

TEST_F(PointerFeedTest, ArrowKeysHoldTheMiddleOfAHalf) {
  DeviceInput left;
  left.leftKey = true;
  Frame(left);
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_EQ(input.pointerPosition(), (Vec2{270, 960}));
  Frame(left);
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerPressed());

  Frame(DeviceInput{});
  EXPECT_TRUE(input.pointerReleased());
  EXPECT_FALSE(input.pointerHeld());
}

TEST_F(PointerFeedTest, ChangingSidesLiftsTheFingerForOneFrame) {
  DeviceInput left, right;
  left.leftKey = true;
  right.rightKey = true;
  Frame(left);
  Frame(right);
  EXPECT_TRUE(input.pointerReleased());
  EXPECT_FALSE(input.pointerHeld());
  Frame(right);
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_EQ(input.pointerPosition(), (Vec2{810, 960}));
}

TEST_F(PointerFeedTest, MouseAndKeys) {
  DeviceInput press;
  press.pointerDown = press.pointerHeld = true;
  press.pointer = {100, 200};
  press.backDown = true;
  press.shift = true;
  Frame(press);
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_EQ(input.pointerPosition(), (Vec2{100, 200}));
  EXPECT_TRUE(input.GetKeyDown(Key::Back));
  EXPECT_TRUE(input.shift());

  DeviceInput release;
  release.pointerUp = true;
  release.pointer = {120, 200};
  Frame(release);
  EXPECT_TRUE(input.pointerReleased());
  EXPECT_FALSE(input.GetKeyDown(Key::Back));
  EXPECT_FALSE(input.shift());
}

}  // namespace
}  // namespace kx
