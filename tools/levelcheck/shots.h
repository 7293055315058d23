#pragma once
// Contact sheets of a stage, for the people who design them: the stage turned to twelve
// angles (does it fit the portrait view at every angle, does it read well), and moments of
// its stored solution (what playing it looks like).

#include <filesystem>
#include <string>

#include "tools/levelcheck/replay.h"
#include "tools/levelcheck/search.h"

/// Writes `out`: the stage at 0°, 30°, … 330°, in two rows, and sets `reach` to how far
/// from the centre its pictures reach at the worst of those angles. False with `error` set.
bool ShotsOfAngles(const Paths& paths, int stage, const std::filesystem::path& out, float& reach,
                   std::string& error);

/// Writes `out`: twelve moments spread over the replay, the last one where the goal is struck.
bool ShotsOfReplay(const Paths& paths, const Replay& replay, const std::filesystem::path& out,
                   std::string& error);
