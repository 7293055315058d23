#pragma once
// `verify`: every stored solution still wins its stage with three stars at the same frame,
// and every stage passes the content gates:
//   - it fits the portrait view at every angle, and its solution stays inside the frame;
//   - no plain play (nothing, one side, sides in turn every 0.5, 1 or 2 s) gives three stars;
//   - the solution with one change of side moved by ±3, 6 or 10 frames still wins with three
//     stars in at least 30 % of the plays (a player's timing is not a replay's);
//   - random play gives three stars in less than 20 % of its plays;
//   - no other stage is a near-copy of it (`Likeness`), unless a docstring calls them akin.

#include <filesystem>
#include <vector>

#include "tools/levelcheck/search.h"

struct VerifyOptions {
  std::filesystem::path solutions;
  std::filesystem::path scripts;  // the chapter scripts, for their docstrings
  int jobs = 8;
  int randomPlays = 200;
  double maxSeconds = 60;
  float frameDt = 1.0f / 60.0f;
};

/// Prints a line or two per stage of `stages`, comparing each with every stage of `all` for
/// near-copies; returns how many of `stages` fail.
int Verify(const Paths& paths, const std::vector<int>& stages, const std::vector<int>& all,
           const VerifyOptions& options);
