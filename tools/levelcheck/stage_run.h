#pragma once
// One play of one stage from its load: a fresh game on a scratch data folder, the stage
// started directly, the player's input given one step at a time. The same inputs always give
// the same frames.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "tools/levelcheck/stage_map.h"

class GameSession;

/// What the player does during one step: hold the left half, the right half, or nothing.
enum class Hold : char { Left = 'L', Right = 'R', None = 'N' };

/// Where a play stands. Plain data: a search's plays send it back through a pipe.
struct RunState {
  bool won = false;             // the goal was struck
  bool lost = false;            // the ball left the playing field at least once
  int stars = 0;                // stars of the current attempt
  long frames = 0;              // frames simulated since the stage was loaded
  double playTime = 0;          // game seconds since the stage was loaded
  kx::Vec2 ball;                // where the ball is, in the world
  kx::Vec2 ballLocal;           // ... and in the wall's own frame
  kx::Vec2 velocity;            // the ball's, in the world
  float wallAngle = 0;          // degrees
  std::uint32_t starsLeft = 0;  // bit i: star i of the stage (load order) is still there
};

class StageRun {
 public:
  StageRun(const std::filesystem::path& content, const std::filesystem::path& scratch, int stage,
           float frameDt);
  ~StageRun();

  /// Runs `frames` frames holding `hold`; stops early once the stage is won or lost.
  void Step(Hold hold, int frames);
  RunState State() const;
  bool ok() const { return ok_; }

  /// The stage as it stands now, in the wall's frame: its solid shapes, stars, goal and
  /// portals (the names of the stars in load order).
  StageLayout Layout() const;
  const std::vector<std::string>& starNames() const { return starNames_; }

  /// How far from the world origin the stage's pictures reach, at the angle they stand at
  /// now: the frame turns about the origin, so at every angle it must stay inside the
  /// portrait view's width.
  float Reach() const;

  /// Turns the wall (and the ball with it) to `degrees` at once, without simulating: for
  /// pictures of the stage at any angle.
  void PoseForPicture(float degrees);
  GameSession& session() { return *session_; }

 private:
  std::unique_ptr<GameSession> session_;
  float frameDt_;
  Hold holding_ = Hold::None;
  bool ok_ = false;
  bool lost_ = false;
  long frames_ = 0;
  std::vector<std::string> starNames_;
  kx::Vec2 ballAtLoad_;
  bool posed_ = false;
};
