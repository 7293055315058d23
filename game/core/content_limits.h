#pragma once
// How much the content holds. The player's data is sized and bounded by it, but the counts
// belong to the rooms above (the stage list, the skin catalogue, the chapters' length): the
// game's wiring answers for them, and the player's data asks through this scene service.

struct ContentLimits {
  int maxLevel = 0;
  int maxTrailing = 0;
  int maxBallSkin = 0;
  int maxButtonSkin = 0;
  int themes = 0;
};

class ContentLimitsSource {
 public:
  virtual ~ContentLimitsSource() = default;
  /// Read once, when the player's data loads.
  virtual ContentLimits Limits() const = 0;
  /// The stages of one chapter, read at each use.
  virtual int LevelsPerUnit() const = 0;
};
