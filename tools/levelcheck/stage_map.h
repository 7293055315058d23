#pragma once
// A map of a stage in the wall's own frame, for guiding the search: where the ball fits
// between the wall's solid shapes, and how far it has to roll from any such place to a star
// or to the goal. Straight-line distance leads the search into dead ends behind walls; the
// distance through the free space does not. Moving platforms, springs and the like are left
// out (they move or get out of the way), and portals count as free passages from entry to exit.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/math.h"

/// A solid shape of the wall in its own frame: a convex polygon, or a circle when `points` is
/// empty.
struct MapShape {
  std::vector<kx::Vec2> points;
  kx::Vec2 center;
  float radius = 0;
};

struct MapTarget {
  std::string name;          // the star's object name, or "Goal"
  std::vector<MapShape> at;  // the ball reaches it when it touches one of these
  float reach = 0;           // ... or comes within this distance of it
};

struct MapPortal {
  kx::Vec2 entry, exit;
  float entryRadius = 0.4f;
};

struct StageLayout {
  std::vector<MapShape> solid;
  std::vector<MapTarget> targets;
  std::vector<MapPortal> portals;
  float ballRadius = 0.25f;

  /// The box around the solid shapes (and the origin): min and max corners.
  std::pair<kx::Vec2, kx::Vec2> Bounds() const;
  /// Whether `local` lies inside that box less the frame's depth. A ball beyond has gone out
  /// into an open side of the frame; the game calls it lost only once it is far away, and it
  /// could come back in as the frame turns round it, which no player would count on.
  bool Encloses(kx::Vec2 local) const;
};

class StageMap {
 public:
  static constexpr float kCell = 0.05f;
  static constexpr float kFar = 1e6f;

  explicit StageMap(const StageLayout& layout);

  /// Distance from `local` (wall frame) to target `index` through the free space; kFar when
  /// it cannot be reached or `index` is unknown.
  float DistanceTo(int index, kx::Vec2 local) const;
  int TargetIndex(const std::string& name) const;
  int targetCount() const { return static_cast<int>(names_.size()); }

 private:
  int Cell(kx::Vec2 p) const;  // -1 outside the grid
  kx::Vec2 Center(int cell) const;

  kx::Vec2 origin_;
  int width_ = 0, height_ = 0;
  std::vector<char> free_;
  std::vector<std::string> names_;
  std::vector<std::vector<float>> distance_;  // per target, per cell
};
