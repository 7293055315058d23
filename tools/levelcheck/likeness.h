#pragma once
// How alike two stages are, read from their templates: what elements they hold and where,
// their walls (as points along each bar) and where the ball, the stars and the goal sit. The
// frame itself is left out (most stages share one). A stage turned by a quarter or mirrored
// plays the same puzzle, so the best of the eight such poses counts.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/base/math.h"

struct StageItem {
  std::string kind;  // "Wall", "Path" (a mover's waypoint), "Ball" or the element's class
  kx::Vec2 at;       // in the wall's frame
};

/// The items of a stage template (the JSON under content/Prefab_Level).
std::vector<StageItem> ItemsOf(const nlohmann::json& stage);

/// 0 (nothing in common) to 1 (the same items in the same places): for each kind, how near
/// each item of one stage lies to an item of that kind in the other, averaged over the kinds
/// either stage has (walls count three times).
double Likeness(const std::vector<StageItem>& a, const std::vector<StageItem>& b);

/// Pairs at least this alike are near-copies, unless a docstring explains them.
constexpr double kTooAlike = 0.45;

/// The stages each stage's docstring in the chapter scripts (`dir`/chapter*.py) calls akin
/// ("Akin to stage 8: ..."): a pair named there is alike on purpose.
std::map<int, std::set<int>> AkinNotes(const std::filesystem::path& dir);
