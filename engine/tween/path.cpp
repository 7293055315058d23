#include "engine/tween/path.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {
Vec3 Mirror(Vec3 end, Vec3 neighbour) { return end * 2.0f - neighbour; }

// One uniform Catmull-Rom section from p1 (s = 0) to p2 (s = 1).
Vec3 Section(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s) {
  const float s2 = s * s, s3 = s2 * s;
  return (p1 * 2.0f + (p2 - p0) * s + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * s2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * s3) *
         0.5f;
}
}  // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points) : points_(std::move(points)) {}

Vec3 CatmullRomPath::At(float u) const {
  if (points_.empty()) return {};
  const std::size_t n = sections();
  if (n == 0) return points_.front();
  const float scaled = u * static_cast<float>(n);
  const std::size_t i =
      static_cast<std::size_t>(std::clamp(std::floor(scaled), 0.0f, static_cast<float>(n - 1)));
  const float s = scaled - static_cast<float>(i);
  const Vec3 p1 = points_[i], p2 = points_[i + 1];
  const Vec3 p0 = i == 0 ? Mirror(p1, p2) : points_[i - 1];
  const Vec3 p3 = i + 2 < points_.size() ? points_[i + 2] : Mirror(p2, p1);
  return Section(p0, p1, p2, p3, s);
}

}  // namespace kx
