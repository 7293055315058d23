/*
 * Turns points into signed distances and colours with small closures, samples them over a
 * supersampled float buffer and reduces the result to RGBA bytes. Fill, Overlay and Mask visit the
 * samples through Each and turn distance into opacity with Coverage, so call order matters:
 * Overlay and Mask act only on what earlier calls left there. The buffer stays premultiplied until
 * Resolve divides the alpha out again. Resolve leaves the buffer unchanged; ToImage wraps its
 * bytes for SavePng.
 */
#include "raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace art {

Col Hex(const char* hex) {
  if (*hex == '#') ++hex;
  const unsigned long v = std::strtoul(hex, nullptr, 16);
  // More than six digits selects the alpha form: "#11223380" parses to 0x11223380, the shift
  // leaves 0x112233 as colour, and the low byte 0x80 gives alpha 128/255, about 0.5.
  const bool hasAlpha = std::char_traits<char>::length(hex) > 6;
  const unsigned long rgb = hasAlpha ? v >> 8 : v;
  return {static_cast<float>((rgb >> 16) & 255) / 255.0f,
          static_cast<float>((rgb >> 8) & 255) / 255.0f, static_cast<float>(rgb & 255) / 255.0f,
          hasAlpha ? static_cast<float>(v & 255) / 255.0f : 1.0f};
}

Sdf Circle(V2 c, float r) {
  return [=](V2 p) { return Len(p - c) - r; };
}

Sdf Ellipse(V2 c, float rx, float ry) {
  // Close to the true distance near the outline, which is all the anti-aliasing needs.
  return [=](V2 p) {
    const V2 q = p - c;
    const float k0 = Len({q.x / rx, q.y / ry});
    const float k1 = Len({q.x / (rx * rx), q.y / (ry * ry)});
    // At the centre k0 and k1 both reach zero and the quotient below would be 0/0, so the depth to
    // the nearest side is returned instead.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    // With radii 10 and 5 and a point 12 to the right, k0 is 1.2 and k1 is 0.12, which gives 1.2 *
    // 0.2 / 0.12 = 2.
    return k0 * (k0 - 1.0f) / k1;
  };
}

Sdf Box(V2 c, V2 half, float radius, float angleDeg) {
  return [=](V2 p) {
    V2 q = p - c;
    // Turning the point backwards equals turning the box forwards, and lets the rest work on an
    // axis-aligned box.
    if (angleDeg != 0) q = Rotate(q, -angleDeg);
    // The corner radius can't exceed either half extent; a larger one gives fully rounded ends.
    const float r = std::min({radius, half.x, half.y});
    const V2 d{std::abs(q.x) - half.x + r, std::abs(q.y) - half.y + r};
    const V2 m{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    // The first term measures outside the inner box, the second inside it. Half size (10, 5),
    // radius 2 and a point at (13, 0) give d = (5, -3), so 5 + 0 - 2 = 3.
    return Len(m) + std::min(std::max(d.x, d.y), 0.0f) - r;
  };
}

static float SegmentDistance(V2 p, V2 a, V2 b) {
  const V2 pa = p - a, ba = b - a;
  const float den = Dot(ba, ba);
  // Clamping keeps the nearest point between the ends. Equal ends give h = 0, so a capsule then
  // becomes a circle.
  const float h = den > 0 ? Clamp01(Dot(pa, ba) / den) : 0.0f;
  return Len(pa - ba * h);
}

Sdf Capsule(V2 a, V2 b, float r) {
  return [=](V2 p) { return SegmentDistance(p, a, b) - r; };
}

Sdf Ring(V2 c, float r, float halfWidth) {
  return [=](V2 p) { return std::abs(Len(p - c) - r) - halfWidth; };
}

Sdf Polygon(std::vector<V2> v) {
  // Needs at least one point, and neighbouring points must differ because each edge's squared
  // length is a divisor.
  return [v = std::move(v)](V2 p) {
    const size_t n = v.size();
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const V2 e = v[j] - v[i], w = p - v[i];
      const V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
      d = std::min(d, Dot(b, b));
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      // Each edge crossed by a horizontal ray flips the sign, so an odd number of crossings ends
      // negative, meaning inside. Pairing >= with < keeps a shared corner from being counted for
      // both edges.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf Star(V2 c, int points, float outer, float inner, float angleDeg, float round) {
  std::vector<V2> pts;
  // Rounding grows the shape; shrink the polygon first so the star keeps its size.
  const float ro = outer - round * 1.6f, ri = inner - round;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate at equal angles; five points give ten corners 36 degrees apart.
    // The -90 puts the first tip at the top, as y grows downwards.
    const float a = (angleDeg - 90.0f + 180.0f * static_cast<float>(i) / points) * kPi / 180.0f;
    const float r = (i % 2 == 0) ? ro : ri;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Offset(Polygon(std::move(pts)), round);
}

Sdf Curve(V2 a, V2 ctrl, V2 b, float r) {
  std::vector<V2> pts;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps, u = 1 - t;
    // The samples are computed once when the shape is built; each query then only measures the 24
    // segments between them.
    pts.push_back(a * (u * u) + ctrl * (2 * u * t) + b * (t * t));
  }
  return [pts = std::move(pts), r](V2 p) {
    float d = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
    return d - r;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so the maximum is negative only inside a and outside
  // b.
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf Offset(Sdf s, float d) {
  return [=](V2 p) { return s(p) - d; };
}
Sdf Translate(Sdf s, V2 d) {
  return [=](V2 p) { return s(p - d); };
}
Sdf RotateAbout(Sdf s, V2 c, float deg) {
  return [=](V2 p) { return s(c + Rotate(p - c, -deg)); };
}

Paint Solid(Col c) {
  return [=](V2) { return c; };
}

static Col Stops(const std::vector<std::pair<float, Col>>& stops, float t) {
  // Needs at least one stop. Values before the first or after the last stop hold the end colours,
  // and two stops at one position make a hard edge.
  if (t <= stops.front().first) return stops.front().second;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      const float span = stops[i].first - stops[i - 1].first;
      const float u = span > 0 ? (t - stops[i - 1].first) / span : 1.0f;
      return MixCol(stops[i - 1].second, stops[i].second, u);
    }
  }
  return stops.back().second;
}

Paint Linear(V2 a, V2 b, Col c0, Col c1) { return LinearStops(a, b, {{0, c0}, {1, c1}}); }

Paint LinearStops(V2 a, V2 b, std::vector<std::pair<float, Col>> stops) {
  const V2 ab = b - a;
  const float den = Dot(ab, ab);
  return [=, stops = std::move(stops)](V2 p) {
    // Projects p onto the axis: 0 at a, 1 at b. Equal points would divide by zero, so t is fixed
    // at 0.
    return Stops(stops, den > 0 ? Dot(p - a, ab) / den : 0.0f);
  };
}

Paint Radial(V2 c, float r, Col inner, Col outer) {
  return RadialStops(c, r, {{0, inner}, {1, outer}});
}

Paint RadialStops(V2 c, float r, std::vector<std::pair<float, Col>> stops) {
  return [=, stops = std::move(stops)](V2 p) { return Stops(stops, Len(p - c) / r); };
}

// Each side is rounded and kept at 1 or more. The buffer size reads w_ and h_, so both must stay
// declared before px_.
Canvas::Canvas(float w, float h, float unit, int ss)
    : w_(std::max(1, static_cast<int>(std::lround(w * unit)))),
      h_(std::max(1, static_cast<int>(std::lround(h * unit)))),
      ss_(ss),
      unit_(unit),
      px_(static_cast<size_t>(w_) * h_ * ss * ss * 4, 0.0f) {}

float Canvas::Coverage(float d, float soft) const {
  // The soft edge fades from 1 at -soft to 0 at +soft, so it is half opaque on the outline and
  // spreads both ways.
  if (soft > 0) return 1.0f - Smooth(-soft, soft, d);
  // The hard edge ramps over one subsample: at unit 1 and ss 3, d = -1/6 gives 1, 0 gives 0.5 and
  // 1/6 gives 0.
  return Clamp01(0.5f - d * unit_ * static_cast<float>(ss_));
}

template <typename F>
void Canvas::Each(F&& f) {
  const int sw = w_ * ss_, sh = h_ * ss_;
  const float inv = 1.0f / (static_cast<float>(ss_) * unit_);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      // Samples are taken at their centres, in design pixels: unit 2 and ss 3 put the first at
      // 1/12.
      const V2 p{(static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv};
      f(p, &px_[(static_cast<size_t>(y) * sw + x) * 4]);
    }
  }
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, float soft) {
  Each([&](V2 p, float* d) {
    const float cov = Coverage(shape(p), soft);
    if (cov <= 0) return;
    const Col c = paint(p);
    const float a = Clamp01(c.a * cov);
    d[0] = c.r * a + d[0] * (1 - a);
    d[1] = c.g * a + d[1] * (1 - a);
    d[2] = c.b * a + d[2] * (1 - a);
    d[3] = a + d[3] * (1 - a);
  });
}

void Canvas::Overlay(const Sdf& shape, const Paint& paint, float soft) {
  Each([&](V2 p, float* d) {
    if (d[3] <= 0) return;
    const float cov = Coverage(shape(p), soft);
    if (cov <= 0) return;
    const Col c = paint(p);
    const float a = Clamp01(c.a * cov);
    // The existing alpha scales the new colour to keep it premultiplied; without it,
    // half-transparent pixels would resolve too bright.
    d[0] = c.r * a * d[3] + d[0] * (1 - a);
    d[1] = c.g * a * d[3] + d[1] * (1 - a);
    d[2] = c.b * a * d[3] + d[2] * (1 - a);
  });
}

void Canvas::Flood(const Paint& paint) {
  // The huge negative distance gives full coverage everywhere. Translucent paint still blends with
  // what is there.
  Fill([](V2) { return -1e9f; }, paint);
}

void Canvas::Mask(const Sdf& shape, float soft) {
  Each([&](V2 p, float* d) {
    const float cov = Coverage(shape(p), soft);
    // Colour is scaled along with alpha because it is premultiplied.
    for (int i = 0; i < 4; ++i) d[i] *= cov;
  });
}

std::vector<unsigned char> Canvas::Resolve() const {
  const int sw = w_ * ss_;
  const float n = static_cast<float>(ss_ * ss_);
  std::vector<float> straight(static_cast<size_t>(w_) * h_ * 4, 0.0f);
  std::vector<unsigned char> out(static_cast<size_t>(w_) * h_ * 4, 0);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < ss_; ++j)
        for (int i = 0; i < ss_; ++i) {
          const float* s = &px_[(static_cast<size_t>(y * ss_ + j) * sw + (x * ss_ + i)) * 4];
          for (int k = 0; k < 4; ++k) acc[k] += s[k];
        }
      float* o = &straight[(static_cast<size_t>(y) * w_ + x) * 4];
      const float a = acc[3] / n;
      o[3] = a;
      // Dividing by alpha stops empty samples from darkening edges: one opaque red sample of four
      // gives alpha 0.25 and red 0.25 / 0.25 = 1.
      for (int k = 0; k < 3; ++k) o[k] = a > 1e-6f ? acc[k] / n / a : 0.0f;
    }
  }
  auto byte = [](float v) { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0f)); };
  std::vector<char> known(static_cast<size_t>(w_) * h_, 0);
  for (size_t i = 0; i < known.size(); ++i) known[i] = byte(straight[i * 4 + 3]) > 0;
  // Bleed visible colours outwards into the transparent margin.
  for (int pass = 0; pass < 6; ++pass) {
    // Writing to a copy means a pass reads only pixels known at its start, so colour spreads one
    // pixel per pass whatever the scan order. Alpha is left alone.
    std::vector<char> next = known;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const size_t idx = static_cast<size_t>(y) * w_ + x;
        if (known[idx]) continue;
        float acc[3] = {0, 0, 0};
        int cnt = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
            const size_t nidx = static_cast<size_t>(ny) * w_ + nx;
            if (!known[nidx]) continue;
            for (int k = 0; k < 3; ++k) acc[k] += straight[nidx * 4 + k];
            ++cnt;
          }
        if (cnt == 0) continue;
        for (int k = 0; k < 3; ++k) straight[idx * 4 + k] = acc[k] / static_cast<float>(cnt);
        next[idx] = 1;
      }
    }
    known.swap(next);
  }
  for (size_t i = 0; i < known.size(); ++i)
    for (int k = 0; k < 4; ++k) out[i * 4 + k] = byte(straight[i * 4 + k]);
  return out;
}

Col Image::At(int x, int y) const {
  // There is no range check, so x and y must lie inside the image.
  const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Image ToImage(const Canvas& c) { return {c.width(), c.height(), c.Resolve()}; }

bool SavePng(const Image& img, const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The surface borrows the image's pixels without copying, so img must outlive it; freeing the
  // surface leaves the pixels alone.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(img.rgba.data()), img.w, img.h,
                                         32, img.w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    std::fprintf(stderr, "artgen: cannot wrap %s: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace art
