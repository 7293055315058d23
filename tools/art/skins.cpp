// The skins: balls, goal buttons and stars, theme icons (content/SkinSprite).

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common.h"
#include "raster.h"

namespace art {

namespace {

// ---------------------------------------------------------------------------------------------
// Balls (0.5 units across)

constexpr float kBall = 50;

// Base, band, gloss, in that order, so the light falls over the band too. The band's ring is
// centred about 1.27 r away towards the lower right and has a radius of 1.25 r, so it crosses the
// ball almost through its middle; Overlay drops the part outside the ball.
void DefaultBall(Canvas& c, Col base) {
  const V2 o{kBall / 2, kBall / 2};
  const float r = kBall / 2;
  SphereBase(c, o, r, base);
  // A faint band so that rolling shows even on the plain ball.
  c.Overlay(Ring(o + V2{r * 0.9f, r * 0.9f}, r * 1.25f, r * 0.09f),
            WithAlpha(Shade(base, 0.5f), 0.35f), r * 0.04f);
  SphereGloss(c, o, r);
}

// Each case paints its own body and pattern inside the same disc, and the shared gloss follows
// after the switch. Cases that skip SphereBase fill the disc themselves, which must come before
// any Overlay, since Overlay only paints where the canvas is already covered.
void SkinBall(Canvas& c, int id) {
  const V2 o{kBall / 2, kBall / 2};
  const float r = kBall / 2;
  const Sdf disc = Circle(o, r);
  // Treats the disc as a sphere seen from the front and turns a point into longitude and latitude
  // in radians, so patterns bunch up towards the rim. Latitude grows downwards. At q = (0.5, 0.6),
  // w is 0.8, lat about 0.64 and lon about 0.68. The clamps keep asin in its domain for samples
  // just outside the disc, and the 1e-4 floor prevents a division by zero at the poles.
  auto lonLat = [o, r](V2 p, float& lon, float& lat) {
    const V2 q = (p - o) * (1.0f / r);
    lat = std::asin(std::clamp(q.y, -1.0f, 1.0f));
    const float w = std::sqrt(std::max(1e-4f, 1 - q.y * q.y));
    lon = std::asin(std::clamp(q.x / w, -1.0f, 1.0f));
  };
  switch (id) {
    case 1: {  // tennis
      SphereBase(c, o, r, Hex("#D4EC3C"));
      // The ring centres lie outside the ball, so only one arc of each shows, cutting the
      // horizontal axis at 1.55 r - 1.18 r = 0.37 r from the middle.
      const Sdf seams = Union(Ring(o + V2{-r * 1.55f, 0}, r * 1.18f, r * 0.07f),
                              Ring(o + V2{r * 1.55f, 0}, r * 1.18f, r * 0.07f));
      c.Overlay(seams, Grey(1, 0.95f));
      break;
    }
    case 2: {  // beach ball
      const Col cols[6] = {Hex("#FF5B5B"), Hex("#FFFFFF"), Hex("#3FA9F5"),
                           Hex("#FFD23F"), Hex("#FFFFFF"), Hex("#4CD08A")};
      c.Fill(disc, [&](V2 p) {
        const V2 q = p - o;
        // The angle becomes a turn from 0 to 1, plus a twist that grows to 0.08 of a turn, about
        // 29 degrees, at the rim. The sum can pass 1, so the remainder below wraps it: 1.05 gives
        // 6, which becomes wedge 0.
        float a = std::atan2(q.y, q.x) / (2 * kPi) + 0.5f + 0.08f * Len(q) / r;
        const int k = static_cast<int>(a * 6) % 6;
        return cols[k];
      });
      // The hub covers the point where the six wedges meet.
      c.Fill(Circle(o, r * 0.16f), Hex("#FFFFFF"));
      c.Fill(Ring(o, r * 0.16f, 0.6f), Grey(0, 0.12f));
      break;
    }
    case 3: {  // basketball
      SphereBase(c, o, r, Hex("#F28C38"));
      const Col line = Hex("#5A2E12");
      const float hw = r * 0.055f;
      c.Overlay(Box(o, {r, hw}), line);
      c.Overlay(Box(o, {hw, r}), line);
      // Same construction as the tennis seams, but the arcs pass 0.30 r from the middle.
      c.Overlay(Union(Ring(o + V2{-r * 1.35f, 0}, r * 1.05f, hw),
                      Ring(o + V2{r * 1.35f, 0}, r * 1.05f, hw)),
                line);
      break;
    }
    case 4: {  // watermelon
      c.Fill(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        // The longitude gives three and a half stripe periods across the visible half, and the
        // latitude term shifts them sideways into a wobble. The threshold of 0.25 leaves the dark
        // stripes a little narrower than the light ones.
        const float s = std::sin(lon * 7.0f + std::sin(lat * 9.0f) * 0.55f);
        return s > 0.25f ? Hex("#2F8F3A") : Hex("#7DD35A");
      });
      // The flat two-colour fill has no shading of its own, so this adds light at the upper left
      // and shade at the far rim, leaving the colours untouched halfway.
      c.Overlay(disc, RadialStops(o + V2{-r * 0.32f, -r * 0.36f}, r * 1.55f,
                                  {{0, Grey(1, 0.25f)}, {0.5f, Grey(1, 0)}, {1, Grey(0, 0.25f)}}));
      break;
    }
    case 5: {  // smiley
      SphereBase(c, o, r, Hex("#FFD23F"));
      const Col ink = Hex("#5A3A10");
      c.Fill(Ellipse(o + V2{-r * 0.32f, -r * 0.18f}, r * 0.09f, r * 0.15f), ink);
      c.Fill(Ellipse(o + V2{r * 0.32f, -r * 0.18f}, r * 0.09f, r * 0.15f), ink);
      // The curve does not reach its control point: with ends at 0.20 r and control at 0.72 r, the
      // lowest point of the mouth is 0.46 r below the centre.
      c.Fill(Curve(o + V2{-r * 0.45f, r * 0.20f}, o + V2{0, r * 0.72f},
                   o + V2{r * 0.45f, r * 0.20f}, r * 0.07f),
             ink);
      c.Fill(Ellipse(o + V2{-r * 0.58f, r * 0.18f}, r * 0.14f, r * 0.09f), Hex("#FF8A7A80"));
      c.Fill(Ellipse(o + V2{r * 0.58f, r * 0.18f}, r * 0.14f, r * 0.09f), Hex("#FF8A7A80"));
      break;
    }
    case 6: {  // banded planet
      // Stops from the top of the ball (0) to the bottom (1). They must ascend, because the search
      // below takes the first stop that is not less than t.
      const std::vector<std::pair<float, Col>> bands = {
          {0.00f, Hex("#6B4BC9")}, {0.18f, Hex("#9B7BFF")}, {0.30f, Hex("#FFB38A")},
          {0.42f, Hex("#F07C6C")}, {0.55f, Hex("#9B7BFF")}, {0.70f, Hex("#FFC98F")},
          {0.84f, Hex("#7E5CE0")}, {1.00f, Hex("#5A3CB0")}};
      c.Fill(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        // Latitude maps to 0..1, and the small sine makes the band edges wavy. The clamp keeps t
        // within the first and last stops.
        const float t = Clamp01(0.5f + lat / kPi + 0.04f * std::sin(lon * 5.0f + lat * 3.0f));
        // Starts at 1 so that i - 1 is valid. Each band keeps its colour for three quarters of its
        // height and blends into the next in the last quarter: t = 0.24 lies halfway from 0.18 to
        // 0.30 and stays pure, while t = 0.285 is an even mix.
        for (size_t i = 1; i < bands.size(); ++i)
          if (t <= bands[i].first)
            return MixCol(bands[i - 1].second, bands[i].second,
                          Smooth(0.75f, 1.0f,
                                 (t - bands[i - 1].first) / (bands[i].first - bands[i - 1].first)));
        return bands.back().second;
      });
      c.Overlay(Ellipse(o + V2{r * 0.30f, r * 0.18f}, r * 0.22f, r * 0.12f), Hex("#E8604E"));
      c.Overlay(Ellipse(o + V2{r * 0.30f, r * 0.16f}, r * 0.11f, r * 0.05f), Hex("#FFB38A"));
      break;
    }
    case 7: {  // peppermint
      c.Fill(disc, [&](V2 p) {
        const V2 q = p - o;
        const float a = std::atan2(q.y, q.x), d = Len(q) / r;
        // Four stripes per turn, twisted by 3.2 / 4 = 0.8 radians from centre to rim. The factor
        // on the angle has to be a whole number, or a seam would show where atan2 jumps from pi to
        // -pi.
        const float s = std::sin(a * 4.0f + d * 3.2f);
        return s > 0.15f ? Hex("#F2344E") : Hex("#FFF8F5");
      });
      c.Overlay(Ring(o, r * 0.98f, r * 0.05f), Hex("#F2344E"));
      break;
    }
    case 9: {  // football
      SphereBase(c, o, r, Hex("#FAFAFA"));
      const Col ink = Hex("#23262E");
      // With deg 0 one corner points up; the offset then grows the patch by 12% of its size.
      auto pentagon = [&](V2 at, float size, float deg) {
        std::vector<V2> pts;
        for (int i = 0; i < 5; ++i)
          pts.push_back(at + Rotate({0, -size}, deg + 72.0f * static_cast<float>(i)));
        return Offset(Polygon(pts), size * 0.12f);
      };
      const Sdf centre = pentagon(o, r * 0.3f, 0);
      c.Overlay(centre, ink);
      // The rim patches sit at 36, 108, 180 degrees and so on, midway between the corners of the
      // centre patch. Turning each by a further 180 points one of its corners at the middle, and
      // the disc cuts off what lies beyond the rim.
      for (int i = 0; i < 5; ++i) {
        const float deg = 36.0f + 72.0f * static_cast<float>(i);
        const V2 at = o + Rotate({0, -r * 0.97f}, deg);
        c.Overlay(Intersect(disc, pentagon(at, r * 0.26f, deg + 180)), ink);
        // Seams from the centre patch out to the rim patches.
        const V2 knot = o + Rotate({0, -r * 0.64f}, deg - 36);
        // Each knot lies straight out from a corner of the centre patch and sends three seams: in
        // to that corner and out to the two nearest rim patches. For i = 0 the knot is at 0
        // degrees and the patches are at 36 and -36. The ends at 0.76 r lie inside the patches, so
        // no gap shows.
        for (const V2 end :
             {o + Rotate({0, -r * 0.32f}, deg - 36), o + Rotate({0, -r * 0.76f}, deg),
              o + Rotate({0, -r * 0.76f}, deg - 72)})
          c.Overlay(Capsule(knot, end, r * 0.03f), WithAlpha(ink, 0.5f));
      }
      break;
    }
    case 10: {  // billiard eight
      SphereBase(c, o, r, Hex("#2A2A36"));
      const V2 m = o + V2{-r * 0.08f, -r * 0.1f};
      c.Fill(Circle(m, r * 0.42f), Hex("#FBFBF7"));
      // The two rings overlap, the upper reaching down to 0.015 r below m and the lower up to 0.06
      // r above it, so they join into one figure.
      c.Fill(Ring(m + V2{0, -r * 0.12f}, r * 0.09f, r * 0.045f), Hex("#1E1E28"));
      c.Fill(Ring(m + V2{0, r * 0.11f}, r * 0.12f, r * 0.05f), Hex("#1E1E28"));
      break;
    }
    case 11: {  // earth
      c.Fill(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        // Sines of different frequencies add up to an irregular height field; the thresholds below
        // cut it into coast, land and dry ground.
        const float land = std::sin(lon * 3.1f + 0.6f) * std::cos(lat * 2.6f - 0.4f) +
                           0.45f * std::sin(lon * 7.3f - lat * 5.1f) +
                           0.25f * std::sin(lat * 11.0f);
        // Tested first so that ice wins over land and sea. A latitude of 1.25 radians is about
        // 0.95 r from the middle, so each cap is a thin sliver.
        if (std::abs(lat) > 1.25f) return Hex("#F4F8FF");  // the ice caps
        if (land > 0.55f) return land > 0.95f ? Hex("#C9B27A") : Hex("#4DB35A");
        // Water deepens as the field falls: 0.5 gives a quarter of the way to the dark blue, and
        // -1 or less the full dark blue.
        return MixCol(Hex("#2E86DE"), Hex("#1B5FAE"), Clamp01(0.5f - land * 0.5f));
      });
      c.Overlay(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        const float cloud = std::sin(lon * 5.0f + lat * 9.0f) + std::sin(lat * 14.0f - lon * 2.0f);
        // The two sines sum to between -2 and 2. Below 1.2 the sky is clear, and from 1.8 up the
        // cloud has its full opacity of 0.8.
        return Grey(1, Smooth(1.2f, 1.8f, cloud) * 0.8f);
      });
      break;
    }
    case 12: {  // disco
      c.Fill(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        // Nine tiles span each visible half-circle. The shift by 20 turns the range -4.5..4.5 into
        // 15.5..24.5, which keeps the cell number positive; a negative remainder would index
        // outside the tile colours.
        const float u = lon * 9.0f / kPi + 20, v = lat * 9.0f / kPi + 20;
        const float fu = u - std::floor(u), fv = v - std::floor(v);
        if (fu < 0.1f || fv < 0.12f) return Hex("#5E6373");  // the grout between the tiles
        // Modulo 5, a step sideways moves the colour index by 2 and a step down by 3, so adjoining
        // tiles differ: cell (20, 20) gives 0, its right neighbour 2 and the one below 3.
        const int cell = static_cast<int>(std::floor(u)) * 7 + static_cast<int>(std::floor(v)) * 13;
        const Col tiles[5] = {Hex("#C9CFDA"), Hex("#EEF2F8"), Hex("#A3ABBC"), Hex("#BFE6FF"),
                              Hex("#FFD1EC")};
        return tiles[cell % 5];
      });
      c.Overlay(disc, RadialStops(o + V2{-r * 0.3f, -r * 0.35f}, r * 1.6f,
                                  {{0, Grey(1, 0.2f)}, {0.5f, Grey(1, 0)}, {1, Grey(0, 0.3f)}}));
      c.Fill(Star(o + V2{r * 0.42f, -r * 0.45f}, 4, r * 0.34f, r * 0.06f), Grey(1, 0.95f));
      c.Fill(Star(o + V2{-r * 0.5f, r * 0.4f}, 4, r * 0.2f, r * 0.04f), Grey(1, 0.85f));
      break;
    }
    // Also takes any id without a case. Two tilted ellipses fade to zero alpha over the dark
    // gradient, the second smaller and lower than the first.
    default: {  // 8: galaxy
      c.Fill(disc, RadialStops(o + V2{-r * 0.2f, -r * 0.2f}, r * 1.4f,
                               {{0, Hex("#3B2C8F")}, {0.6f, Hex("#1F1A5C")}, {1, Hex("#0E0C33")}}));
      c.Overlay(RotateAbout(Ellipse(o + V2{r * 0.05f, r * 0.05f}, r * 0.85f, r * 0.28f), o, -28),
                Radial(o, r * 0.85f, Hex("#C85BFFB0"), Hex("#5B8CFF00")), r * 0.18f);
      c.Overlay(RotateAbout(Ellipse(o + V2{-r * 0.1f, r * 0.25f}, r * 0.6f, r * 0.16f), o, -28),
                Radial(o, r * 0.8f, Hex("#5BE1FFA0"), Hex("#5B8CFF00")), r * 0.14f);
      const V2 stars[] = {{-0.5f, -0.35f}, {0.42f, -0.42f}, {0.2f, 0.5f},   {-0.3f, 0.45f},
                          {0.6f, 0.1f},    {-0.05f, -0.1f}, {-0.62f, 0.1f}, {0.1f, -0.66f}};
      float size = 0.05f;
      // Positions are in ball radii. The size shrinks by 0.006 per star and jumps back to 0.06
      // once it is no longer above 0.03, giving 0.05, 0.044, 0.038, 0.032, 0.026, 0.06, 0.054,
      // 0.048.
      for (const V2& s : stars) {
        c.Overlay(Circle(o + s * r, r * size), Grey(1, 0.95f), r * 0.02f);
        size = size > 0.03f ? size - 0.006f : 0.06f;
      }
      // Sits on the second star of the list, so the two positions must change together.
      c.Overlay(Star(o + V2{0.42f, -0.42f} * r, 4, r * 0.2f, r * 0.04f), Grey(1, 0.9f));
      break;
    }
  }
  // Last, so that the shade and highlight lie over the finished pattern; galaxy and disco pass 0.7
  // instead of the full 1.
  SphereGloss(c, o, r, id == 8 || id == 12 ? 0.7f : 1.0f);
}
// ---------------------------------------------------------------------------------------------
// Goal button: the cap (0.9 x 0.5) sits on the base (1.2 x 0.4)

constexpr float kStar = 60;  // default stars, 0.6 units

// Design pixels, 100 to a world unit; Output::Add divides by 100 to get the world size.
constexpr float kCapW = 90, kCapH = 50, kBaseW = 120, kBaseH = 40;

// The box keeps only the part of the ellipse above y = 40, a dome whose top is at y = 2. The band
// below starts at y = 38, so the two overlap by 2 pixels and leave no gap, and it ends on the
// canvas edge at y = 50.
Sdf CapShape() {
  const Sdf dome = Intersect(Ellipse({kCapW / 2, 40}, 43, 38), Box({kCapW / 2, 20}, {45, 20}));
  return Union(dome, Box({kCapW / 2, 44}, {43, 6}, 2));
}

/// The cap, painted by `pattern` over its base colour before the gloss goes on.
void DrawCap(Canvas& c, Col cap, const std::function<void(Canvas&, const Sdf&)>& pattern = {}) {
  // The dark silhouette goes down first and the body, 2.5 pixels smaller, covers all but a rim.
  // The pattern gets that body so that it can clip itself and leave the rim alone. An empty
  // function tests false, which is how the default caps go without a pattern.
  const Sdf s = CapShape();
  c.Fill(s, Shade(cap, -0.42f));
  const Sdf body = Offset(s, -2.5f);
  c.Fill(body, RadialStops({30, 12}, 62,
                           {{0, Shade(cap, 0.35f)}, {0.45f, cap}, {1, Shade(cap, -0.28f)}}));
  if (pattern) pattern(c, body);
  // The short cylinder under the dome is in shade.
  c.Overlay(Box({kCapW / 2, 46}, {45, 8}), Grey(0, 0.22f), 1.5f);
  // A thin light line along the lower edge of the dome, drawn after the shade so that it is not
  // darkened.
  c.Overlay(Box({kCapW / 2, 38.5f}, {45, 1.2f}), WithAlpha(Shade(cap, 0.5f), 0.5f), 0.8f);
  c.Fill(RotateAbout(Ellipse({30, 15}, 17, 6.5f), {30, 15}, -14), Grey(1, 0.62f), 1.5f);
  c.Fill(Circle({54, 9}, 2.2f), Grey(1, 0.5f), 0.6f);
}

// A trapezoid, wider at the foot, grown by 3 pixels. The points are inset to leave room for that:
// the shape spans y 6 to 40 and ends on the canvas edge.
Sdf BaseShape() {
  return Offset(Polygon({{9, 9}, {kBaseW - 9, 9}, {kBaseW - 3, kBaseH - 3}, {3, kBaseH - 3}}), 3);
}

// Uses the same dark rim as the cap. The collar is 98 pixels wide with a 94 pixel lip in the trim
// colour, so both are wider than the 90 pixel cap and stay visible around it.
void DrawBase(Canvas& c, Col base, Col trim) {
  const Sdf s = BaseShape();
  c.Fill(s, Shade(base, -0.45f));
  const Sdf body = Offset(s, -2.5f);
  c.Fill(body, Linear({0, 6}, {0, kBaseH}, Shade(base, 0.18f), Shade(base, -0.18f)));
  // The collar the cap sinks into.
  c.Fill(Box({kBaseW / 2, 11}, {49, 5}, 4), Shade(base, -0.5f));
  c.Fill(Box({kBaseW / 2, 10}, {47, 3}, 3), Linear({0, 7}, {0, 13}, Shade(trim, 0.3f), trim));
  // A trim line along the front.
  c.Fill(Box({kBaseW / 2, 27}, {50, 1.6f}, 1.6f), WithAlpha(trim, 0.9f));
  c.Overlay(Box({kBaseW / 2, 34}, {60, 4}), Grey(0, 0.15f), 2);
}

// What DrawCap and DrawBase need for one skin. The pattern receives the cap's canvas and its body
// shape without the rim.
struct ButtonSkin {
  Col cap, base, trim;
  std::function<void(Canvas&, const Sdf&)> pattern;
};

// The pattern lambdas capture nothing, so they stay valid in the returned skin after this call
// ends. Ids without a case get the last skin. Patterns draw in cap coordinates, 90 x 50, and clip
// to the body wherever they use Fill, because Fill would otherwise paint outside the cap.
ButtonSkin ButtonSkinOf(int id) {
  switch (id) {
    case 1:  // mushroom
      return {Hex("#E8414F"), Hex("#D9C3A0"), Hex("#FFF3DC"), [](Canvas& c, const Sdf& body) {
                const V2 spots[] = {{22, 24}, {45, 13}, {66, 26}, {40, 33}, {72, 13}, {14, 37}};
                const float rs[] = {6, 5, 6.5f, 4, 3.5f, 3.5f};
                // Spots near the edge are cut by the body, so they seem to run on around the cap.
                for (int i = 0; i < 6; ++i)
                  c.Fill(Intersect(body, Ellipse(spots[i], rs[i], rs[i] * 0.8f)), Hex("#FFF6EC"));
              }};
    case 2:  // candy swirl
      return {Hex("#FF8DB5"), Hex("#FFFFFF"), Hex("#FF8DB5"), [](Canvas& c, const Sdf& body) {
                c.Overlay(body, [](V2 p) {
                  // Diagonal stripes that repeat about every 18 pixels. Between them the colour
                  // has zero alpha, so the shaded cap shows through.
                  const float s = std::sin((p.x * 0.9f + p.y * 1.3f) * 0.22f);
                  return s > 0.3f ? Hex("#FFF3F8") : Hex("#FF8DB500");
                });
              }};
    case 3:  // jelly
      return {Hex("#3FD0E0"), Hex("#2C4F8C"), Hex("#7FE6F0"), [](Canvas& c, const Sdf& body) {
                c.Overlay(body, Radial({45, 36}, 40, Hex("#FFFFFF40"), Hex("#FFFFFF00")));
                c.Fill(Intersect(body, Circle({60, 28}, 3)), Grey(1, 0.6f));
                c.Fill(Intersect(body, Circle({68, 20}, 2)), Grey(1, 0.5f));
                c.Fill(Intersect(body, Circle({24, 32}, 2.4f)), Grey(1, 0.5f));
              }};
    case 4:  // gold
      return {Hex("#F5B82E"), Hex("#3A3550"), Hex("#F5C542"), [](Canvas& c, const Sdf& body) {
                // Two diagonal streaks, at 0.35 and 0.62 of the way. Only the alpha changes
                // between the stops, so the colour stays constant as each streak fades.
                c.Overlay(body, LinearStops({10, 0}, {80, 50},
                                            {{0.0f, Hex("#FFF1B000")},
                                             {0.35f, Hex("#FFF1B0A0")},
                                             {0.45f, Hex("#FFF1B000")},
                                             {0.62f, Hex("#FFF1B070")},
                                             {0.7f, Hex("#FFF1B000")}}));
              }};
    case 5:  // glazed donut
      return {
          Hex("#C98A4B"), Hex("#F3EFE8"), Hex("#8FD3F4"), [](Canvas& c, const Sdf& body) {
            // Pink glaze dripping over the dough.
            const Sdf glaze =
                Intersect(body, Sdf([](V2 p) { return p.y - (30 + 4 * std::sin(p.x * 0.38f)); }));
            // The glaze covers everything above a wavy line, 30 + 4 sin, whose lowest point is y =
            // 34, where the gradient ends.
            c.Fill(glaze, Linear({0, 0}, {0, 34}, Hex("#FFB3D0"), Hex("#F77BAA")));
            const Col sprinkle[] = {Hex("#FFFFFF"), Hex("#FFD23F"), Hex("#5FD0F0"), Hex("#7BD66B")};
            const V2 at[] = {{24, 18}, {38, 10}, {55, 16}, {66, 24}, {30, 28}, {48, 25}, {70, 14}};
            // Each sprinkle is turned 47 degrees more than the last and clipped to the glaze, and
            // the four colours repeat.
            for (int i = 0; i < 7; ++i)
              c.Fill(Intersect(glaze, Capsule(at[i], at[i] + Rotate({3.5f, 0}, i * 47.0f), 1.1f)),
                     sprinkle[i % 4]);
          }};
    case 6:  // crystal
      return {Hex("#9B6BFF"), Hex("#C9D1DE"), Hex("#FFFFFF"), [](Canvas& c, const Sdf& body) {
                // Five triangles share the corner (45, 26). Each takes the entry of the same index
                // in the light table, so the two lists must keep the same length and order.
                const std::vector<std::vector<V2>> facets = {{{45, 2}, {24, 20}, {45, 26}},
                                                             {{45, 2}, {66, 20}, {45, 26}},
                                                             {{24, 20}, {2, 44}, {45, 26}},
                                                             {{66, 20}, {88, 44}, {45, 26}},
                                                             {{45, 26}, {2, 44}, {88, 44}}};
                const float light[] = {0.45f, 0.15f, 0.05f, -0.25f, -0.1f};
                // The sign picks white or black and the size is the opacity: 0.45 lightens by 45%,
                // -0.25 darkens by 25%.
                for (size_t i = 0; i < facets.size(); ++i)
                  c.Overlay(Intersect(body, Polygon(facets[i])),
                            WithAlpha(light[i] > 0 ? Grey(1) : Grey(0), std::abs(light[i])));
              }};
    case 7:  // frost
      return {Hex("#8FD8F5"), Hex("#2F4C7A"), Hex("#E8F8FF"), [](Canvas& c, const Sdf& body) {
                c.Overlay(body, LinearStops({0, 0}, {0, 50},
                                            {{0, Hex("#FFFFFF90")}, {0.4f, Hex("#FFFFFF00")}}));
                // Snow on the crown and frost sparkles on the sides.
                const Sdf snow = Intersect(
                    body, Sdf([](V2 p) { return p.y - (14 + 3.5f * std::sin(p.x * 0.45f)); }));
                // The lower edge waves between y = 10.5 and 17.5, so the sparkles, centred at y =
                // 22 and below, stay clear of it.
                c.Fill(snow, Hex("#FBFEFF"));
                for (const V2 s : {V2{24, 30}, V2{62, 34}, V2{46, 24}, V2{72, 22}})
                  c.Fill(Intersect(body, Star(s, 4, 4.5f, 1)), Grey(1, 0.95f));
              }};
    default:  // 8: neon arcade
      return {Hex("#2B2240"), Hex("#16121F"), Hex("#35E0FF"), [](Canvas& c, const Sdf& body) {
                // Each tube is a solid ring followed by a wider, blurred one at about a quarter
                // opacity in the same colour, which glows outside the tube without changing it.
                // The centre is near the cap's foot, so the rings appear as arches.
                c.Fill(Intersect(body, Ring({45, 44}, 30, 3.2f)), Hex("#FF3DB4"));
                c.Fill(Intersect(body, Ring({45, 44}, 30, 6)), Hex("#FF3DB440"), 2);
                c.Fill(Intersect(body, Ring({45, 44}, 20, 2.2f)), Hex("#35E0FF"));
                c.Fill(Intersect(body, Ring({45, 44}, 20, 4.5f)), Hex("#35E0FF40"), 2);
              }};
  }
}

// ---------------------------------------------------------------------------------------------
// Skins

void ThemeIcon(Canvas& c, int id) {
  // The card spans 4 to 156 of the 160 pixel canvas, and the shadow around it grows 3 pixels
  // further, so it keeps a pixel of margin before its blur.
  const Theme& t = ThemeOf(id);
  const Sdf card = Box({80, 80}, {76, 76}, 28);
  c.Fill(Offset(card, 3), Grey(0, 0.16f), 3);
  // The same three colours and stops as the theme's full background, fitted to the height of the
  // card.
  c.Fill(card, LinearStops({0, 4}, {0, 156}, {{0, t.bgTop}, {0.5f, t.bgMid}, {1, t.bgBottom}}));
  c.Overlay(Circle({40, 44}, 34), WithAlpha(Grey(1), 0.45f), 10);
  c.Overlay(Circle({130, 120}, 40), WithAlpha(Shade(t.wall, 0.7f), 0.35f), 12);
  // A tilted stretch of frame with the ball on it and a star above.
  const Sdf bar = Box({80, 110}, {62, 12}, 9, -14);
  c.Fill(Intersect(card, bar), Shade(t.wall, -0.35f));
  c.Fill(Intersect(card, Offset(bar, -2.5f)),
         Bevel(Offset(bar, -2.5f), 8, Shade(t.wall, -0.1f), Shade(t.wall, 0.12f)));
  // The ball's centre is a fixed point, not computed from the bar, so a change to the bar's place
  // or tilt means moving the ball as well.
  SphereBase(c, {96, 80}, 14, t.ball);
  SphereGloss(c, {96, 80}, 14);
  DrawStar(c, {48, 50}, 16, t.starEdge, Hex("#FFE27A"), Hex("#FFB81F"));
  // Subtracting the card shrunk by 2 pixels leaves a thin outline. It goes on last so that nothing
  // covers it.
  c.Fill(Subtract(card, Offset(card, -2)), WithAlpha(Shade(t.wall, -0.2f), 0.5f));
}

}  // namespace

// Each picture gets a fresh canvas of its own size, is drawn, and is added under its resource
// path, with the same size passed again as the design size. Per-theme defaults come first, then
// the numbered balls and buttons.
void Skins(Output& out) {
  for (int theme = 0; theme < 4; ++theme) {
    const Theme& t = ThemeOf(theme);
    const std::string id = std::to_string(theme);
    {
      Canvas c = out.New(kBall, kBall);
      DefaultBall(c, t.ball);
      out.Add("SkinSprite/DefaultSkin/Ball/" + id, "default", c, kBall, kBall);
    }
    {
      Canvas c = out.New(kStar, kStar);
      // The centre is 1.5 pixels below the middle because a star standing on two points reaches
      // less far down than up; the top point ends 3 pixels from the edge.
      DrawStar(c, {kStar / 2, kStar / 2 + 1.5f}, 28.5f, t.starEdge, Hex("#FFE27A"), Hex("#FFB81F"));
      out.Add("SkinSprite/DefaultSkin/Star/" + id, "default", c, kStar, kStar);
    }
    {
      Canvas c = out.New(kCapW, kCapH);
      DrawCap(c, t.goalCap);
      out.Add("SkinSprite/DefaultSkin/Button/" + id + "_top", "default", c, kCapW, kCapH);
    }
    {
      Canvas c = out.New(kBaseW, kBaseH);
      // The default trim is the base colour mixed 55% towards white, while the numbered skins
      // bring their own.
      DrawBase(c, t.goalBase, Shade(t.goalBase, 0.55f));
      out.Add("SkinSprite/DefaultSkin/Button/" + id + "_botton", "default", c, kBaseW, kBaseH);
    }
    {
      Canvas c = out.New(80, 80);
      FanBlades(c, t.blade);
      out.Add("SkinSprite/DefaultSkin/Fan/" + id, "default", c, 80, 80);
    }
    {
      Canvas c = out.New(160, 160);
      ThemeIcon(c, theme);
      // The false marks it as an interface picture, whose size counts in reference pixels.
      out.Add("SkinSprite/Theme/" + id, "theme", c, 160, 160, "", false);
    }
  }
  // Ids 1 to 12 match the cases of SkinBall, with 8 handled by its default.
  for (int id = 1; id <= 12; ++id) {
    Canvas c = out.New(kBall, kBall);
    SkinBall(c, id);
    out.Add("SkinSprite/Ball/" + std::to_string(id), "ball", c, kBall, kBall);
  }
  // Both halves come from one skin, and their paths use the same endings as the default buttons
  // above.
  for (int id = 1; id <= 8; ++id) {
    const ButtonSkin s = ButtonSkinOf(id);
    Canvas top = out.New(kCapW, kCapH);
    DrawCap(top, s.cap, s.pattern);
    out.Add("SkinSprite/Button/" + std::to_string(id) + "_top", "button", top, kCapW, kCapH);
    Canvas bottom = out.New(kBaseW, kBaseH);
    DrawBase(bottom, s.base, s.trim);
    out.Add("SkinSprite/Button/" + std::to_string(id) + "_botton", "button", bottom, kBaseW,
            kBaseH);
  }
}

}  // namespace art
