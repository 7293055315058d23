// The brightness filter and the global factor it mirrors.

#include "engine/render/brightness.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace kx {
namespace {

TEST(BrightnessFilter, SetsTheFactorOnItsFirstTickThenCopiesItEveryFrame) {
  Scene scene;
  Brightness global;
  scene.Provide(&global);
  auto& filter = scene.CreateObject("StageCamera").AddComponent<BrightnessFilter>();
  filter.brightness = 0.5f;
  EXPECT_EQ(global.factor, 1.0f);

  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(global.factor, 0.5f);
  global.factor = 0.2f;  // the camera effect darkening
  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(filter.brightness, 0.2f);
}

}  // namespace
}  // namespace kx
