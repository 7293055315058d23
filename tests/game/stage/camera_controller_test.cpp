// The screen darkening: the factor falls by 2 × step / time per physics step to the minimum,
// the callback runs once there, and the factor climbs back to exactly 1.

#include "game/stage/camera_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/brightness.h"
#include "engine/scene/scene.h"
#include "game/boot/register_components.h"

namespace {

class Darkening : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    kx::Scene::SetCurrent(&scene);
    scene.Provide(&brightness);
    camera = &scene.CreateObject("Main Camera").AddComponent<CameraController>();
    Step();  // first ticks
  }
  void TearDown() override { kx::Scene::SetCurrent(nullptr); }

  /// One frame of exactly one physics step.
  void Step() { scene.RunFrame(kx::Time::kFixedStep); }
  /// Steps until the effect is over (80 at most); the factor after each step.
  std::vector<float> Run() {
    std::vector<float> factors;
    for (int i = 0; i < 80 && camera->IsOn; ++i) {
      Step();
      factors.push_back(brightness.factor);
    }
    return factors;
  }

  kx::Scene scene;
  kx::Brightness brightness;
  CameraController* camera = nullptr;
  std::vector<int> calls;
};

struct RunCase {
  float time;
  float min;
  int darkestStep;
  int brightStep;
};

class DarkeningRun : public Darkening, public ::testing::WithParamInterface<RunCase> {};

TEST_P(DarkeningRun, ReachesTheMinimumRunsTheCallbackOnceAndReturnsToOne) {
  const RunCase& c = GetParam();
  int step = 0;
  camera->PlayCameraBrightness(c.time, c.min, [&] { calls.push_back(step); });
  EXPECT_FLOAT_EQ(camera->del, 2 * kx::Time::kFixedStep / c.time);
  std::vector<float> factors;
  for (step = 1; step <= 80 && camera->IsOn; ++step) {
    Step();
    factors.push_back(brightness.factor);
  }
  EXPECT_EQ(calls, std::vector<int>{c.darkestStep});
  ASSERT_EQ(static_cast<int>(factors.size()), c.brightStep);
  EXPECT_NEAR(factors[static_cast<std::size_t>(c.darkestStep - 1)], c.min, 1e-4);
  for (std::size_t i = 1; i < factors.size(); ++i) {
    const float change = std::abs(factors[i] - factors[i - 1]);
    EXPECT_LE(change, camera->del + 1e-5) << "step " << i + 1;
  }
  EXPECT_EQ(factors.back(), 1.0f);
  EXPECT_FALSE(camera->IsOn);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(brightness.factor, 1.0f);
  EXPECT_EQ(calls.size(), 1u);
}

// 0.8 s is the game's one use: 2.5 a second, 0.32 s down and 0.32 s back.
INSTANTIATE_TEST_SUITE_P(Lengths, DarkeningRun,
                         ::testing::Values(RunCase{0.8f, 0.2f, 16, 32}, RunCase{0.4f, 0.2f, 8, 16},
                                           RunCase{0.8f, 0.5f, 10, 20}));

TEST_F(Darkening, ARestartDarkensFromTheCurrentFactorAndDropsTheOldCallback) {
  camera->PlayCameraBrightness(0.8f, 0.2f, [&] { calls.push_back(1); });
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_NEAR(brightness.factor, 0.5f, 1e-4);
  camera->PlayCameraBrightness(0.8f, 0.2f, [&] { calls.push_back(2); });
  const std::vector<float> factors = Run();
  EXPECT_EQ(calls, std::vector<int>{2});
  ASSERT_GE(factors.size(), 6u);
  EXPECT_NEAR(factors[5], 0.2f, 1e-4);  // six more steps from 0.5
  EXPECT_EQ(factors.size(), 6u + 16u);
  EXPECT_EQ(brightness.factor, 1.0f);
}

TEST_F(Darkening, ARestartWhileBrighteningDarkensAgain) {
  camera->PlayCameraBrightness(0.8f, 0.2f, [&] { calls.push_back(1); });
  for (int i = 0; i < 20; ++i) Step();  // darkest at 16, then four steps back up
  EXPECT_NEAR(brightness.factor, 0.4f, 1e-4);
  camera->PlayCameraBrightness(0.8f, 0.2f, [&] { calls.push_back(2); });
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_NEAR(brightness.factor, 0.2f, 1e-4);
}

TEST_F(Darkening, NothingChangesWhileIdle) {
  brightness.factor = 0.7f;
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(brightness.factor, 0.7f);
  EXPECT_FALSE(camera->IsOn);
}

}  // namespace
