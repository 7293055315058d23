#include "tools/levelcheck/stage_map.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>

namespace {

float SegmentDistance(kx::Vec2 p, kx::Vec2 a, kx::Vec2 b) {
  const kx::Vec2 ab = b - a, ap = p - a;
  const float len2 = ab.LengthSquared();
  const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return kx::Distance(p, a + ab * t);
}

/// Distance from `p` to the shape, 0 inside it.
float ShapeDistance(const MapShape& s, kx::Vec2 p) {
  if (s.points.empty()) return std::max(0.0f, kx::Distance(p, s.center) - s.radius);
  const std::size_t n = s.points.size();
  bool inside = n >= 3;
  float best = StageMap::kFar;
  // Inside a convex outline of either winding: p is on the same side of every edge.
  float sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const kx::Vec2 a = s.points[i], b = s.points[(i + 1) % n];
    best = std::min(best, SegmentDistance(p, a, b));
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross != 0) {
      if (sign == 0) sign = cross;
      if ((cross > 0) != (sign > 0)) inside = false;
    }
  }
  return inside ? 0.0f : best;
}

}  // namespace

std::pair<kx::Vec2, kx::Vec2> StageLayout::Bounds() const {
  float minX = -1, minY = -1, maxX = 1, maxY = 1;
  auto grow = [&](kx::Vec2 p, float r) {
    minX = std::min(minX, p.x - r);
    minY = std::min(minY, p.y - r);
    maxX = std::max(maxX, p.x + r);
    maxY = std::max(maxY, p.y + r);
  };
  for (const MapShape& s : solid) {
    if (s.points.empty()) grow(s.center, s.radius);
    for (kx::Vec2 p : s.points) grow(p, 0);
  }
  return {{minX, minY}, {maxX, maxY}};
}

bool StageLayout::Encloses(kx::Vec2 local) const {
  // Inside the frame's inner faces: the frame is one wall's thickness (0.5) deep.
  constexpr float kFrame = 0.5f;
  const auto [lo, hi] = Bounds();
  return local.x >= lo.x + kFrame && local.x <= hi.x - kFrame && local.y >= lo.y + kFrame &&
         local.y <= hi.y - kFrame;
}

StageMap::StageMap(const StageLayout& layout) {
  // The grid covers every solid shape with a margin; the frame encloses the play.
  const auto [lo, hi] = layout.Bounds();
  const float minX = lo.x, minY = lo.y, maxX = hi.x, maxY = hi.y;
  origin_ = {minX - 0.5f, minY - 0.5f};
  width_ = static_cast<int>(std::ceil((maxX - minX + 1) / kCell));
  height_ = static_cast<int>(std::ceil((maxY - minY + 1) / kCell));
  const int cells = width_ * height_;
  free_.assign(static_cast<std::size_t>(cells), 1);
  // A little slack: the ball squeezes through gaps the grid measures a hair too narrow.
  const float clearance = layout.ballRadius * 0.9f;
  for (int c = 0; c < cells; ++c) {
    const kx::Vec2 p = Center(c);
    for (const MapShape& s : layout.solid) {
      if (ShapeDistance(s, p) < clearance) {
        free_[static_cast<std::size_t>(c)] = 0;
        break;
      }
    }
  }

  for (const MapTarget& target : layout.targets) {
    names_.push_back(target.name);
    std::vector<float> dist(static_cast<std::size_t>(cells), kFar);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (int c = 0; c < cells; ++c) {
      if (!free_[static_cast<std::size_t>(c)]) continue;
      const kx::Vec2 p = Center(c);
      for (const MapShape& s : target.at) {
        if (ShapeDistance(s, p) <= target.reach) {
          dist[static_cast<std::size_t>(c)] = 0;
          open.push({0.0f, c});
          break;
        }
      }
    }
    // The portals, walked backwards: a cell on an exit is as far as the entries that lead
    // there, so the entries' cells take the exit's distance.
    std::vector<std::vector<int>> entryCells(layout.portals.size());
    for (std::size_t k = 0; k < layout.portals.size(); ++k) {
      const MapPortal& portal = layout.portals[k];
      for (int c = 0; c < cells; ++c) {
        if (free_[static_cast<std::size_t>(c)] &&
            kx::Distance(Center(c), portal.entry) <= portal.entryRadius) {
          entryCells[k].push_back(c);
        }
      }
    }
    std::vector<char> portalUsed(layout.portals.size(), 0);
    static constexpr int kDx[] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDy[] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
      const auto [d, c] = open.top();
      open.pop();
      if (d > dist[static_cast<std::size_t>(c)]) continue;
      const int cx = c % width_, cy = c / width_;
      for (int k = 0; k < 8; ++k) {
        const int nx = cx + kDx[k], ny = cy + kDy[k];
        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
        const int n = ny * width_ + nx;
        if (!free_[static_cast<std::size_t>(n)]) continue;
        const float nd = d + kCell * (k < 4 ? 1.0f : 1.41421356f);
        if (nd < dist[static_cast<std::size_t>(n)]) {
          dist[static_cast<std::size_t>(n)] = nd;
          open.push({nd, n});
        }
      }
      for (std::size_t k = 0; k < layout.portals.size(); ++k) {
        if (portalUsed[k] || kx::Distance(Center(c), layout.portals[k].exit) > kCell * 2) continue;
        portalUsed[k] = 1;
        for (int e : entryCells[k]) {
          if (d < dist[static_cast<std::size_t>(e)]) {
            dist[static_cast<std::size_t>(e)] = d;
            open.push({d, e});
          }
        }
      }
    }
    distance_.push_back(std::move(dist));
  }
}

int StageMap::Cell(kx::Vec2 p) const {
  const int x = static_cast<int>(std::floor((p.x - origin_.x) / kCell));
  const int y = static_cast<int>(std::floor((p.y - origin_.y) / kCell));
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return y * width_ + x;
}

kx::Vec2 StageMap::Center(int cell) const {
  return {origin_.x + (static_cast<float>(cell % width_) + 0.5f) * kCell,
          origin_.y + (static_cast<float>(cell / width_) + 0.5f) * kCell};
}

int StageMap::TargetIndex(const std::string& name) const {
  const auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

float StageMap::DistanceTo(int index, kx::Vec2 local) const {
  if (index < 0 || index >= targetCount()) return kFar;
  const std::vector<float>& dist = distance_[static_cast<std::size_t>(index)];
  const int c = Cell(local);
  if (c < 0) return kFar;
  if (free_[static_cast<std::size_t>(c)]) return dist[static_cast<std::size_t>(c)];
  // Pressed into a wall a little deeper than the grid allows: the nearest free cell nearby.
  float best = kFar;
  const int cx = c % width_, cy = c / width_;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const int nx = cx + dx, ny = cy + dy;
      if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
      const int n = ny * width_ + nx;
      if (!free_[static_cast<std::size_t>(n)]) continue;
      best = std::min(best, dist[static_cast<std::size_t>(n)] +
                                kCell * std::sqrt(static_cast<float>(dx * dx + dy * dy)));
    }
  }
  return best;
}
