#pragma once
// The curve of a path tween: a uniform Catmull-Rom spline through a list of points. Its two
// end points are extended by mirroring, first control = 2·points[0] − points[1] and last
// control = 2·points[n−1] − points[n−2], so the curve starts and ends heading along its first
// and last sections. Every section takes the same share of the curve parameter.

#include <vector>

#include "engine/base/math.h"

namespace kx {

class CatmullRomPath {
 public:
  CatmullRomPath() = default;
  /// The curve through `points` in order; one point gives a curve standing at that point.
  explicit CatmullRomPath(std::vector<Vec3> points);

  /// The point at curve parameter `u`: 0 is the first point, k / sections the point k, 1 the
  /// last. Outside 0 … 1 (an overshooting ease) the end sections are continued.
  Vec3 At(float u) const;

  std::size_t sections() const { return points_.size() < 2 ? 0 : points_.size() - 1; }
  const std::vector<Vec3>& points() const { return points_; }

 private:
  std::vector<Vec3> points_;
};

}  // namespace kx
