// korvalix-artgen draws every sprite of the game from code: stage art under content/Sprites,
// skins under content/SkinSprite and interface pictures under content/UI/Sprite, plus a contact
// sheet for review. Sizes are in design pixels at 100 pixels per world unit; --ppu renders the
// same art at another density.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common.h"
#include "raster.h"
#include "sheet.h"

using namespace art;

namespace {

// ---------------------------------------------------------------------------------------------
// Balls (0.5 units across)

constexpr float kBall = 50;

void DefaultBall(Canvas& c, Col base) {
  const V2 o{kBall / 2, kBall / 2};
  const float r = kBall / 2;
  SphereBase(c, o, r, base);
  // A faint band so that rolling shows even on the plain ball.
  c.Overlay(Ring(o + V2{r * 0.9f, r * 0.9f}, r * 1.25f, r * 0.09f),
            WithAlpha(Shade(base, 0.5f), 0.35f), r * 0.04f);
  SphereGloss(c, o, r);
}

void SkinBall(Canvas& c, int id) {
  const V2 o{kBall / 2, kBall / 2};
  const float r = kBall / 2;
  const Sdf disc = Circle(o, r);
  auto lonLat = [o, r](V2 p, float& lon, float& lat) {
    const V2 q = (p - o) * (1.0f / r);
    lat = std::asin(std::clamp(q.y, -1.0f, 1.0f));
    const float w = std::sqrt(std::max(1e-4f, 1 - q.y * q.y));
    lon = std::asin(std::clamp(q.x / w, -1.0f, 1.0f));
  };
  switch (id) {
    case 1: {  // tennis
      SphereBase(c, o, r, Hex("#D4EC3C"));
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
        float a = std::atan2(q.y, q.x) / (2 * kPi) + 0.5f + 0.08f * Len(q) / r;
        const int k = static_cast<int>(a * 6) % 6;
        return cols[k];
      });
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
      c.Overlay(Union(Ring(o + V2{-r * 1.35f, 0}, r * 1.05f, hw),
                      Ring(o + V2{r * 1.35f, 0}, r * 1.05f, hw)),
                line);
      break;
    }
    case 4: {  // watermelon
      c.Fill(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        const float s = std::sin(lon * 7.0f + std::sin(lat * 9.0f) * 0.55f);
        return s > 0.25f ? Hex("#2F8F3A") : Hex("#7DD35A");
      });
      c.Overlay(disc, RadialStops(o + V2{-r * 0.32f, -r * 0.36f}, r * 1.55f,
                                  {{0, Grey(1, 0.25f)}, {0.5f, Grey(1, 0)}, {1, Grey(0, 0.25f)}}));
      break;
    }
    case 5: {  // smiley
      SphereBase(c, o, r, Hex("#FFD23F"));
      const Col ink = Hex("#5A3A10");
      c.Fill(Ellipse(o + V2{-r * 0.32f, -r * 0.18f}, r * 0.09f, r * 0.15f), ink);
      c.Fill(Ellipse(o + V2{r * 0.32f, -r * 0.18f}, r * 0.09f, r * 0.15f), ink);
      c.Fill(Curve(o + V2{-r * 0.45f, r * 0.20f}, o + V2{0, r * 0.72f},
                   o + V2{r * 0.45f, r * 0.20f}, r * 0.07f),
             ink);
      c.Fill(Ellipse(o + V2{-r * 0.58f, r * 0.18f}, r * 0.14f, r * 0.09f), Hex("#FF8A7A80"));
      c.Fill(Ellipse(o + V2{r * 0.58f, r * 0.18f}, r * 0.14f, r * 0.09f), Hex("#FF8A7A80"));
      break;
    }
    case 6: {  // banded planet
      const std::vector<std::pair<float, Col>> bands = {
          {0.00f, Hex("#6B4BC9")}, {0.18f, Hex("#9B7BFF")}, {0.30f, Hex("#FFB38A")},
          {0.42f, Hex("#F07C6C")}, {0.55f, Hex("#9B7BFF")}, {0.70f, Hex("#FFC98F")},
          {0.84f, Hex("#7E5CE0")}, {1.00f, Hex("#5A3CB0")}};
      c.Fill(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        const float t = Clamp01(0.5f + lat / kPi + 0.04f * std::sin(lon * 5.0f + lat * 3.0f));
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
        const float s = std::sin(a * 4.0f + d * 3.2f);
        return s > 0.15f ? Hex("#F2344E") : Hex("#FFF8F5");
      });
      c.Overlay(Ring(o, r * 0.98f, r * 0.05f), Hex("#F2344E"));
      break;
    }
    case 9: {  // football
      SphereBase(c, o, r, Hex("#FAFAFA"));
      const Col ink = Hex("#23262E");
      auto pentagon = [&](V2 at, float size, float deg) {
        std::vector<V2> pts;
        for (int i = 0; i < 5; ++i)
          pts.push_back(at + Rotate({0, -size}, deg + 72.0f * static_cast<float>(i)));
        return Offset(Polygon(pts), size * 0.12f);
      };
      const Sdf centre = pentagon(o, r * 0.3f, 0);
      c.Overlay(centre, ink);
      for (int i = 0; i < 5; ++i) {
        const float deg = 36.0f + 72.0f * static_cast<float>(i);
        const V2 at = o + Rotate({0, -r * 0.97f}, deg);
        c.Overlay(Intersect(disc, pentagon(at, r * 0.26f, deg + 180)), ink);
        // Seams from the centre patch out to the rim patches.
        const V2 knot = o + Rotate({0, -r * 0.64f}, deg - 36);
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
      c.Fill(Ring(m + V2{0, -r * 0.12f}, r * 0.09f, r * 0.045f), Hex("#1E1E28"));
      c.Fill(Ring(m + V2{0, r * 0.11f}, r * 0.12f, r * 0.05f), Hex("#1E1E28"));
      break;
    }
    case 11: {  // earth
      c.Fill(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        const float land = std::sin(lon * 3.1f + 0.6f) * std::cos(lat * 2.6f - 0.4f) +
                           0.45f * std::sin(lon * 7.3f - lat * 5.1f) +
                           0.25f * std::sin(lat * 11.0f);
        if (std::abs(lat) > 1.25f) return Hex("#F4F8FF");  // the ice caps
        if (land > 0.55f) return land > 0.95f ? Hex("#C9B27A") : Hex("#4DB35A");
        return MixCol(Hex("#2E86DE"), Hex("#1B5FAE"), Clamp01(0.5f - land * 0.5f));
      });
      c.Overlay(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        const float cloud = std::sin(lon * 5.0f + lat * 9.0f) + std::sin(lat * 14.0f - lon * 2.0f);
        return Grey(1, Smooth(1.2f, 1.8f, cloud) * 0.8f);
      });
      break;
    }
    case 12: {  // disco
      c.Fill(disc, [&](V2 p) {
        float lon = 0, lat = 0;
        lonLat(p, lon, lat);
        const float u = lon * 9.0f / kPi + 20, v = lat * 9.0f / kPi + 20;
        const float fu = u - std::floor(u), fv = v - std::floor(v);
        if (fu < 0.1f || fv < 0.12f) return Hex("#5E6373");  // the grout between the tiles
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
      for (const V2& s : stars) {
        c.Overlay(Circle(o + s * r, r * size), Grey(1, 0.95f), r * 0.02f);
        size = size > 0.03f ? size - 0.006f : 0.06f;
      }
      c.Overlay(Star(o + V2{0.42f, -0.42f} * r, 4, r * 0.2f, r * 0.04f), Grey(1, 0.9f));
      break;
    }
  }
  SphereGloss(c, o, r, id == 8 || id == 12 ? 0.7f : 1.0f);
}
// ---------------------------------------------------------------------------------------------
// Goal button: the cap (0.9 x 0.5) sits on the base (1.2 x 0.4)

constexpr float kStar = 60;  // default stars, 0.6 units

constexpr float kCapW = 90, kCapH = 50, kBaseW = 120, kBaseH = 40;

Sdf CapShape() {
  const Sdf dome = Intersect(Ellipse({kCapW / 2, 40}, 43, 38), Box({kCapW / 2, 20}, {45, 20}));
  return Union(dome, Box({kCapW / 2, 44}, {43, 6}, 2));
}

/// The cap, painted by `pattern` over its base colour before the gloss goes on.
void DrawCap(Canvas& c, Col cap, const std::function<void(Canvas&, const Sdf&)>& pattern = {}) {
  const Sdf s = CapShape();
  c.Fill(s, Shade(cap, -0.42f));
  const Sdf body = Offset(s, -2.5f);
  c.Fill(body, RadialStops({30, 12}, 62,
                           {{0, Shade(cap, 0.35f)}, {0.45f, cap}, {1, Shade(cap, -0.28f)}}));
  if (pattern) pattern(c, body);
  // The short cylinder under the dome is in shade.
  c.Overlay(Box({kCapW / 2, 46}, {45, 8}), Grey(0, 0.22f), 1.5f);
  c.Overlay(Box({kCapW / 2, 38.5f}, {45, 1.2f}), WithAlpha(Shade(cap, 0.5f), 0.5f), 0.8f);
  c.Fill(RotateAbout(Ellipse({30, 15}, 17, 6.5f), {30, 15}, -14), Grey(1, 0.62f), 1.5f);
  c.Fill(Circle({54, 9}, 2.2f), Grey(1, 0.5f), 0.6f);
}

Sdf BaseShape() {
  return Offset(Polygon({{9, 9}, {kBaseW - 9, 9}, {kBaseW - 3, kBaseH - 3}, {3, kBaseH - 3}}), 3);
}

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

struct ButtonSkin {
  Col cap, base, trim;
  std::function<void(Canvas&, const Sdf&)> pattern;
};

ButtonSkin ButtonSkinOf(int id) {
  switch (id) {
    case 1:  // mushroom
      return {Hex("#E8414F"), Hex("#D9C3A0"), Hex("#FFF3DC"), [](Canvas& c, const Sdf& body) {
                const V2 spots[] = {{22, 24}, {45, 13}, {66, 26}, {40, 33}, {72, 13}, {14, 37}};
                const float rs[] = {6, 5, 6.5f, 4, 3.5f, 3.5f};
                for (int i = 0; i < 6; ++i)
                  c.Fill(Intersect(body, Ellipse(spots[i], rs[i], rs[i] * 0.8f)), Hex("#FFF6EC"));
              }};
    case 2:  // candy swirl
      return {Hex("#FF8DB5"), Hex("#FFFFFF"), Hex("#FF8DB5"), [](Canvas& c, const Sdf& body) {
                c.Overlay(body, [](V2 p) {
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
            c.Fill(glaze, Linear({0, 0}, {0, 34}, Hex("#FFB3D0"), Hex("#F77BAA")));
            const Col sprinkle[] = {Hex("#FFFFFF"), Hex("#FFD23F"), Hex("#5FD0F0"), Hex("#7BD66B")};
            const V2 at[] = {{24, 18}, {38, 10}, {55, 16}, {66, 24}, {30, 28}, {48, 25}, {70, 14}};
            for (int i = 0; i < 7; ++i)
              c.Fill(Intersect(glaze, Capsule(at[i], at[i] + Rotate({3.5f, 0}, i * 47.0f), 1.1f)),
                     sprinkle[i % 4]);
          }};
    case 6:  // crystal
      return {Hex("#9B6BFF"), Hex("#C9D1DE"), Hex("#FFFFFF"), [](Canvas& c, const Sdf& body) {
                const std::vector<std::vector<V2>> facets = {{{45, 2}, {24, 20}, {45, 26}},
                                                             {{45, 2}, {66, 20}, {45, 26}},
                                                             {{24, 20}, {2, 44}, {45, 26}},
                                                             {{66, 20}, {88, 44}, {45, 26}},
                                                             {{45, 26}, {2, 44}, {88, 44}}};
                const float light[] = {0.45f, 0.15f, 0.05f, -0.25f, -0.1f};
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
                c.Fill(snow, Hex("#FBFEFF"));
                for (const V2 s : {V2{24, 30}, V2{62, 34}, V2{46, 24}, V2{72, 22}})
                  c.Fill(Intersect(body, Star(s, 4, 4.5f, 1)), Grey(1, 0.95f));
              }};
    default:  // 8: neon arcade
      return {Hex("#2B2240"), Hex("#16121F"), Hex("#35E0FF"), [](Canvas& c, const Sdf& body) {
                c.Fill(Intersect(body, Ring({45, 44}, 30, 3.2f)), Hex("#FF3DB4"));
                c.Fill(Intersect(body, Ring({45, 44}, 30, 6)), Hex("#FF3DB440"), 2);
                c.Fill(Intersect(body, Ring({45, 44}, 20, 2.2f)), Hex("#35E0FF"));
                c.Fill(Intersect(body, Ring({45, 44}, 20, 4.5f)), Hex("#35E0FF40"), 2);
              }};
  }
}

// ---------------------------------------------------------------------------------------------
// Stage art

void Walls(Output& out) {
  {
    Canvas c = out.New(100, 100);
    Slab(c, Box({50, 50}, {50, 50}, 16), 3.5f, 10);
    out.Add("Sprites/Wall/block", "wall", c, 100, 100, "staticThemeColor");
  }
  for (int len : {1, 2, 3, 4, 5, 6, 8}) {
    const float w = static_cast<float>(len) * 100, h = 50;
    Canvas c = out.New(w, h);
    Slab(c, Box({w / 2, h / 2}, {w / 2, h / 2}, 14), 3.5f, 10);
    out.Add("Sprites/Wall/bar_" + std::to_string(len), "wall", c, w, h, "staticThemeColor");
  }
  for (int size : {6, 7, 8}) {
    // A whole square frame in one piece, so that its corners show no seams.
    const float w = static_cast<float>(size) * 100, half = w / 2;
    Canvas c = out.New(w, w);
    Slab(c,
         Subtract(Box({half, half}, {half, half}, 22),
                  Box({half, half}, {half - 50, half - 50}, 10)),
         3.5f, 10);
    out.Add("Sprites/Wall/frame_" + std::to_string(size), "wall", c, w, w, "staticThemeColor");
  }
  {
    // The interior colour of a slab, for stretching over large areas.
    Canvas c = out.New(32, 32, 1);
    c.Flood(Solid(Grey(0.97f)));
    out.Add("Sprites/Wall/fill", "wall", c, 32, 32, "staticThemeColor");
  }
}

void Bolt(Canvas& c, V2 at, float r) {
  c.Fill(Circle(at, r), Grey(0.55f));
  c.Fill(Circle(at, r * 0.65f), Linear(at + V2{0, -r}, at + V2{0, r}, Grey(1.0f), Grey(0.78f)));
}

void Platforms(Output& out) {
  constexpr float h = 40;
  const auto slab = [](float w) { return Box({w / 2, h / 2}, {w / 2, h / 2}, 11); };
  for (int len : {1, 2, 3}) {
    const float w = static_cast<float>(len) * 100;
    Canvas c = out.New(w, h);
    Slab(c, slab(w));
    Bolt(c, {16, h / 2}, 4.5f);
    Bolt(c, {w - 16, h / 2}, 4.5f);
    out.Add(len == 2 ? "Sprites/Platform/plain" : "Sprites/Platform/plain_" + std::to_string(len),
            "platform", c, w, h, "NormalFloatColor");
  }
  const float w = 200;
  {
    Canvas c = out.New(w, h);
    Slab(c, slab(w));
    const Col mark = Grey(0.62f);
    c.Fill(Offset(Polygon({{14, h / 2}, {28, 10}, {28, 30}}), 2), mark);
    c.Fill(Offset(Polygon({{w - 14, h / 2}, {w - 28, 30}, {w - 28, 10}}), 2), mark);
    for (float x : {80.0f, 100.0f, 120.0f}) c.Fill(Circle({x, h / 2}, 3.5f), mark);
    out.Add("Sprites/Platform/moving", "platform", c, w, h, "NormalMoveColor");
  }
  {
    Canvas c = out.New(w, h);
    Slab(c, slab(w));
    // The pin it spins on, and speed marks towards both tips.
    const V2 hub{w / 2, h / 2};
    c.Fill(Circle(hub, 12.5f), Grey(0.58f));
    c.Fill(Circle(hub, 9.5f), Linear(hub + V2{0, -10}, hub + V2{0, 10}, Grey(1.0f), Grey(0.8f)));
    c.Fill(Circle(hub, 3.5f), Grey(0.55f));
    for (float side : {-1.0f, 1.0f})
      for (int i = 0; i < 3; ++i) {
        const float x = hub.x + side * (40 + 14 * static_cast<float>(i));
        c.Fill(Box({x, h / 2}, {2.5f, 9.0f - 2 * static_cast<float>(i)}, 2.5f), Grey(0.64f));
      }
    out.Add("Sprites/Platform/rotating", "platform", c, w, h, "NormalRotationColor");
  }
  {
    Canvas c = out.New(w, h);
    Slab(c, slab(w));
    for (float x : {66.0f, 100.0f, 134.0f}) {
      c.Fill(Polygon({{x - 11, 12}, {x, 22}, {x + 11, 12}, {x + 11, 19}, {x, 29}, {x - 11, 19}}),
             Grey(0.64f));
    }
    Bolt(c, {16, h / 2}, 4.5f);
    Bolt(c, {w - 16, h / 2}, 4.5f);
    out.Add("Sprites/Platform/falling", "platform", c, w, h, "NormalFallColor");
  }
  {
    Canvas c = out.New(w, h);
    Slab(c, slab(w));
    // Warning stripes at the ends, cracks in the middle.
    const Sdf inner = Offset(slab(w), -4);
    const Paint stripes = [](V2 p) {
      return std::fmod(p.x + p.y + 400.0f, 16.0f) < 8 ? Grey(0.55f, 0.85f) : Grey(1, 0);
    };
    c.Fill(Intersect(inner, Box({22, h / 2}, {18, h / 2})), stripes);
    c.Fill(Intersect(inner, Box({w - 22, h / 2}, {18, h / 2})), stripes);
    const Col crack = Grey(0.5f);
    const V2 a[] = {{82, 4}, {90, 15}, {84, 23}, {93, 33}};
    for (int i = 0; i < 3; ++i) c.Fill(Capsule(a[i], a[i + 1], 1.3f), crack);
    const V2 b[] = {{118, 36}, {111, 26}, {119, 17}, {113, 8}};
    for (int i = 0; i < 3; ++i) c.Fill(Capsule(b[i], b[i + 1], 1.3f), crack);
    c.Fill(Capsule({90, 15}, {100, 13}, 1.0f), crack);
    c.Fill(Capsule({111, 26}, {103, 28}, 1.0f), crack);
    out.Add("Sprites/Platform/trigger_fall", "platform", c, w, h, "TriggerFallColor");
  }
}

void Lift(Output& out) {
  {
    Canvas c = out.New(160, 30);
    Slab(c, Box({80, 15}, {64, 11}, 9));
    for (float x : {12.0f, 148.0f}) {
      c.Fill(Box({x, 15}, {12, 15}, 5), Grey(0.58f));
      c.Fill(Box({x, 15}, {9.5f, 12.5f}, 4),
             Bevel(Box({x, 15}, {9.5f, 12.5f}, 4), 4, Grey(0.78f), Grey(0.92f)));
      c.Fill(Box({x, 15}, {4, 9}, 3), Grey(0.5f));
    }
    out.Add("Sprites/Lift/stand", "lift", c, 160, 30, "LiftSideColor");
  }
  {
    Canvas c = out.New(20, 400);
    Slab(c, Box({10, 200}, {10, 200}, 10), 2.5f, 5);
    c.Fill(Box({10, 200}, {2.2f, 188}, 2.2f), Grey(0.55f));
    out.Add("Sprites/Lift/rail", "lift", c, 20, 400, "LiftSideColor");
  }
}

void Swing(Output& out) {
  {
    Canvas c = out.New(8, 200);
    const Sdf rope = Box({4, 100}, {3.4f, 100}, 3);
    c.Fill(rope, Grey(0.62f));
    c.Fill(Offset(rope, -0.9f), [](V2 p) {
      const float t = std::fmod(p.y + p.x * 1.4f + 400.0f, 7.0f);
      return t < 3.2f ? Grey(0.78f) : Grey(0.96f);
    });
    out.Add("Sprites/Swing/rope", "swing", c, 8, 200, "SwingRoupeColor");
  }
  {
    Canvas c = out.New(140, 28);
    for (float x : {22.0f, 118.0f}) {
      c.Fill(Ring({x, 7}, 5, 1.8f), Grey(0.5f));
    }
    const Sdf plank = Box({70, 17}, {70, 11}, 7);
    Slab(c, plank, 2.5f, 6);
    c.Fill(Capsule({18, 15}, {72, 15}, 0.8f), Grey(0.72f));
    c.Fill(Capsule({60, 20}, {124, 20}, 0.8f), Grey(0.72f));
    c.Fill(Ellipse({96, 15}, 4.5f, 1.8f), Grey(0.74f));
    out.Add("Sprites/Swing/seat", "swing", c, 140, 28, "SwingStandColor");
  }
  {
    Canvas c = out.New(30, 30);
    Slab(c, Circle({15, 15}, 15), 2.5f, 5);
    c.Fill(Circle({15, 15}, 5), Grey(0.45f));
    c.Fill(Circle({14, 14}, 1.8f), Grey(0.8f));
    out.Add("Sprites/Swing/pivot", "swing", c, 30, 30, "SwingStandColor");
  }
}

Sdf BalloonShape() {
  return [](V2 p) {
    // An egg: narrower towards the knot.
    const float rx = 36 - std::max(0.0f, p.y - 44) * 0.22f;
    return Ellipse({40, 44}, rx, 42)(p);
  };
}

void Balloon(Output& out) {
  for (const auto& [name, hex] :
       {std::pair{"balloon", "#4DB3F5"}, std::pair{"balloon_pink", "#FF6FA0"}}) {
    Canvas c = out.New(80, 100);
    const Col base = Hex(hex);
    const Sdf knot = Offset(Polygon({{35, 97}, {45, 97}, {40, 87}}), 1.5f);
    c.Fill(knot, Shade(base, -0.35f));
    const Sdf s = BalloonShape();
    c.Fill(s, Shade(base, -0.35f));
    const Sdf body = Offset(s, -2.2f);
    c.Fill(body, RadialStops({28, 28}, 70,
                             {{0, Shade(base, 0.35f)}, {0.45f, base}, {1, Shade(base, -0.3f)}}));
    c.Fill(RotateAbout(Ellipse({24, 26}, 9, 15), {24, 26}, 25), Grey(1, 0.55f), 2);
    c.Fill(Circle({36, 14}, 2.8f), Grey(1, 0.6f), 0.8f);
    out.Add(std::string("Sprites/Balloon/") + name, "balloon", c, 80, 100);
  }
  {
    Canvas c = out.New(10, 90);
    const Col s = Hex("#7A6E6A");
    c.Fill(Curve({5, 1}, {9, 22}, {5, 45}, 0.9f), s);
    c.Fill(Curve({5, 45}, {1, 68}, {5, 89}, 0.9f), s);
    out.Add("Sprites/Balloon/string", "balloon", c, 10, 90);
  }
}

void Spring(Output& out) {
  {
    Canvas c = out.New(90, 30);
    Slab(c, Box({45, 15}, {45, 15}, 7));
    Bolt(c, {13, 15}, 4.5f);
    Bolt(c, {77, 15}, 4.5f);
    out.Add("Sprites/Spring/base", "spring", c, 90, 30, "SpringInThemeColor");
  }
  {
    Canvas c = out.New(90, 18);
    Slab(c, Box({45, 9}, {45, 9}, 8), 2.5f, 6);
    for (float x = 25; x <= 65; x += 10) c.Fill(Box({x, 9}, {1.6f, 3.5f}, 1.6f), Grey(0.68f));
    out.Add("Sprites/Spring/pad", "spring", c, 90, 18, "SpringOutThemeColor");
  }
  {
    Canvas c = out.New(70, 40);
    const Col back = Hex("#6F7B8C"), front = Hex("#C9D3DF"), edge = Hex("#4F5A6A");
    for (int i = 0; i < 4; ++i) {
      const V2 o{35, 6 + 9.5f * static_cast<float>(i)};
      const Sdf loop = Subtract(Ellipse(o, 32, 6), Ellipse(o, 27.5f, 3));
      c.Fill(Intersect(loop, Box(o + V2{0, -4}, {35, 4})), back);
      c.Fill(Offset(Intersect(loop, Box(o + V2{0, 4}, {35, 4})), 0.6f), edge);
      c.Fill(Intersect(loop, Box(o + V2{0, 4}, {35, 4})),
             Linear(o, o + V2{0, 6}, Shade(front, 0.3f), front));
    }
    out.Add("Sprites/Spring/coil", "spring", c, 70, 40);
  }
}

void Fan(Output& out) {
  {
    Canvas c = out.New(100, 100);
    const V2 o{50, 47};
    // Foot below the guard ring.
    const Sdf foot = Offset(Polygon({{38, 84}, {62, 84}, {70, 97}, {30, 97}}), 2.5f);
    Slab(c, foot, 2.5f, 4);
    c.Fill(Circle(o, 40), Grey(0.42f, 0.55f));
    c.Fill(Circle(o, 40), Radial(o, 40, Grey(0.30f, 0.0f), Grey(0.25f, 0.35f)));
    Slab(c, Ring(o, 41, 5.0f), 2.0f, 3);
    // Grille slats across the back.
    for (float dy : {-24.0f, -12.0f, 0.0f, 12.0f, 24.0f}) {
      const float half = std::sqrt(std::max(0.0f, 37.0f * 37.0f - dy * dy));
      c.Fill(Capsule({o.x - half, o.y + dy}, {o.x + half, o.y + dy}, 0.9f), Grey(0.72f, 0.7f));
    }
    out.Add("Sprites/Fan/body", "fan", c, 100, 100, "FanGanColor");
  }
  {
    Canvas c = out.New(16, 120);
    c.Fill(Capsule({8, 8}, {8, 112}, 3.0f),
           LinearStops(
               {0, 0}, {0, 120},
               {{0, Grey(1, 0)}, {0.35f, Grey(1, 0.9f)}, {0.7f, Grey(1, 0.6f)}, {1, Grey(1, 0)}}),
           2.5f);
    out.Add("Sprites/Fan/wind", "fan", c, 16, 120);
  }
  {
    // The column of air a fan blows through, stretched over its reach: strongest at the
    // fan, fading towards the end, with a few streaks rising in it.
    Canvas c = out.New(64, 128);
    c.Fill(Box({32, 64}, {30, 63}, 14),
           LinearStops({0, 128}, {0, 0},
                       {{0, Grey(1, 0.55f)}, {0.6f, Grey(1, 0.3f)}, {1, Grey(1, 0.0f)}}),
           4);
    for (float x : {16.0f, 32.0f, 48.0f}) {
      c.Overlay(Capsule({x, 24}, {x, 104}, 2.0f),
                LinearStops({0, 128}, {0, 0}, {{0, Grey(1, 0.5f)}, {1, Grey(1, 0)}}), 1.5f);
    }
    out.Add("Sprites/Fan/air", "fan", c, 64, 128);
  }
}

void FanBlades(Canvas& c, Col blade) {
  const V2 o{40, 40};
  for (int i = 0; i < 4; ++i) {
    const float a = 90.0f * static_cast<float>(i) + 20.0f;
    const V2 at = o + Rotate({19, 0}, a);
    const Sdf s = RotateAbout(Ellipse(at, 18.5f, 10.5f), at, a + 18);
    c.Fill(s, Shade(blade, -0.4f));
    c.Fill(Offset(s, -2.0f),
           Linear(o, at + Rotate({18, 0}, a), Shade(blade, -0.1f), Shade(blade, 0.25f)));
    c.Fill(Offset(RotateAbout(Ellipse(at + Rotate({3, -3}, a), 11, 3.5f), at, a + 18), 0),
           Grey(1, 0.3f), 1);
  }
  c.Fill(Circle(o, 10), Hex("#3E4654"));
  c.Fill(Circle(o, 7.5f), Linear(o + V2{0, -8}, o + V2{0, 8}, Hex("#E6EBF2"), Hex("#98A3B3")));
  c.Fill(Circle(o + V2{-2, -2}, 2), Grey(1, 0.8f));
}

void Portal(Canvas& c, Col a, Col b, Col deepest) {
  const V2 o{50, 50};
  c.Fill(Circle(o, 46), WithAlpha(a, 0.32f), 4);
  c.Fill(Circle(o, 40), [=](V2 p) {
    const V2 q = p - o;
    const float d = Len(q) / 40, ang = std::atan2(q.y, q.x);
    const float swirl = 0.5f + 0.5f * std::sin(ang * 3 + std::log(d + 0.05f) * 5.0f);
    const Col deep = MixCol(deepest, Shade(b, -0.15f), Smooth(0.0f, 1.0f, d));
    return MixCol(deep, Shade(a, 0.35f), swirl * Smooth(0.1f, 1.0f, d) * 0.75f);
  });
  c.Fill(Ring(o, 40, 4.5f), Linear(o + V2{-40, -40}, o + V2{40, 40}, Shade(a, 0.35f), b));
  c.Fill(Arc(o, 40, 1.3f, 200, 290), Grey(1, 0.75f));
  for (int i = 0; i < 5; ++i) {
    const V2 s = o + Rotate({static_cast<float>(14 + 4 * i), 0}, 70.0f * static_cast<float>(i));
    c.Fill(Circle(s, 1.6f), Grey(1, 0.8f), 0.6f);
  }
}

/// Portals drawn pale, tinted by the stage kit with their pair's colour: an entrance whose
/// swirl turns inwards and an exit ringed with outward ticks, and one mark per pair (a dot, a
/// triangle, a square, a diamond) drawn on both ends, so pairs differ in shape as well as
/// colour.
void PortalPairs(Output& out) {
  {
    Canvas c = out.New(100, 100);
    Portal(c, Grey(0.98f), Grey(0.78f), Grey(0.38f));
    out.Add("Sprites/Portal/enter_pair", "portal", c, 100, 100);
  }
  {
    Canvas c = out.New(100, 100);
    Portal(c, Grey(0.98f), Grey(0.78f), Grey(0.38f));
    for (int i = 0; i < 8; ++i) {
      const float a = 45.0f * static_cast<float>(i);
      const V2 o{50, 50};
      c.Fill(Capsule(o + Rotate({41, 0}, a), o + Rotate({48, 0}, a), 2.2f), Grey(1, 0.95f), 1);
    }
    out.Add("Sprites/Portal/exit_pair", "portal", c, 100, 100);
  }
  const V2 o{20, 20};
  const Sdf marks[] = {
      Circle(o, 9),
      Polygon({{20, 30}, {9.5f, 11}, {30.5f, 11}}),
      Box(o, {8.5f, 8.5f}, 1.5f),
      Box(o, {8, 8}, 1.5f, 45),
  };
  for (int i = 0; i < 4; ++i) {
    Canvas c = out.New(40, 40);
    c.Fill(Offset(marks[i], 3), Grey(0.1f, 0.55f), 1.5f);
    c.Fill(marks[i], Grey(1), 1);
    out.Add("Sprites/Portal/mark_" + std::to_string(i + 1), "portal", c, 40, 40);
  }
}

void Effects(Output& out) {
  {
    Canvas c = out.New(64, 64);
    c.Fill(Circle({32, 32}, 32),
           RadialStops({32, 32}, 32, {{0, Grey(1, 1)}, {0.3f, Grey(1, 0.65f)}, {1, Grey(1, 0)}}));
    out.Add("Sprites/Effect/glow", "effect", c, 64, 64);
  }
  {
    Canvas c = out.New(48, 48);
    c.Fill(Circle({24, 24}, 12), Radial({24, 24}, 12, Grey(1, 0.6f), Grey(1, 0)));
    c.Fill(Star({24, 24}, 4, 23, 4.5f, 0, 1), Grey(1, 1), 0.5f);
    out.Add("Sprites/Effect/sparkle", "effect", c, 48, 48);
  }
  {
    Canvas c = out.New(16, 16);
    c.Fill(Circle({8, 8}, 7), Grey(1, 1), 1.2f);
    out.Add("Sprites/Effect/dot", "effect", c, 16, 16);
  }
  {
    Canvas c = out.New(64, 64);
    c.Fill(Ring({32, 32}, 27, 2.5f), Grey(1, 1), 1.5f);
    out.Add("Sprites/Effect/ring", "effect", c, 64, 64);
  }
  {
    Canvas c = out.New(14, 8);
    c.Fill(Box({7, 4}, {6.5f, 3.5f}, 1.5f), Grey(1, 1));
    out.Add("Sprites/Effect/confetti", "effect", c, 14, 8);
  }
}

void StageArt(Output& out) {
  Walls(out);
  Platforms(out);
  Lift(out);
  Swing(out);
  Balloon(out);
  Spring(out);
  Fan(out);
  {
    Canvas c = out.New(100, 100);
    Portal(c, Hex("#6FA8FF"), Hex("#7B4DFF"), Hex("#241A66"));
    out.Add("Sprites/Portal/enter", "portal", c, 100, 100);
  }
  {
    Canvas c = out.New(100, 100);
    Portal(c, Hex("#FFC24D"), Hex("#FF5E3A"), Hex("#8C1F3A"));
    out.Add("Sprites/Portal/exit", "portal", c, 100, 100);
  }
  PortalPairs(out);
  {
    // A moving platform's track, drawn faintly from waypoint to waypoint.
    Canvas c = out.New(100, 12);
    c.Fill(Capsule({6, 6}, {94, 6}, 3.0f), Grey(1, 0.9f), 1);
    out.Add("Sprites/Platform/track", "platform", c, 100, 12);
  }
  {
    // An open side of the frame: arrows pointing out, where a bar is missing.
    Canvas c = out.New(100, 40);
    for (float x : {20.0f, 50.0f, 80.0f}) {
      c.Fill(
          Offset(Polygon({{x - 11, 12}, {x, 30}, {x + 11, 12}, {x + 11, 5}, {x, 21}, {x - 11, 5}}),
                 1),
          Grey(1, 0.95f), 1);
    }
    out.Add("Sprites/Wall/way_out", "wall", c, 100, 40);
  }
  Effects(out);
}

// ---------------------------------------------------------------------------------------------
// Skins

void ThemeIcon(Canvas& c, int id) {
  const Theme& t = ThemeOf(id);
  const Sdf card = Box({80, 80}, {76, 76}, 28);
  c.Fill(Offset(card, 3), Grey(0, 0.16f), 3);
  c.Fill(card, LinearStops({0, 4}, {0, 156}, {{0, t.bgTop}, {0.5f, t.bgMid}, {1, t.bgBottom}}));
  c.Overlay(Circle({40, 44}, 34), WithAlpha(Grey(1), 0.45f), 10);
  c.Overlay(Circle({130, 120}, 40), WithAlpha(Shade(t.wall, 0.7f), 0.35f), 12);
  // A tilted stretch of frame with the ball on it and a star above.
  const Sdf bar = Box({80, 110}, {62, 12}, 9, -14);
  c.Fill(Intersect(card, bar), Shade(t.wall, -0.35f));
  c.Fill(Intersect(card, Offset(bar, -2.5f)),
         Bevel(Offset(bar, -2.5f), 8, Shade(t.wall, -0.1f), Shade(t.wall, 0.12f)));
  SphereBase(c, {96, 80}, 14, t.ball);
  SphereGloss(c, {96, 80}, 14);
  DrawStar(c, {48, 50}, 16, t.starEdge, Hex("#FFE27A"), Hex("#FFB81F"));
  c.Fill(Subtract(card, Offset(card, -2)), WithAlpha(Shade(t.wall, -0.2f), 0.5f));
}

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
      out.Add("SkinSprite/Theme/" + id, "theme", c, 160, 160, "", false);
    }
  }
  for (int id = 1; id <= 12; ++id) {
    Canvas c = out.New(kBall, kBall);
    SkinBall(c, id);
    out.Add("SkinSprite/Ball/" + std::to_string(id), "ball", c, kBall, kBall);
  }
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

// ---------------------------------------------------------------------------------------------
// Backgrounds (1080 x 1920 reference pixels)

void Background(Canvas& c, int id) {
  const Theme& t = ThemeOf(id);
  c.Flood(LinearStops({0, 0}, {0, 1920}, {{0, t.bgTop}, {0.5f, t.bgMid}, {1, t.bgBottom}}));
  struct Blob {
    V2 at;
    float r;
    const char* col;
  };
  std::vector<Blob> blobs;
  switch (id) {
    case 0:
      blobs = {{{120, 260}, 300, "#FFE2C670"},
               {{980, 640}, 340, "#E3E8F290"},
               {{160, 1420}, 380, "#F6DCCB70"},
               {{960, 1780}, 320, "#E6DDEE80"},
               {{620, 980}, 160, "#FFFFFF50"}};
      break;
    case 1:
      blobs = {{{900, 220}, 320, "#FFFFFF90"},
               {{140, 760}, 300, "#CFE8F4A0"},
               {{980, 1300}, 360, "#FFFFFF70"},
               {{180, 1760}, 360, "#C5E2EE90"},
               {{560, 520}, 140, "#FFFFFF60"}};
      break;
    case 2:
      blobs = {{{160, 300}, 320, "#F4D9EC90"},
               {{960, 820}, 340, "#DCD3F4A0"},
               {{140, 1500}, 360, "#EBD8F090"},
               {{920, 1800}, 340, "#F6DDEA90"},
               {{520, 1140}, 150, "#FFFFFF50"}};
      break;
    default:
      blobs = {{{940, 260}, 320, "#FFF6D290"},
               {{120, 700}, 300, "#DDEFD2A0"},
               {{900, 1280}, 320, "#E9F4DA90"},
               {{520, 980}, 150, "#FFFFFF50"}};
      break;
  }
  for (const Blob& b : blobs) c.Fill(Circle(b.at, b.r * 0.7f), Hex(b.col), b.r * 0.3f);
  if (id == 1) {
    // Soft clouds.
    for (const V2 at : {V2{250, 420}, V2{780, 1060}, V2{330, 1600}}) {
      Sdf cloud = Union(Union(Circle(at, 70), Circle(at + V2{80, 15}, 55)),
                        Union(Circle(at + V2{-80, 20}, 50), Box(at + V2{0, 40}, {120, 30}, 30)));
      c.Fill(cloud, Grey(1, 0.55f), 6);
    }
  }
  if (id == 2) {
    // Faint twinkles.
    const V2 at[] = {{200, 180},  {860, 420},  {420, 760},  {960, 1120}, {120, 1180},
                     {640, 1460}, {300, 1820}, {880, 1640}, {560, 300}};
    for (int i = 0; i < 9; ++i)
      c.Fill(Star(at[i], 4, 22.0f + 6.0f * static_cast<float>(i % 3), 4), Grey(1, 0.6f), 1.5f);
  }
  if (id == 3) {
    // Rolling hills at the foot of the screen.
    c.Fill(Ellipse({260, 2020}, 640, 300), Hex("#CFE5C4B0"), 8);
    c.Fill(Ellipse({900, 2080}, 620, 330), Hex("#C3DEB6B0"), 8);
    for (const V2 at : {V2{180, 340}, V2{820, 900}, V2{300, 1300}, V2{760, 1560}}) {
      const Sdf leaf = Intersect(Circle(at + V2{-14, 0}, 30), Circle(at + V2{14, 0}, 30));
      c.Fill(RotateAbout(leaf, at, 35), Hex("#BFDDB070"), 2);
    }
  }
  // A light sprinkle of dots.
  for (int i = 0; i < 26; ++i) {
    const float x = std::fmod(137.5f * static_cast<float>(i) * 7.3f, 1080.0f);
    const float y =
        std::fmod(293.0f * static_cast<float>(i) + 61.0f * static_cast<float>(i * i), 1920.0f);
    c.Fill(Circle({x, y}, 5.0f + static_cast<float>(i % 4) * 3.0f), Grey(1, 0.35f), 1.5f);
  }
}

// ---------------------------------------------------------------------------------------------
// Contact sheet

/// A phone screen at half the reference resolution: the theme background, a stage built from
/// the sprites as a level designer would, and the HUD. Layout B shows the other elements.
void Mockup(Sheet& sh, const Output& out, const Image& bg, int theme, int x0, int y0,
            float frameDeg, bool layoutB, float k = 0.5f) {
  const float cx = static_cast<float>(x0) + 540 * k, cy = static_cast<float>(y0) + 960 * k;
  const std::string th = std::to_string(theme);
  auto find = [&](const std::string& path) -> const Sprite& {
    for (const Sprite& s : out.sprites)
      if (s.path == path) return s;
    std::fprintf(stderr, "artgen: mockup misses %s\n", path.c_str());
    return out.sprites.front();
  };
  auto put = [&](const std::string& path, float wx, float wy, float deg = 0, float scale = 1) {
    const Sprite& s = find(path);
    const Col tint = s.tint.empty() ? Col{1, 1, 1, 1} : Hex(TintLists().at(s.tint)[theme]);
    const V2 p = Rotate({wx, wy}, frameDeg);
    sh.Draw(s.img, cx + p.x * 100 * k / out.unit, cy - p.y * 100 * k / out.unit, frameDeg + deg,
            k * scale / out.unit, tint);
  };
  auto ui = [&](const std::string& name, float x, float y, float scale = 1) {
    const Sprite& s = find("UI/Sprite/Skin_" + th + "/" + name);
    sh.Draw(s.img, static_cast<float>(x0) + x * k, static_cast<float>(y0) + y * k, 0,
            k * scale / out.unit);
  };
  sh.Draw(bg, cx, cy, 0, k);
  put("Sprites/Wall/frame_8", 0, 0);
  put("SkinSprite/DefaultSkin/Star/" + th, 0.2f, 2.8f);
  put("SkinSprite/DefaultSkin/Star/" + th, 2.7f, 0.6f);
  put("SkinSprite/DefaultSkin/Star/" + th, -2.7f, -1.5f);
  if (!layoutB) {
    put("Sprites/Platform/plain", -2.3f, 2.2f, -8);
    put("Sprites/Platform/rotating", 0.9f, 1.2f, 25);
    put("Sprites/Platform/moving", -1.3f, -0.3f);
    put("Sprites/Platform/trigger_fall", 1.7f, -1.1f, -5);
    put("Sprites/Portal/enter", 2.7f, 2.7f, 0, 0.8f);
    put("Sprites/Portal/exit", -2.8f, 0.7f, 0, 0.8f);
    for (float dx : {-0.25f, 0.0f, 0.25f})
      put("Sprites/Fan/wind", -0.2f + dx, -1.5f + std::abs(dx) * 1.5f, 0, 0.9f);
    put("Sprites/Fan/body", -0.2f, -2.95f);
    put("SkinSprite/DefaultSkin/Fan/" + th, -0.2f, -2.92f, 30);
  } else {
    put("Sprites/Lift/rail", -0.9f, 0.4f);
    put("Sprites/Lift/rail", 0.7f, 0.4f);
    put("Sprites/Lift/stand", -0.1f, 1.0f);
    put("Sprites/Swing/rope", -2.5f, 2.6f, -12, 0.8f);
    put("Sprites/Swing/rope", -1.9f, 2.6f, 12, 0.8f);
    put("Sprites/Swing/seat", -2.2f, 1.85f);
    put("Sprites/Swing/pivot", -2.2f, 3.35f);
    put("Sprites/Balloon/string", 2.0f, 0.9f);
    put("Sprites/Balloon/balloon", 2.0f, 1.85f);
    put("Sprites/Platform/falling", -1.4f, -1.2f, 6);
    put("Sprites/Platform/plain_1", 1.3f, -1.4f);
  }
  put("Sprites/Spring/coil", -2.7f, -3.02f);
  put("Sprites/Spring/base", -2.7f, -3.35f);
  put("Sprites/Spring/pad", -2.7f, -2.73f);
  put("SkinSprite/DefaultSkin/Button/" + th + "_top", 2.4f, -3.01f);
  put("SkinSprite/DefaultSkin/Button/" + th + "_botton", 2.4f, -3.30f);
  put("SkinSprite/DefaultSkin/Ball/" + th, layoutB ? -0.1f : -2.9f, layoutB ? 1.4f : 2.68f, 35);
  // HUD: pause, the stars so far, and the two turning pads.
  ui("button_round", 110, 120, 0.75f);
  ui("icon_pause", 110, 116, 0.75f);
  ui("star_on", 440, 110, 0.9f);
  ui("star_on", 540, 110, 0.9f);
  ui("star_off", 640, 110, 0.9f);
  ui("pad_left", 170, 1740);
  ui("pad_right", 910, 1740);
}

/// Writes the sheet of every group, or of some (comma-separated) enlarged `zoom` times (for close
/// review).
void ContactSheet(const Output& out, const std::vector<Image>& bgs, const std::string& path,
                  const std::string& only = "", int zoom = 1) {
  const int kW = only.empty() || only == "mockup" ? 2220 : 1400, pad = 14, label = 10;
  const auto& tints = TintLists();
  const std::vector<std::pair<std::string, std::string>> groups = {
      {"wall", "WALL (TINTED: STATICTHEMECOLOR, THEME 0)"},
      {"platform", "PLATFORMS (TINTED, THEME 0)"},
      {"lift", "LIFT"},
      {"swing", "SWING"},
      {"balloon", "BALLOON"},
      {"spring", "SPRING"},
      {"fan", "FAN"},
      {"portal", "PORTALS"},
      {"effect", "EFFECTS (WHITE, TINTED BY PARTICLES)"},
      {"default", "THEME DEFAULTS: BALL, STAR, GOAL TOP/BOTTOM, FAN BLADES"},
      {"ball", "BALL SKINS"},
      {"trailing", "TRAILING PREVIEWS"},
      {"trailfx", "TRAILING EFFECTS, SIMULATED ON THE FOUR BACKGROUNDS"},
      {"button", "GOAL BUTTON SKINS"},
      {"theme", "THEME ICONS"},
      {"ui0", "INTERFACE, THEME 0"},
      {"ui1", "INTERFACE, THEME 1"},
      {"ui2", "INTERFACE, THEME 2"},
      {"ui3", "INTERFACE, THEME 3"}};
  // Two passes: the first measures, the second draws.
  for (int pass = 0; pass < 2; ++pass) {
    static int total;
    if (pass == 0) total = 0;
    Sheet sheet(kW, pass == 0 ? 1 : total, ThemeOf(0).bgMid);
    int y = pad;
    if (only.empty() || only == "mockup") {
      if (pass)
        sheet.Text(pad, y, "MOCKUPS: THE SPRITES IN A STAGE, HALF THE REFERENCE SIZE", 2,
                   Hex("#3A3F4B"));
      y += 22;
      const float angles[4] = {0, -12, 20, 0};
      if (pass)
        for (int th = 0; th < 4; ++th)
          Mockup(sheet, out, bgs[th], th, pad + th * (540 + pad), y, angles[th], th % 2 == 1);
      y += 960 + pad * 2;
    }
    for (const auto& [group, title] : groups) {
      if (!only.empty() && ("," + only + ",").find("," + group + ",") == std::string::npos)
        continue;
      if (pass) sheet.Text(pad, y, title, 2, Hex("#3A3F4B"));
      y += 14 + 8;
      int x = pad, rowH = 0;
      // The interface sets lie on their theme's ground, the glyphs on its secondary colour.
      const bool uiSet = group.size() == 3 && group.rfind("ui", 0) == 0;
      const Theme& ground = ThemeOf(uiSet ? group[2] - '0' : 0);
      auto place = [&](const Image& img, const std::string& name, Col tint, int shrink,
                       bool glyph = false) {
        if (zoom > 1) shrink = shrink > 1 ? std::max(1, shrink / zoom) : -zoom;
        const int w = shrink > 0 ? img.w / shrink : img.w * -shrink;
        const int h = shrink > 0 ? img.h / shrink : img.h * -shrink;
        const int cellW = std::max(w, Sheet::TextWidth(name, 1));
        if (x + cellW > kW - pad) {
          x = pad;
          y += rowH + pad;
          rowH = 0;
        }
        if (pass) {
          // White glyphs show on a dark card, as they will on the buttons.
          if (uiSet)
            sheet.Rect(x, y, w, h, glyph ? ground.second : ground.bgMid);
          else if (glyph)
            sheet.Rect(x, y, w, h, Hex("#8A90A0"));
          sheet.Blit(img, x, y, tint, shrink);
          sheet.Text(x, y + h + 3, name, 1, Hex("#6A6F7B"));
        }
        x += cellW + pad;
        rowH = std::max(rowH, h + label);
      };
      for (const Sprite& s : out.sprites) {
        if (s.group != group) continue;
        Col tint{1, 1, 1, 1};
        if (!s.tint.empty()) tint = Hex(tints.at(s.tint)[0]);
        std::string name = s.path;
        for (const char* prefix : {"Sprites/", "SkinSprite/", "UI/Sprite/"})
          if (name.rfind(prefix, 0) == 0) name = name.substr(std::strlen(prefix));
        if (s.border > 0) name += " B" + std::to_string(s.border);
        // The full sheet shows the interface sets at half size; --preview shows them whole.
        const int shrink = s.img.w > 500 || (uiSet && only.empty() && s.img.w > 100) ? 2 : 1;
        place(s.img, name, tint, shrink, s.purpose.rfind("white glyph", 0) == 0);
      }
      if (group == "wall") {
        // The frame in every theme's colour.
        for (const Sprite& s : out.sprites)
          if (s.path == "Sprites/Wall/bar_3")
            for (int th = 0; th < 4; ++th)
              place(s.img, "BAR_3 THEME " + std::to_string(th), Hex(tints.at(s.tint)[th]), 1);
      }
      if (group == "platform") {
        for (const Sprite& s : out.sprites)
          if (!s.tint.empty() && s.group == "platform" &&
              s.path.find("plain_") == std::string::npos)
            for (int th = 1; th < 4; ++th)
              place(s.img, "THEME " + std::to_string(th), Hex(tints.at(s.tint)[th]), 1);
      }
      if (uiSet) {
        const int th = group[2] - '0';
        place(bgs[static_cast<size_t>(th)], "BG/SKIN_" + std::to_string(th) + "/BG", {1, 1, 1, 1},
              4);
      }
      if (group == "trailfx") {
        // Each trail behind a moving ball on the four backgrounds, simulated as in play.
        const Sprite* ball = out.Find("SkinSprite/Ball/7");
        for (int id = 1; id <= TrailCount(); ++id)
          for (int th = 0; th < kThemes; ++th) {
            const int w = 250 * std::max(1, zoom / 3 + 1), h = 130 * std::max(1, zoom / 3 + 1);
            if (x + w > kW - pad) {
              x = pad;
              y += rowH + pad;
              rowH = 0;
            }
            if (pass)
              TrailPreview(sheet, id, bgs[static_cast<size_t>(th)], ball->img, x, y, w, h,
                           static_cast<float>(h) / 3.0f);
            if (pass && th == 0)
              sheet.Text(x, y + h + 3, "TRAILING_" + std::to_string(id), 1, Hex("#6A6F7B"));
            x += w + pad;
            rowH = std::max(rowH, h + label);
          }
      }
      y += rowH + pad * 2;
    }
    total = y;
    if (!pass) continue;
    sheet.Save(path);
    if (!only.empty() && total > 1600) {
      // Tall review sheets also come in parts that an image viewer shows at full size.
      const Image whole = sheet.ToImage();
      for (int part = 0; part * 1200 < whole.h; ++part) {
        const int rows = std::min(1200, whole.h - part * 1200);
        Image slice{whole.w, rows, {}};
        const auto from =
            whole.rgba.begin() + static_cast<std::ptrdiff_t>(part) * 1200 * whole.w * 4;
        slice.rgba.assign(from, from + static_cast<std::ptrdiff_t>(rows) * whole.w * 4);
        SavePng(slice, path.substr(0, path.size() - 4) + "_" + std::to_string(part + 1) + ".png");
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string content = ART_CONTENT_DIR, sheetPath = ART_SHEET_PATH;
  float ppu = 100;
  bool list = false;
  std::string previewDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (a == "--sheet" && i + 1 < argc) {
      sheetPath = argv[++i];
    } else if (a == "--ppu" && i + 1 < argc) {
      ppu = std::strtof(argv[++i], nullptr);
    } else if (a == "--preview" && i + 1 < argc) {
      previewDir = argv[++i];
    } else if (a == "--list") {
      list = true;
    } else {
      std::fprintf(stderr,
                   "usage: korvalix-artgen [--content DIR] [--sheet FILE.png] [--ppu N] [--list]"
                   " [--preview DIR]\n");
      return 2;
    }
  }
  if (ppu <= 0) {
    std::fprintf(stderr, "artgen: --ppu must be positive\n");
    return 2;
  }

  Output out;
  out.unit = ppu / 100.0f;
  StageArt(out);
  Skins(out);
  Ui(out);

  int failures = TrailArt(out, content) ? 0 : 1;
  for (const Sprite& s : out.sprites) {
    // A 9-slice picture stretches its middle columns across the width: they must agree, or
    // the stretch smears whatever differs.
    const int b = static_cast<int>(std::lround(static_cast<float>(s.border) * out.unit));
    if (b <= 0) continue;
    int worst = 0, at = 0;
    for (int y = 0; y < s.img.h; ++y)
      for (int x = b + 1; x < s.img.w - b; ++x)
        for (int k = 0; k < 4; ++k) {
          const int d = std::abs(s.img.rgba[(static_cast<size_t>(y) * s.img.w + x) * 4 + k] -
                                 s.img.rgba[(static_cast<size_t>(y) * s.img.w + b) * 4 + k]);
          if (d > worst) worst = d, at = y;
        }
    if (worst > 3) {
      std::fprintf(stderr, "artgen: %s is not uniform between its borders (row %d differs by %d)\n",
                   s.path.c_str(), at, worst);
      ++failures;
    }
  }
  for (const Sprite& s : out.sprites) {
    if (!SavePng(s.img, content + "/" + s.path + ".png")) ++failures;
    if (list && s.group.rfind("ui", 0) == 0) {
      // One row per interface picture: every theme folder holds the same names and sizes.
      const std::string prefix = "UI/Sprite/Skin_0/";
      if (s.path.rfind(prefix, 0) == 0)
        std::printf("| %s | %d x %d | %s | %s |\n", s.path.substr(prefix.size()).c_str(), s.img.w,
                    s.img.h, s.border > 0 ? std::to_string(s.border).c_str() : "-",
                    s.purpose.c_str());
    } else if (list) {
      std::printf("| %s | %d x %d | %s | %s |\n", s.path.c_str(), s.img.w, s.img.h,
                  s.world ? (std::to_string(s.worldW).substr(0, 4) + " x " +
                             std::to_string(s.worldH).substr(0, 4))
                                .c_str()
                          : "-",
                  s.tint.empty() ? "-" : s.tint.c_str());
    }
  }
  std::vector<Image> bgs;
  for (int theme = 0; theme < 4; ++theme) {
    Canvas c(1080, 1920, 1, 1);
    Background(c, theme);
    bgs.push_back(ToImage(c));
    const std::string path = "SkinSprite/bg/Skin_" + std::to_string(theme) + "/bg";
    if (!SavePng(bgs.back(), content + "/" + path + ".png")) ++failures;
    if (list) std::printf("| %s | 1080 x 1920 | - | - |\n", path.c_str());
  }
  if (!sheetPath.empty()) ContactSheet(out, bgs, sheetPath);
  if (!previewDir.empty()) {
    // One enlarged sheet per group, for looking closely.
    for (const char* g :
         {"wall", "platform", "lift,swing,balloon,spring", "fan,portal,effect", "default",
          "ball,trailing", "trailfx", "button,theme", "ui0", "ui1", "ui2", "ui3"})
      ContactSheet(out, bgs, previewDir + "/" + g + ".png", g,
                   std::strncmp(g, "ui", 2) && std::strcmp(g, "trailfx") ? 3 : 1);
    ContactSheet(out, bgs, previewDir + "/mockup.png", "mockup");
    UiScreens(out, bgs, previewDir);
    for (int th = 0; th < 4; ++th) {
      // One screen at full reference size, as a phone shows it.
      Sheet full(1080, 1920, Grey(1));
      Mockup(full, out, bgs[th], th, 0, 0, th == 2 ? 20.0f : 0.0f, th % 2 == 1, 1.0f);
      full.Save(previewDir + "/screen_" + std::to_string(th) + ".png");
      // Two parts of the stage, doubled, to judge edges and contrast: where the ball starts
      // and the floor with the goal.
      Sheet zoomed(1100, 1400, Grey(1));
      const Image shot = full.ToImage();
      const V2 looks[2] = {{430, 700}, {540, 1180}};
      for (int i = 0; i < 2; ++i) {
        zoomed.Clip(0, 700 * i, 1100, 700);
        zoomed.Draw(shot, 550 - (looks[i].x - 540) * 2,
                    350 + 700 * static_cast<float>(i) - (looks[i].y - 960) * 2, 0, 2.0f);
      }
      zoomed.Save(previewDir + "/zoom_" + std::to_string(th) + ".png");
    }
  }
  std::printf("artgen: %zu pictures written under %s%s\n", out.sprites.size() + bgs.size(),
              content.c_str(), failures ? " (with failures)" : "");
  return failures ? 1 : 0;
}
