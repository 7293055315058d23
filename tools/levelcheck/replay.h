#pragma once
// A stored solution: the input of every step and the outcome it gave.
//   { "stage": 3, "frameDt": 0.016666, "stepFrames": 15, "inputs": "NNLLLLRRN...",
//     "beam": 40, "outcome": { "won": true, "stars": 3, "frame": 812 } }

#include <filesystem>
#include <optional>
#include <string>

struct Replay {
  int stage = 0;
  float frameDt = 1.0f / 60.0f;
  int stepFrames = 15;
  std::string inputs;  // one of 'L', 'R', 'N' per step
  int beam = 40;       // the search's beam that found it: a search of the stage starts there
  bool won = false;
  int stars = 0;
  long frame = 0;  // the frame in which the goal was struck

  /// tools/levelcheck/solutions/Level_03.json
  static std::filesystem::path FileFor(const std::filesystem::path& folder, int stage);
  bool Save(const std::filesystem::path& file) const;
  /// Nullopt (with `error`) when the file is missing or malformed.
  static std::optional<Replay> Load(const std::filesystem::path& file, std::string& error);
};
