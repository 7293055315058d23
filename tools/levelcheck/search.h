#pragma once
// Searching for input that wins a stage with every star, and replaying stored input.

#include <filesystem>
#include <optional>
#include <string>

#include "tools/levelcheck/replay.h"
#include "tools/levelcheck/stage_run.h"

struct Paths {
  std::filesystem::path content;
  std::filesystem::path scratch;  // a data folder for the plays
};

struct SearchOptions {
  int beam = 40;        // candidates kept after every step
  int stepFrames = 15;  // frames per input step (0.25 s at 60 frames a second)
  float frameDt = 1.0f / 60.0f;
  double maxSeconds = 60;  // of game time
  int jobs = 8;            // worker processes
  bool verbose = false;    // a line per depth on stderr
  int wins = 1;            // winning inputs to collect ...
  int winDepths = 0;       // ... within this many steps after the first
};

struct Outcome {
  RunState state;
  long framesSimulated = 0;  // over every play the search or replay made
  bool leftFrame = false;    // after some step the ball was outside the frame
};

/// Plays `inputs` from the stage's load, in a game of its own, noting whether the ball left
/// the frame (`StageLayout::Encloses`) at the end of any step.
Outcome Play(const Paths& paths, int stage, const std::string& inputs, int stepFrames,
             float frameDt);

/// A beam search over steps of hold-left, hold-right and hold-nothing. The stage is loaded
/// once and `jobs` worker processes are forked from the load; every kept candidate is a
/// snapshot of the game's memory, and a worker extends it by putting the snapshot back and
/// playing one step of each hold, so every frame is simulated once. A candidate is scored by the
/// stars collected and the distance left to roll, through the stage's free space, to the nearest
/// star (or to the goal once all are collected); of candidates that end in nearly the same place
/// only the best is kept, and the best `beam` are extended. Up to `wins` winning inputs, the
/// first found first, within `winDepths` steps of the first; none when no input within
/// `maxSeconds` wins with three stars.
std::vector<Replay> Search(const Paths& paths, int stage, const SearchOptions& options,
                           long& framesSimulated);
