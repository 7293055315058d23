// How a stage is dressed for its chapter and framed by the camera, on the real content: the
// bars take the chapter's colour in the player's theme (keeping their own opacity), nothing
// else is recoloured, a wash lies behind the stage, and the camera fits the turning frame
// into the screen's width until the player leaves the stage.

#include "game/stage/stage_look.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "game/boot/game_session.h"
#include "game/stage/main_wall_controller.h"
#include "game/stage/stage_manager.h"
#include "tests/game/support/test_game.h"

namespace {

struct FramingCase {
  kx::Vec2 screen;
  float radius;
  float size;
};

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, FitsTheTurningFrameIntoTheNarrowerSide) {
  const FramingCase& c = GetParam();
  EXPECT_NEAR(FramingSize(c.radius, 0.04f, c.screen), c.size, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Framing,
    ::testing::Values(FramingCase{{1080, 1920}, 5.0f, 5.0f * 1.04f * 1920 / 1080},  // portrait
                      FramingCase{{1920, 1080}, 5.0f, 5.2f},   // landscape: the height decides
                      FramingCase{{800, 800}, 4.0f, 4.16f}));  // square

TEST(StageLook, DressesTheStageForItsChapterAndFramesItUntilThePlayerLeaves) {
  gametest::TempDir dir;
  gametest::TestGame game(dir.path(), 1, KX_CONTENT_DIR);
  game.Boot();
  kx::Camera* camera = game.scene().FindObjectOfType<kx::Camera>();
  ASSERT_NE(camera, nullptr);
  const float authored = camera->orthographicSize();  // before a first launch's first stage
  game.Frames(1);
  StageLookConfig config;
  ASSERT_TRUE(game.scene().Get<kx::Resources>()->LoadConfig("Config/StageLookConfig", config));
  ASSERT_EQ(config.chapters.size(), 10u);

  game.session().StartStageDirectly(22);  // chapter 3, with an open floor marked as a way out
  game.Frames(1);
  StageManager& stages = game.stages();
  kx::GameObject* stage = stages.currentStage.get();
  ASSERT_NE(stage, nullptr);
  const kx::Color bar = config.chapters[2].bars[0];
  const int wallLayer = game.scene().Get<kx::PhysicsWorld>()->layers().NameToLayer("Wall");
  int bars = 0, seeThrough = 0;
  for (kx::SpriteRenderer* sprite : stage->GetComponentsInChildren<kx::SpriteRenderer>(true)) {
    const kx::Color c = sprite->color;
    if (sprite->gameObject().layer() != wallLayer) {
      EXPECT_FALSE(c.r == bar.r && c.g == bar.g && c.b == bar.b) << sprite->gameObject().name();
      continue;
    }
    ++bars;
    EXPECT_FLOAT_EQ(c.r, bar.r) << sprite->gameObject().name();
    EXPECT_FLOAT_EQ(c.b, bar.b) << sprite->gameObject().name();
    if (c.a < 1) ++seeThrough;
  }
  EXPECT_GT(bars, 4);
  EXPECT_GE(seeThrough, 1);  // the way-out arrows stay faint
  kx::GameObject* backdrop = game.scene().Find("Level_22/Backdrop");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->GetComponent<kx::SpriteRenderer>()->color, config.chapters[2].backdrop[0]);

  const kx::Vec2 screen = game.scene().Get<kx::Input>()->screenSize();
  const float radius = StageRadius(MainWallController::Instance()->gameObject());
  EXPECT_GT(radius, 4.0f);
  EXPECT_LT(radius, 5.4f);
  // The frame's circle spans the screen's width with the margin to spare.
  EXPECT_NEAR(camera->orthographicSize() * screen.x / screen.y, radius * (1 + config.margin),
              1e-3f);

  stages.GameExit();
  game.Frames(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), authored);
}

}  // namespace
