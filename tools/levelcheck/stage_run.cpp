#include "tools/levelcheck/stage_run.h"

#include "engine/input/input.h"
#include "game/core/game_session.h"
#include "game/core/msg_manager.h"
#include "game/stage/main_ball_controller.h"
#include "game/stage/stage_manager.h"

StageRun::StageRun(const std::filesystem::path& content, const std::filesystem::path& scratch,
                   int stage, float frameDt)
    : frameDt_(frameDt) {
  BootOptions options;
  options.contentDir = content;
  options.dataDir = scratch;
  options.headless = true;
  session_ = std::make_unique<GameSession>(std::move(options));
  // Every play starts from an empty save, so earlier plays change nothing.
  session_->store().DeleteAll();
  if (!session_->Boot()) return;
  MsgManager::observer = [this](const Message& m) {
    if (m.Name == "LevelDefeat") lost_ = true;
  };
  session_->StartStageDirectly(stage);
  ok_ = StageManager::Instance() && StageManager::Instance()->currentStage;
}

StageRun::~StageRun() { MsgManager::observer = nullptr; }

void StageRun::Step(Hold hold, int frames) {
  kx::Input& input = session_->input();
  const kx::Vec2 size = input.screenSize();
  const kx::Vec2 at{size.x * (hold == Hold::Left ? 0.25f : 0.75f), size.y * 0.5f};
  using Pointer = kx::Input::PointerState;
  for (int i = 0; i < frames; ++i) {
    if (hold != holding_) {
      // Crossing the middle blocks the turn until a release, so a change of side lifts the
      // finger for one frame and presses again on the next.
      if (holding_ != Hold::None) {
        input.SetPointer(Pointer::Up);
        holding_ = Hold::None;
      } else {
        input.SetPointer(Pointer::Down, at);
        holding_ = hold;
      }
    }
    session_->RunFrame(frameDt_);
    ++frames_;
    if (State().won) return;
  }
}

RunState StageRun::State() const {
  RunState s;
  s.frames = frames_;
  s.lost = lost_;
  StageManager* stages = StageManager::Instance();
  if (!stages) return s;
  s.won = stages->currentStageStatus == StageStatus::Victory;
  s.stars = stages->currentStageStar;
  s.playTime = frames_ * static_cast<double>(frameDt_);
  if (MainBallController* ball = MainBallController::Instance()) {
    s.ball = ball->transform().position().xy();
  }
  if (kx::GameObject* stage = stages->currentStage.get()) {
    // By class name: the checker needs only where the stars and the goal are.
    stage->ForEachInTree([&](kx::Component& c) {
      if (!c.isActiveAndEnabled()) return;
      if (c.TypeName() == "Element_Star") s.stars_left.push_back(c.transform().position().xy());
      if (c.TypeName() == "Element_VictoryButton") s.goal = c.transform().position().xy();
    });
  }
  return s;
}
