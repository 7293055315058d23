#pragma once
// How often a player who turns at random wins a stage: plays of random holds (left, right or
// nothing, 0.25 to 1.5 s each) from the stage's load, until it is won, lost or the time is up.

#include <vector>

#include "tools/levelcheck/search.h"

struct Odds {
  int plays = 0;
  int won = 0;
  int wonWithStars[4] = {};  // wins by the stars they took
  long framesSimulated = 0;

  /// Counts the plays that came back (`done`).
  void Count(const std::vector<RunState>& results, const std::vector<bool>& done);
  /// Three-star wins in every hundred plays.
  double ThreeStarPercent() const { return plays ? 100.0 * wonWithStars[3] / plays : 0; }
};

/// `plays` random plays of `stage`, on `jobs` workers; the same stage and count always give
/// the same plays. False when the stage cannot be loaded.
bool PlayAtRandom(const Paths& paths, int stage, int plays, int jobs, double maxSeconds,
                  float frameDt, Odds& odds);
