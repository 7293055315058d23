#pragma once
// Searching for input that wins a stage with every star, and replaying stored input.

#include <filesystem>
#include <optional>

#include "tools/levelcheck/replay.h"
#include "tools/levelcheck/stage_run.h"

struct Paths {
  std::filesystem::path content;
  std::filesystem::path scratch;  // a data folder for the plays
};

struct SearchOptions {
  int beam = 12;        // candidates kept after every step
  int stepFrames = 15;  // frames per input step (0.25 s at 60 frames a second)
  float frameDt = 1.0f / 60.0f;
  double maxSeconds = 45;  // of game time
};

struct Outcome {
  RunState state;
  long framesSimulated = 0;  // over every play the search or replay made
};

/// Plays `inputs` from the stage's load.
Outcome Play(const Paths& paths, int stage, const std::string& inputs, int stepFrames,
             float frameDt);

/// A beam search over steps of hold-left, hold-right and hold-nothing: every candidate is
/// played from the stage's load, scored by stars collected and nearness to the next star
/// (or the goal once all are collected), and the best `beam` are extended. Nullopt when no
/// input within `maxSeconds` wins with three stars.
std::optional<Replay> Search(const Paths& paths, int stage, const SearchOptions& options,
                             long& framesSimulated);
