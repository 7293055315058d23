// The trails behind the ball: for each trailing id the shop picture (SkinSprite/Trailing/N)
// and the particle effect the ball wears (Effect_Trailing/trailing_N), defined side by side so
// that they agree. The effects draw round dots only, so each trail is told apart by colour,
// size, rate, lifetime and the way its dots move (rising, falling, spreading, growing).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common.h"
#include "sheet.h"

namespace art {

namespace {

/// One emitter of a trail; the fields are those of the engine's particle effect.
struct Emitter {
  const char* name;
  float rate, lifetime, speed, gravity, startSize, endSize;
  const char* startColor;
  const char* endColor;
  int sortingOrder;  // the ball draws at 2; the trail's top layer at 1, layers below it lower
  int seed;
};

struct Trail {
  const char* name;
  std::vector<Emitter> emitters;  // the first is the top layer and the template's root
};

// Sizes in world units (the ball is 0.5 across). Dots that linger (rate x lifetime) stay under
// about 50 per trail, and colours are mid-tones that read on all four light backgrounds.
const std::vector<Trail>& Trails() {
  static const std::vector<Trail> trails = {
      {"rainbow",  // concentric bands: the smaller, later layers draw over the larger
       {{"Violet", 40, 0.5f, 0, 0, 0.1f, 0.06f, "#8B5CF6E6", "#8B5CF600", 1, 11},
        {"Blue", 40, 0.5f, 0, 0, 0.19f, 0.11f, "#3FA9F5E6", "#3FA9F500", 0, 12},
        {"Green", 40, 0.5f, 0, 0, 0.28f, 0.16f, "#3DCB6CE6", "#3DCB6C00", -1, 13},
        {"Yellow", 40, 0.5f, 0, 0, 0.37f, 0.21f, "#FFC928E6", "#FFC92800", -2, 14},
        {"Red", 40, 0.5f, 0, 0, 0.46f, 0.26f, "#FF5B5BE6", "#FF5B5B00", -3, 15}}},
      {"fire",  // a hot core in a rising flame, and sparks
       {{"Core", 50, 0.26f, 0.25f, -2.5f, 0.26f, 0.06f, "#FFD84AF0", "#FF9A2000", 1, 21},
        {"Flame", 60, 0.5f, 0.35f, -2.5f, 0.42f, 0.1f, "#FF6A1FC8", "#C0200000", 0, 22},
        {"Sparks", 12, 0.6f, 1.8f, -1.2f, 0.1f, 0.02f, "#FF9A1AFF", "#FF4A1E00", 0, 23}}},
      {"bubbles",  // few, slow, rising and growing
       {{"Small", 8, 1.0f, 0.45f, -0.7f, 0.08f, 0.16f, "#1E9BD6C8", "#1E9BD600", 1, 31},
        {"Bubbles", 10, 1.3f, 0.35f, -0.8f, 0.18f, 0.38f, "#34B4F0B8", "#7FD8FF00", 0, 32}}},
      {"stars",  // golden glitter thrown out and falling
       {{"Glitter", 16, 0.5f, 1.4f, 2.0f, 0.12f, 0.02f, "#FFD84AFF", "#FFC21A00", 1, 41},
        {"Gold", 24, 0.8f, 0.8f, 1.6f, 0.28f, 0.04f, "#FFB000FF", "#FF7A0000", 0, 42}}},
      {"hearts",  // soft pink that drifts up and shrinks
       {{"Light", 14, 0.7f, 0.4f, -0.5f, 0.14f, 0.05f, "#FF8FB8F0", "#FF8FB800", 1, 51},
        {"Pink", 18, 0.9f, 0.5f, -0.6f, 0.3f, 0.12f, "#FF4F8BD8", "#E0306A00", 0, 52}}},
      {"comet",  // a long, smooth, tapering tail
       {{"Head", 60, 0.25f, 0, 0, 0.26f, 0.06f, "#C8F4FFF0", "#7FE3FF00", 1, 61},
        {"Tail", 60, 0.65f, 0, 0, 0.4f, 0.02f, "#3FA9F5C8", "#5B4DFF00", 0, 62}}},
      {"confetti",  // four colours scattered and falling
       {{"Pink", 9, 0.9f, 1.8f, 2.6f, 0.14f, 0.1f, "#FF5C8AFF", "#FF5C8A00", 1, 71},
        {"Yellow", 9, 0.9f, 1.8f, 2.6f, 0.14f, 0.1f, "#FFB81AFF", "#FFB81A00", 1, 72},
        {"Teal", 9, 0.9f, 1.8f, 2.6f, 0.14f, 0.1f, "#1FC8B4FF", "#1FC8B400", 1, 73},
        {"Violet", 9, 0.9f, 1.8f, 2.6f, 0.14f, 0.1f, "#8B6BFFFF", "#8B6BFF00", 1, 74}}},
      {"neon",  // a tight bright line in a violet glow, with crackle
       {{"Line", 60, 0.35f, 0, 0, 0.14f, 0.06f, "#C77DFFFF", "#E0B8FF00", 1, 81},
        {"Glow", 60, 0.45f, 0.1f, 0, 0.36f, 0.14f, "#8A2BE280", "#6A2CFF00", 0, 82},
        {"Crackle", 14, 0.25f, 2.5f, 0, 0.08f, 0.02f, "#FF4FD8FF", "#FF4FD800", 0, 83}}},
  };
  return trails;
}

std::string EffectJson(const Emitter& e, const std::string& indent) {
  char buf[640];
  std::snprintf(
      buf, sizeof buf,
      "%s{ \"type\": \"ParticleEffect\", \"looping\": true, \"playOnActivate\": true,\n"
      "%s  \"duration\": 1, \"rate\": %g, \"burst\": 0, \"lifetime\": %g, \"speed\": %g,\n"
      "%s  \"spreadAngle\": 360, \"gravity\": %g, \"startSize\": %g, \"endSize\": %g,\n"
      "%s  \"startColor\": \"%s\", \"endColor\": \"%s\", \"maxParticles\": %d,\n"
      "%s  \"sortingOrder\": %d, \"seed\": %d }",
      indent.c_str(), indent.c_str(), static_cast<double>(e.rate), static_cast<double>(e.lifetime),
      static_cast<double>(e.speed), indent.c_str(), static_cast<double>(e.gravity),
      static_cast<double>(e.startSize), static_cast<double>(e.endSize), indent.c_str(),
      e.startColor, e.endColor, static_cast<int>(std::ceil(e.rate * e.lifetime)) + 4,
      indent.c_str(), e.sortingOrder, e.seed);
  return buf;
}

/// The template: the top layer on the root, the others as children drawn under it.
std::string TemplateJson(int id, const Trail& t) {
  std::string s = "{\n  \"name\": \"trailing_" + std::to_string(id) + "\",\n";
  s += "  \"components\": [\n" + EffectJson(t.emitters[0], "    ") + "\n  ]";
  if (t.emitters.size() > 1) {
    s += ",\n  \"children\": [";
    for (size_t i = 1; i < t.emitters.size(); ++i) {
      s += std::string(i > 1 ? "," : "") + "\n    { \"name\": \"" + t.emitters[i].name +
           "\", \"components\": [\n" + EffectJson(t.emitters[i], "      ") + "\n    ] }";
    }
    s += "\n  ]";
  }
  return s + "\n}\n";
}

void TrailIcon(Canvas& c, int id) {
  const V2 ball{90, 38}, tail{18, 110};
  const V2 dir = (tail - ball) * (1.0f / Len(tail - ball));
  const V2 n{-dir.y, dir.x};
  const float len = Len(tail - ball);
  auto along = [&](float t) { return ball + dir * (len * t); };
  switch (id) {
    case 1: {  // rainbow
      const Col bands[] = {Hex("#FF5B5B"), Hex("#FFA53D"), Hex("#FFE14D"),
                           Hex("#57D36B"), Hex("#4DA6FF"), Hex("#9B6BFF")};
      for (int i = 0; i < 6; ++i) {
        const float off = (static_cast<float>(i) - 2.5f) * 4.6f;
        c.Fill(Capsule(ball + n * off, tail + n * (off * 0.4f), 2.6f),
               Linear(ball, tail, bands[i], WithAlpha(bands[i], 0)));
      }
      break;
    }
    case 2: {  // fire
      for (int i = 14; i >= 0; --i) {
        const float t = static_cast<float>(i) / 14.0f;
        const V2 p = along(t * 0.95f) + n * (std::sin(t * 11.0f) * 4 * t);
        const float r = Mix(15, 3, t);
        c.Fill(Circle(p, r), WithAlpha(MixCol(Hex("#FFE45C"), Hex("#FF4A2E"), t), 0.9f - 0.6f * t),
               1.5f);
      }
      break;
    }
    case 3: {  // bubbles
      const float ts[] = {0.28f, 0.45f, 0.6f, 0.73f, 0.84f, 0.93f};
      const float rs[] = {9, 7.5f, 6, 5, 4, 3};
      for (int i = 0; i < 6; ++i) {
        const V2 p = along(ts[i]) + n * ((i % 2 ? 1.0f : -1.0f) * 5);
        c.Fill(Circle(p, rs[i]), Hex("#9EE7FF55"));
        c.Fill(Ring(p, rs[i], 1.1f), Hex("#4FC3F7"));
        c.Fill(Circle(p + V2{-rs[i] * 0.4f, -rs[i] * 0.4f}, rs[i] * 0.22f), Grey(1, 0.9f));
      }
      break;
    }
    case 4: {  // stars
      const float ts[] = {0.3f, 0.5f, 0.67f, 0.82f, 0.94f};
      const float rs[] = {11, 9, 7, 5.5f, 4};
      for (int i = 0; i < 5; ++i) {
        const V2 p = along(ts[i]) + n * ((i % 2 ? 1.0f : -1.0f) * 6);
        DrawStar(c, p, rs[i], Hex("#E38B12"), Hex("#FFE27A"), Hex("#FFB81F"));
      }
      break;
    }
    case 5: {  // hearts
      const float ts[] = {0.3f, 0.5f, 0.67f, 0.82f, 0.94f};
      const float rs[] = {10, 8.5f, 7, 5.5f, 4};
      for (int i = 0; i < 5; ++i) {
        const V2 p = along(ts[i]) + n * ((i % 2 ? 1.0f : -1.0f) * 6);
        const Sdf h = Heart(p, rs[i]);
        c.Fill(h, Hex("#D6336C"));
        c.Fill(Offset(h, -1.2f),
               Linear(p + V2{0, -rs[i]}, p + V2{0, rs[i]}, Hex("#FF8FB8"), Hex("#FF4F8B")));
        c.Fill(Circle(p + V2{-rs[i] * 0.45f, -rs[i] * 0.3f}, rs[i] * 0.18f), Grey(1, 0.8f));
      }
      break;
    }
    case 6: {  // comet
      const Sdf tailShape = Polygon({ball + n * 15.0f, tail, ball - n * 15.0f});
      c.Fill(tailShape, Linear(ball, tail, Hex("#7FE3FFE0"), Hex("#7FE3FF00")), 1.5f);
      c.Fill(Polygon({ball + n * 8.0f, along(0.75f), ball - n * 8.0f}),
             Linear(ball, along(0.75f), Grey(1, 0.9f), Grey(1, 0)), 1);
      for (const V2 s : {along(0.45f) + n * 12.0f, along(0.7f) - n * 9.0f, along(0.88f) + n * 5.0f})
        c.Fill(Star(s, 4, 5, 1.2f), Grey(1, 0.95f));
      break;
    }
    case 7: {  // confetti
      const Col cols[] = {Hex("#FF5C8A"), Hex("#FFC21A"), Hex("#1FC8B4"), Hex("#8B6BFF")};
      const float ts[] = {0.26f, 0.36f, 0.47f, 0.55f, 0.64f, 0.72f, 0.8f, 0.88f, 0.95f};
      for (int i = 0; i < 9; ++i) {
        const float side = std::sin(static_cast<float>(i) * 2.4f) * 12;
        const V2 p = along(ts[i]) + n * side;
        const float s = Mix(5.5f, 3, ts[i]);
        c.Fill(Box(p, {s, s * 0.55f}, s * 0.2f, static_cast<float>(i) * 37), cols[i % 4]);
      }
      break;
    }
    default: {  // neon
      const Col glow = Hex("#B45CFF"), core = Hex("#F2E2FF");
      const V2 pts[] = {ball, along(0.3f) + n * 9.0f, along(0.5f) - n * 8.0f,
                        along(0.72f) + n * 7.0f, along(0.95f)};
      for (int i = 0; i < 4; ++i)
        c.Fill(Capsule(pts[i], pts[i + 1], 7 - static_cast<float>(i)), WithAlpha(glow, 0.45f), 5);
      for (int i = 0; i < 4; ++i)
        c.Fill(Capsule(pts[i], pts[i + 1], 3.2f - 0.5f * static_cast<float>(i)), glow);
      for (int i = 0; i < 4; ++i)
        c.Fill(Capsule(pts[i], pts[i + 1], 1.3f - 0.2f * static_cast<float>(i)), core);
      for (const V2 s :
           {along(0.4f) - n * 12.0f, along(0.62f) + n * 14.0f, along(0.85f) - n * 8.0f})
        c.Fill(Circle(s, 2.4f), glow, 1);
      break;
    }
  }
  // The ball the trail follows, in a neutral white.
  SphereBase(c, ball, 16, Hex("#F4F1EC"));
  SphereGloss(c, ball, 16, 0.8f);
}
}  // namespace

int TrailCount() { return static_cast<int>(Trails().size()); }

bool TrailArt(Output& out, const std::string& content) {
  bool ok = true;
  for (int id = 1; id <= TrailCount(); ++id) {
    Canvas c = out.New(128, 128);
    TrailIcon(c, id);
    out.Add("SkinSprite/Trailing/" + std::to_string(id), "trailing", c, 128, 128, "", false);
    const std::string dir = content + "/Effect_Trailing";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = dir + "/trailing_" + std::to_string(id) + ".json";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const std::string json = TemplateJson(id, Trails()[static_cast<size_t>(id - 1)]);
    if (!f || std::fwrite(json.data(), 1, json.size(), f) != json.size()) {
      std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
      ok = false;
    }
    if (f) std::fclose(f);
  }
  return ok;
}

void TrailPreview(Sheet& sh, int id, const Image& bg, const Image& ball, int x, int y, int w, int h,
                  float ppu) {
  sh.Clip(x, y, w, h);
  sh.Draw(bg, static_cast<float>(x) + static_cast<float>(w) / 2,
          static_cast<float>(y) + static_cast<float>(h) / 2, 0,
          static_cast<float>(w) / static_cast<float>(bg.w) * 1.6f);
  // The engine's dot: a disc with a short soft edge.
  Image dot{32, 32, std::vector<unsigned char>(32 * 32 * 4, 255)};
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i) {
      const float dx = (static_cast<float>(i) + 0.5f) / 16 - 1,
                  dy = (static_cast<float>(j) + 0.5f) / 16 - 1;
      dot.rgba[(static_cast<size_t>(j) * 32 + i) * 4 + 3] = static_cast<unsigned char>(
          std::lround(Clamp01((1 - std::sqrt(dx * dx + dy * dy)) * 3) * 255));
    }
  struct Dot {
    V2 at, vel;
    float age, life;
  };
  // The ball swoops from right to left at about 4.5 units a second for 1.3 s, as in play; the
  // emission follows the engine's rules (floor(rate x t) dots, aged before they are emitted).
  const Trail& trail = Trails()[static_cast<size_t>(id - 1)];
  std::vector<std::vector<Dot>> dots(trail.emitters.size());
  std::uint32_t rng = static_cast<std::uint32_t>(id) * 2654435761u;
  auto uniform = [&rng] {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<float>(rng >> 8) / 16777216.0f;
  };
  const float wu = static_cast<float>(w) / ppu, hu = static_cast<float>(h) / ppu;
  auto path = [&](float t) {
    return V2{wu * (0.88f - 0.7f * t), hu * (0.5f + 0.28f * std::sin(t * 5.0f))};
  };
  constexpr float kDt = 1.0f / 60, kRun = 1.3f;
  std::vector<int> emitted(trail.emitters.size(), 0);
  for (float time = 0; time < kRun; time += kDt) {
    const V2 at = path(time / kRun);
    for (size_t k = 0; k < trail.emitters.size(); ++k) {
      const Emitter& e = trail.emitters[k];
      for (Dot& d : dots[k]) {
        d.age += kDt;
        d.vel.y += e.gravity * kDt;  // y down here, so gravity adds
        d.at = d.at + d.vel * kDt;
      }
      std::erase_if(dots[k], [](const Dot& d) { return d.age >= d.life; });
      const int due = static_cast<int>(std::floor(e.rate * time + 1e-4f));
      for (; emitted[k] < due; ++emitted[k]) {
        const float a = uniform() * 2 * kPi;
        dots[k].push_back({at, V2{std::cos(a), std::sin(a)} * e.speed, 0, e.lifetime});
      }
    }
  }
  // As the window draws them: by sorting order, and in hierarchy order among equals.
  std::vector<size_t> order;
  for (int so = -8; so <= 8; ++so)
    for (size_t k = 0; k < trail.emitters.size(); ++k)
      if (trail.emitters[k].sortingOrder == so) order.push_back(k);
  for (const size_t k : order) {
    const Emitter& e = trail.emitters[k];
    const Col c0 = Hex(e.startColor), c1 = Hex(e.endColor);
    for (const Dot& d : dots[k]) {
      const float f = Clamp01(d.age / d.life);
      const float size = Mix(e.startSize, e.endSize, f) * ppu;
      sh.Draw(dot, static_cast<float>(x) + d.at.x * ppu, static_cast<float>(y) + d.at.y * ppu, 0,
              size / 32, MixCol(c0, c1, f));
    }
  }
  const V2 end = path(1);
  sh.Draw(ball, static_cast<float>(x) + end.x * ppu, static_cast<float>(y) + end.y * ppu, 0,
          0.5f * ppu / static_cast<float>(ball.w));
  sh.Clip(0, 0, 0, 0);
}

}  // namespace art
