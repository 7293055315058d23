// The element base: every element body frozen on pause and on a pre-start build, and given
// back its motion, without any constraint, on resume.

#include "game/stage/elements/stage_element.h"

#include <vector>

#include "engine/resources/template.h"
#include "game/stage/elements/element_fall_chunks.h"
#include "tests/game/elements/element_stage.h"

namespace elementtest {
namespace {

using kx::Constraints2D;

// Stage 2's element bodies: a rising balloon, a falling platform and a floating one whose
// template freezes its rotation and gives it a sideways velocity.
const std::vector<std::string> kFreeElements = {"Wall/Balloon", "Wall/FallChunk",
                                                "Wall/FloatChunk"};

TEST_F(ElementStage, PauseFreezesEveryElementBodyAndResumeGivesBackItsVelocityWithoutConstraints) {
  Play(2);
  Steps(1);
  EXPECT_EQ(Body("Wall/FloatChunk").constraints(), Constraints2D::FreezeRotation);
  Seconds(0.3);
  std::vector<kx::Vec2> velocity, position;
  for (const std::string& path : kFreeElements) {
    velocity.push_back(Body(path).velocity());
    EXPECT_GT(velocity.back().Length(), 0.4f) << path;
  }
  stages().GamePause();
  for (const std::string& path : kFreeElements) {
    EXPECT_EQ(Body(path).constraints(), Constraints2D::FreezeAll) << path;
  }
  Steps(1);
  for (const std::string& path : kFreeElements) position.push_back(Position(path));
  Seconds(0.5);
  for (std::size_t i = 0; i < kFreeElements.size(); ++i) {
    const std::string& path = kFreeElements[i];
    EXPECT_LT(Distance(Position(path), position[i]), 1e-5f) << path;
    EXPECT_EQ(Get<StageElement>(path).pauseVelocity, velocity[i]) << path;
    EXPECT_EQ(Get<StageElement>(path).currentStageStatus, StageStatus::Pause);
  }
  stages().GameResume();
  for (std::size_t i = 0; i < kFreeElements.size(); ++i) {
    const std::string& path = kFreeElements[i];
    // The authored frozen rotation goes too.
    EXPECT_EQ(Body(path).constraints(), Constraints2D::None) << path;
    EXPECT_EQ(Body(path).velocity(), velocity[i]) << path;
    EXPECT_EQ(Get<StageElement>(path).currentStageStatus, StageStatus::Playing);
  }
  Steps(2);
  for (std::size_t i = 0; i < kFreeElements.size(); ++i) {
    EXPECT_GT(Distance(Position(kFreeElements[i]), position[i]), 1e-3f) << kFreeElements[i];
  }
}

TEST_F(ElementStage, ElementsBuiltWhilePausedOrBeforeTheStartFreezeThemselves) {
  for (StageStatus status : {StageStatus::Pause, StageStatus::PreStart}) {
    TearDown();
    Launch();
    stages().ChangeStageStatus(status);
    // As the stage previews are built: a clone of the template, not the played stage.
    kx::GameObject* preview = kx::Instantiate(game->scene(), *stages().GetLevel(2));
    ASSERT_NE(preview, nullptr);
    for (const std::string& path : kFreeElements) {
      auto* body = preview->transform().Find(path)->gameObject().GetComponent<kx::Rigidbody2D>();
      EXPECT_EQ(body->constraints(), Constraints2D::FreezeAll)
          << path << " status " << static_cast<int>(status);
    }
    const kx::Vec3 at = preview->transform().Find("Wall/FallChunk")->position();
    Seconds(0.5);
    EXPECT_EQ(preview->transform().Find("Wall/FallChunk")->position(), at);
  }
}

TEST_F(ElementStage, KinematicElementsKeepNoVelocityOfTheirOwnAcrossAPause) {
  Play(5);  // the mover drives its kinematic body through its transform
  Seconds(1.0);
  stages().GamePause();
  Seconds(0.2);
  const kx::Vec2 at = Position("Wall/MoveChunk");
  stages().GameResume();
  stages().ChangeStageStatus(StageStatus::Victory);  // its own motion stops with play
  Seconds(0.5);
  EXPECT_LT(Distance(Position("Wall/MoveChunk"), at), 1e-5f);
  EXPECT_EQ(Body("Wall/MoveChunk").constraints(), Constraints2D::None);
}

TEST_F(ElementStage, ARetriedStageLeavesNoElementListeningToTheStageEvents) {
  Play(2);
  const std::size_t listeners = stages().OnStagePause.size();
  stages().GameRetry();
  Seconds(0.5);  // the darkening's darkest point rebuilds the stage
  ASSERT_NE(stages().currentStage.get(), nullptr);
  stages().GamePause();  // drops the old stage's subscriptions while it raises
  EXPECT_EQ(stages().OnStagePause.size(), listeners);
  stages().GameResume();
  EXPECT_EQ(Body("Wall/Balloon").constraints(), Constraints2D::None);
}

}  // namespace
}  // namespace elementtest
