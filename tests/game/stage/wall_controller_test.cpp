// The wall: the ramp while a side is held, the stop phase, the crossing of the middle, the
// HUD messages, and the wall's kinematic body really turning in the Box2D world.

#include "tests/game/stage/physics_stage_fixture.h"

namespace stagetest {
namespace {

using PS = kx::Input::PointerState;

constexpr float kDt = kx::Time::kFixedStep;
constexpr float kRamp = 0.4f * kDt;  // lerp_t per step with the default tuning

class WallTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    StartStage();
  }
  float Angle() { return wallBody()->rotation(); }
  /// Sets the pointer and runs the frame whose tick reads it. That frame's physics step
  /// still saw the flags of the frame before (steps run before ticks).
  void Touch(PS state, kx::Vec2 at) {
    input->SetPointer(state, at);
    Frame();
  }
};

TEST_F(WallTest, NewWallAnnouncesTheStageOnItsFirstTick) {
  sent.clear();
  stages->GameRetry();
  Frames(40);  // through the darkening to the new instance
  int instant = 0;
  for (const Message& m : sent) instant += m.Name == "InstantLevel";
  EXPECT_EQ(instant, 1);
}

TEST_F(WallTest, HoldingTheLeftHalfRampsUpACounterClockwiseTurn) {
  Touch(PS::Down, Left());
  EXPECT_TRUE(TakeHud().empty());
  float expectedLerp = 0, expectedAngle = 0;
  for (int step = 1; step <= 20; ++step) {
    Frame();
    expectedLerp += kRamp;
    expectedAngle += expectedLerp * 200 * kDt;
    ASSERT_NEAR(wall()->CurrentRotationSpeed(), expectedLerp, 1e-5) << step;
    ASSERT_NEAR(Angle(), expectedAngle, 1e-3) << step;
  }
  EXPECT_EQ(TakeHud(), std::vector<std::string>(20, "left big"));
  EXPECT_NEAR(wall()->transform().rotation(), Angle(), 1e-3);
}

TEST_F(WallTest, RampReachesTopSpeedInTwoAndAHalfSecondsAndTheStopTakesAQuarterOfThat) {
  Touch(PS::Down, Right());
  Frames(124);
  EXPECT_LT(wall()->CurrentRotationSpeed(), 0.999f);
  Frame();
  EXPECT_NEAR(wall()->CurrentRotationSpeed(), 1, 1e-5);
  float before = Angle();
  Frame();
  EXPECT_NEAR(Angle() - before, -200 * kDt, 1e-3);  // clockwise at 200°/s
  Touch(PS::Up, Right());
  int steps = 0;
  do {
    before = Angle();
    Frame();
    ++steps;
    EXPECT_EQ(wall()->CurrentRotationSpeed(), 0);  // drops at once on release
  } while (wall()->isStopping && steps < 100);
  EXPECT_EQ(steps, 32);                // 1 / (4 · 0.4 · 0.02) = 31.25 steps: 0.625 s
  EXPECT_NEAR(Angle(), before, 1e-4);  // the last stop step turns by nothing
}

// Steps run at 50 Hz; the wall is drawn between them, so at every refresh rate it is seen
// turning by the same amount each frame while its speed is steady.
TEST_F(WallTest, AtSixtyAndHundredTwentyAndHundredFortyFourHertzTheDrawnWallTurnsSteadily) {
  for (const int hz : {60, 120, 144}) {
    SCOPED_TRACE(hz);
    const float dt = 1.0f / static_cast<float>(hz);
    input->SetPointer(PS::Down, Left());
    for (int i = 0; i < 3 * hz; ++i) scene.RunFrame(dt);  // past the 2.5 s ramp
    ASSERT_NEAR(wall()->CurrentRotationSpeed(), 1, 1e-5);
    const kx::Transform& t = wall()->transform();
    float last = kx::DrawnPoseOf(t).rotation;
    for (int i = 0; i < hz; ++i) {
      scene.RunFrame(dt);
      const float drawn = kx::DrawnPoseOf(t).rotation;
      ASSERT_NEAR(drawn - last, 200 * dt, 0.01f) << "frame " << i;
      last = drawn;
    }
    input->SetPointer(PS::Up, Left());
    for (int i = 0; i < hz; ++i) scene.RunFrame(dt);  // through the stop phase
  }
}

// The wall is drawn ahead of its last step (its DontGoThroughThings says so); the ball, by
// default, is too, so that it is seen where it touches the turning wall.
TEST_F(WallTest, TheBallIsDrawnWithTheTurningWall) {
  input->SetPointer(PS::Down, Left());
  for (int i = 0; i < 180; ++i) scene.RunFrame(1.0f / 60);
  const kx::Transform& w = wall()->transform();
  const kx::Transform& b = ball()->transform();
  for (int i = 0; i < 60; ++i) {
    scene.RunFrame(1.0f / 60);
    const float turn = kx::DrawnPoseOf(w).rotation - w.rotation();
    const kx::Vec2 carried = kx::Rotate(b.position().xy(), turn);
    const kx::Vec2 off = kx::DrawnPoseOf(b).position.xy() - carried;
    ASSERT_LT(off.Length(), 0.05f) << "frame " << i;
  }
}

TEST_F(WallTest, ReleaseStartsAStopPhaseThatRunsOutInTheSameDirection) {
  Touch(PS::Down, Left());
  Frames(30);
  Touch(PS::Up, Left());
  TakeHud();
  const float stopFrom = wall()->CurrentRotationSpeed();
  float previous = Angle(), previousSpeed = 1e9f;
  float stop = stopFrom;
  for (int step = 1; wall()->isStopping || step == 1; ++step) {
    Frame();
    stop = std::max(0.0f, stop - 4 * kRamp);
    const float turned = Angle() - previous;
    EXPECT_NEAR(turned, stop * 200 * kDt, 1e-3) << step;
    EXPECT_GE(turned, 0);  // still counter-clockwise
    EXPECT_LE(turned, previousSpeed + 1e-6f);
    previousSpeed = turned;
    previous = Angle();
    ASSERT_LT(step, 50);
  }
  const auto hud = TakeHud();
  ASSERT_FALSE(hud.empty());
  EXPECT_EQ(hud, std::vector<std::string>(hud.size(), "small"));
  // At rest the release keeps being reported and the wall is moved by nothing.
  const float rest = Angle();
  Frames(5);
  EXPECT_EQ(TakeHud(), std::vector<std::string>(5, "small"));
  EXPECT_NEAR(Angle(), rest, 1e-5);
  EXPECT_TRUE(wall()->isTouchUp);
}

TEST_F(WallTest, CrossingTheMiddleStopsTheTurnAndBlocksTouchesUntilRelease) {
  Touch(PS::Down, Left());
  Frames(20);
  Touch(PS::Held, Right());
  TakeHud();
  Frame();
  EXPECT_EQ(TakeHud(), (std::vector<std::string>{"left big", "small"}));
  EXPECT_FALSE(wall()->canInput);
  EXPECT_TRUE(wall()->isStopping);
  EXPECT_FALSE(wall()->isClockwise);  // the stop phase runs out counter-clockwise
  float previous = Angle();
  Frames(10);
  EXPECT_GT(Angle(), previous);
  EXPECT_FALSE(wall()->isLeftTouch || wall()->isRightTouch);  // the held finger is ignored
  EXPECT_TRUE(TakeHud().empty());  // neither a side nor a release to report
  Touch(PS::Up, Right());
  EXPECT_TRUE(wall()->canInput);
  Touch(PS::Down, Right());
  EXPECT_TRUE(wall()->isRightTouch);
}

TEST_F(WallTest, PressingAgainDuringAStopPhaseAddsTheRestartedRampToTheStop) {
  Touch(PS::Down, Left());
  Frames(60);
  Touch(PS::Up, Left());
  Frames(3);
  ASSERT_TRUE(wall()->isStopping);
  Touch(PS::Down, Right());
  const float stop = wall()->_stop_lerp_t;
  const float before = Angle();
  Frame();
  // Both contributions in the newly held (clockwise) direction.
  const float stopNext = stop - 4 * kRamp;
  EXPECT_NEAR(Angle() - before, -(kRamp * 200 * kDt + stopNext * 200 * kDt), 1e-3);
  EXPECT_NEAR(wall()->CurrentRotationSpeed(), kRamp, 1e-6);
}

TEST_F(WallTest, CrossingDuringAStopPhaseTurnsWithBothSidesUntilItEnds) {
  Touch(PS::Down, Left());
  Frames(30);
  Touch(PS::Up, Left());
  Frame();
  Touch(PS::Down, Left());
  Touch(PS::Held, Right());  // both sides set while the stop phase runs
  Frame();
  EXPECT_TRUE(wall()->isLeftTouch && wall()->isRightTouch);
  EXPECT_NEAR(wall()->CurrentRotationSpeed(), 3 * kRamp, 1e-6);  // the ramp grew twice
  while (wall()->isStopping) Frame();
  Frame();  // the next step takes the crossing branch
  EXPECT_FALSE(wall()->canInput);
  EXPECT_FALSE(wall()->isLeftTouch || wall()->isRightTouch);
}

TEST_F(WallTest, TouchOutsideTheInputRectangleNeverTurnsAndCountsAsARelease) {
  touch->inputClipArea = {0, 300, 0, 0};
  touch->_inputArea = {1080, 1920};
  Touch(PS::Down, {270, 100});
  Frames(10);
  EXPECT_NEAR(Angle(), 0, 1e-6);
  EXPECT_FALSE(wall()->isLeftTouch);
  EXPECT_TRUE(wall()->isTouchUp);
}

TEST_F(WallTest, QuickTapEndsItsStopPhaseInOneStep) {
  input->PointerDown(Left());
  input->PointerUp(Left());
  Frame();
  EXPECT_FALSE(wall()->isLeftTouch);
  EXPECT_TRUE(wall()->isTouchUp);
  Frame();
  EXPECT_FALSE(wall()->isStopping);
  EXPECT_NEAR(Angle(), 0, 1e-6);
  EXPECT_EQ(TakeHud(), std::vector<std::string>{"small"});
}

TEST_F(WallTest, OutsidePlayTheFlagsFollowTheTouchButNothingTurns) {
  Touch(PS::Down, Left());
  Frames(20);
  stages->GamePause();
  TakeHud();
  const float paused = Angle();
  Touch(PS::Up, Left());
  Frames(10);
  EXPECT_NEAR(Angle(), paused, 1e-5);
  EXPECT_TRUE(TakeHud().empty());
  EXPECT_TRUE(wall()->isTouchUp);
  EXPECT_FALSE(wall()->isStopping);
  stages->GameResume();
  Frame();  // the release made during the pause starts the stop phase now
  EXPECT_EQ(TakeHud(), std::vector<std::string>{"small"});
  EXPECT_GT(Angle(), paused);
}

}  // namespace
}  // namespace stagetest
