#pragma once
// One play of one stage from its load: a fresh game on a scratch data folder, the stage
// started directly, the player's input given one step at a time. The same inputs always give
// the same frames.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"

class GameSession;

/// What the player does during one step: hold the left half, the right half, or nothing.
enum class Hold : char { Left = 'L', Right = 'R', None = 'N' };

struct RunState {
  bool won = false;                  // the goal was struck
  bool lost = false;                 // the ball left the playing field at least once
  int stars = 0;                     // stars of the current attempt
  long frames = 0;                   // frames simulated since the stage was loaded
  double playTime = 0;               // game seconds since the stage was loaded
  kx::Vec2 ball;                     // where the ball is
  std::vector<kx::Vec2> stars_left;  // stars not collected yet
  kx::Vec2 goal;
};

class StageRun {
 public:
  StageRun(const std::filesystem::path& content, const std::filesystem::path& scratch, int stage,
           float frameDt);
  ~StageRun();

  /// Runs `frames` frames holding `hold`; stops early once the stage is won.
  void Step(Hold hold, int frames);
  RunState State() const;
  bool ok() const { return ok_; }

 private:
  std::unique_ptr<GameSession> session_;
  float frameDt_;
  Hold holding_ = Hold::None;
  bool ok_ = false;
  bool lost_ = false;
  long frames_ = 0;
};
