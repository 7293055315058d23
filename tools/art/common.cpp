/*
 * Supplies the theme palettes, the bookkeeping for interface sprites and the layered drawing
 * routines behind the art. Shapes are distance functions that are negative inside, so a negative
 * Offset shrinks a shape and the negated distance is the depth below its outline. The drawing
 * routines paint back to front on the caller's Canvas, so the order of their fills matters. Apart
 * from Slab, whose rim and depth are fixed lengths, they size details as fractions of the radius,
 * and highlights sit to the upper left to keep one light direction.
 */
#include "common.h"

#include <cmath>

namespace art {

// The index is not checked, so id must be 0 to kThemes - 1. Rows are filled by position and must
// follow the field order of Theme, ending with the corner radius.
const Theme& ThemeOf(int id) {
  static const Theme themes[kThemes] = {
      // 0: warm paper, slate frame
      {Hex("#FBF6EC"), Hex("#F4EDE0"), Hex("#ECDFCB"), Hex("#5B6C8F"), Hex("#FF7A3D"),
       Hex("#2FB67A"), Hex("#46536B"), Hex("#FF9F5A"), Hex("#FF8A4C"), Hex("#E38B12"),
       Hex("#5F7BB0"), Hex("#FFFDF8"), Hex("#46536B"), 30},
      // 1: morning sky, sea-blue frame
      {Hex("#F1F8FB"), Hex("#E4F1F6"), Hex("#D3E8F0"), Hex("#3F7C9A"), Hex("#FF5D73"),
       Hex("#FFB21E"), Hex("#2E5A70"), Hex("#FFC15A"), Hex("#FF6F7F"), Hex("#E48A10"),
       Hex("#3E8FC0"), Hex("#FCFEFF"), Hex("#2E5A70"), 38},
      // 2: lavender dusk, violet frame
      {Hex("#F7F1FA"), Hex("#EEE6F4"), Hex("#E2D6EE"), Hex("#7A5C99"), Hex("#21C2B0"),
       Hex("#FF6B45"), Hex("#4F3D66"), Hex("#5FD8C8"), Hex("#B07CE0"), Hex("#E0841E"),
       Hex("#2FB8AA"), Hex("#FFFBFF"), Hex("#4F3D66"), 44},
      // 3: spring meadow, leaf frame
      {Hex("#F4F8EE"), Hex("#EAF2E2"), Hex("#DAEBD1"), Hex("#4F8A5B"), Hex("#FF5A5F"),
       Hex("#3D8BF2"), Hex("#355E40"), Hex("#FFB347"), Hex("#5FB36E"), Hex("#DD8A14"),
       Hex("#4A9BE8"), Hex("#FDFFF8"), Hex("#355E40"), 22},
  };
  return themes[id];
}

// Position in each list is the theme id. The staticThemeColor row repeats the wall colours of
// ThemeOf, so change both together.
const std::map<std::string, std::vector<const char*>>& TintLists() {
  static const std::map<std::string, std::vector<const char*>> lists = {
      {"staticThemeColor", {"#5B6C8F", "#3F7C9A", "#7A5C99", "#4F8A5B"}},
      {"NormalFallColor", {"#E8A15A", "#F2A65A", "#E58FA8", "#D9A441"}},
      {"NormalMoveColor", {"#6FB3A8", "#5FA8D3", "#9C89D9", "#7CC17A"}},
      {"TriggerFallColor", {"#E07A6B", "#E76F51", "#D97BA8", "#C96F4A"}},
      {"NormalRotationColor", {"#8C9EFF", "#4CC9F0", "#B388FF", "#90BE6D"}},
      {"SpringOutThemeColor", {"#F6C453", "#FFD166", "#FFD6A5", "#F9C74F"}},
      {"SpringInThemeColor", {"#A7794A", "#B08050", "#A47148", "#8C6D46"}},
      {"LiftStandColor", {"#7D8BA8", "#6C8EA4", "#8E7AA8", "#6F9070"}},
      {"LiftSideColor", {"#B9C3D6", "#A9C6D8", "#C7B8DA", "#A8C6A4"}},
      {"SwingRoupeColor", {"#C9B79C", "#B8C4CC", "#C8B8C8", "#B7C4A8"}},
      {"SwingStandColor", {"#8A7C6B", "#6F7F8A", "#7F6F86", "#6F7F66"}},
      {"NormalFloatColor", {"#9AD1D4", "#A0E1EB", "#C8C2F0", "#B5E2A8"}},
      {"FanGanColor", {"#7A8699", "#6D8799", "#85789A", "#6D8A70"}},
  };
  return lists;
}

void Output::AddUi(const std::string& path, Image img, int border, const std::string& purpose) {
  const size_t at = path.find("Skin_");
  // One character after "Skin_" is taken: a path containing "Skin_2" goes to "ui2", and a path
  // without the marker goes to plain "ui".
  const std::string group = at == std::string::npos ? "ui" : "ui" + path.substr(at + 5, 1);
  sprites.push_back({path, group, "", 0, 0, false, std::move(img), border, purpose});
}

// Linear search in which the first of any duplicate paths wins. The pointer refers into the
// vector, so a later Add or AddUi may invalidate it.
const Sprite* Output::Find(const std::string& path) const {
  for (const Sprite& s : sprites)
    if (s.path == path) return &s;
  return nullptr;
}

Paint Bevel(Sdf s, float depth, Col edge, Col inner) {
  // The lambda copies the shape and colours, so the Paint stays valid after the arguments are
  // gone.
  return [=](V2 p) { return MixCol(edge, inner, Smooth(0, depth, -s(p))); };
}

void Slab(Canvas& c, const Sdf& s, float rim, float depth) {
  c.Fill(s, Grey(0.60f));
  const Sdf in = Offset(s, -rim);
  c.Fill(in, Bevel(in, depth, Grey(0.80f), Grey(0.97f)));
  // A thin light line just inside the rim; with the default rim of 3 it runs from 4.2 to 5.4
  // inside the outline.
  c.Fill(Subtract(Offset(in, -1.2f), Offset(in, -2.4f)), Grey(1, 0.55f));
}

void SphereBase(Canvas& c, V2 o, float r, Col base) {
  // The gradient centre is about 0.48r from o, so the far edge lies 1.48r away, just within the
  // 1.55r radius, and nearly reaches the darkest stop.
  c.Fill(Circle(o, r),
         RadialStops(o + V2{-r * 0.32f, -r * 0.36f}, r * 1.55f,
                     {{0.0f, Shade(base, 0.30f)}, {0.45f, base}, {1.0f, Shade(base, -0.30f)}}));
}

// Call after the disc is painted, since this only adds layers. k scales their opacity, not their
// size.
void SphereGloss(Canvas& c, V2 o, float r, float k) {
  const Sdf disc = Circle(o, r);
  // The 1.3r circle covers the whole disc, so what remains is a crescent outside the shifted
  // circle, about 0.31r thick at the lower right.
  c.Overlay(Intersect(disc, Subtract(Circle(o, r * 1.3f),
                                     Circle(o + V2{-r * 0.20f, -r * 0.24f}, r * 1.0f))),
            Grey(0, 0.22f * k), r * 0.14f);
  c.Overlay(Intersect(disc, Ring(o, r, r * 0.07f)), Grey(0, 0.20f * k));
  const V2 h = o + V2{-r * 0.36f, -r * 0.44f};
  c.Fill(RotateAbout(Ellipse(h, r * 0.30f, r * 0.15f), h, -40), Grey(1, 0.78f * k), r * 0.05f);
  c.Fill(Circle(o + V2{r * 0.16f, -r * 0.70f}, r * 0.06f), Grey(1, 0.55f * k));
}

// Expects a0 <= a1; the angles may lie outside one turn.
Sdf Arc(V2 c, float r, float hw, float a0, float a1) {
  const float r0 = a0 * kPi / 180, r1 = a1 * kPi / 180;
  const V2 e0 = c + V2{std::cos(r0), std::sin(r0)} * r, e1 = c + V2{std::cos(r1), std::sin(r1)} * r;
  return [=](V2 p) {
    const V2 q = p - c;
    float a = std::atan2(q.y, q.x);
    while (a < r0) a += 2 * kPi;
    while (a > r0 + 2 * kPi) a -= 2 * kPi;
    // The angle was first shifted into the turn starting at r0. For an arc from 300 to 390
    // degrees, a point at 10 becomes 370 and counts as on the stroke; one at 100 becomes 460 and
    // is measured to the nearer end cap.
    if (a <= r1) return std::abs(Len(q) - r) - hw;
    return std::min(Len(p - e0), Len(p - e1)) - hw;
  };
}

void ArrowArc(Canvas& c, V2 o, float r, float hw, float headDeg, float sweep, bool ccw, Col col) {
  // Angles grow clockwise on screen (y down): a counter-clockwise arrow's tail lies clockwise
  // of its head.
  const float start = ccw ? headDeg : headDeg - sweep;
  c.Fill(Arc(o, r, hw, start, start + sweep), col);
  const V2 e = o + Rotate({r, 0}, headDeg);
  // At headDeg 0 the head is at the right of the circle, where counter-clockwise travel points up,
  // which is negative y.
  const V2 tangent = Rotate({0, ccw ? -1.0f : 1.0f}, headDeg);
  const V2 nrm = Rotate({1, 0}, headDeg);
  // The base passes through the arc's end and is wider than the stroke, so the head covers the
  // round cap.
  c.Fill(Offset(Polygon({e + tangent * (hw * 2.9f), e + nrm * (hw * 2.4f), e - nrm * (hw * 2.4f)}),
                hw * 0.33f),
         col);
}

Sdf Heart(V2 c, float s) {
  const Sdf lobes = Union(Circle(c + V2{-s * 0.48f, -s * 0.18f}, s * 0.54f),
                          Circle(c + V2{s * 0.48f, -s * 0.18f}, s * 0.54f));
  // The triangle overlaps both lobes to close the gap between them, and the offset rounds its
  // point.
  const Sdf tip = Offset(
      Polygon({c + V2{-s * 0.93f, s * 0.02f}, c + V2{s * 0.93f, s * 0.02f}, c + V2{0, s * 0.98f}}),
      s * 0.06f);
  return Union(lobes, tip);
}

void DrawStar(Canvas& c, V2 o, float outer, Col edge, Col top, Col bottom) {
  const float inner = outer * 0.48f, round = outer * 0.1f;
  const Sdf s = Star(o, 5, outer, inner, 0, round);
  c.Fill(s, edge);
  // Shrinking the same star leaves the edge colour showing as an even rim.
  const Sdf body = Offset(s, -outer * 0.09f);
  c.Fill(body, Linear(o + V2{0, -outer}, o + V2{0, outer}, top, bottom));
  // A raised centre: the inner star catches the light.
  const Sdf core = Star(o + V2{0, outer * 0.02f}, 5, outer * 0.56f, inner * 0.56f, 0, round * 0.5f);
  c.Fill(core, WithAlpha(Shade(top, 0.45f), 0.55f), outer * 0.05f);
  const V2 h = o + V2{-outer * 0.28f, -outer * 0.30f};
  c.Fill(RotateAbout(Ellipse(h, outer * 0.16f, outer * 0.07f), h, -35), Grey(1, 0.85f),
         outer * 0.02f);
}

void DrawCoin(Canvas& c, V2 o, float r) {
  const float k = r / 45;
  c.Fill(Circle(o, r), Hex("#D98A06"));
  // Raising the smaller face makes the dark edge look thick below: at r = 45 about 4 units show at
  // the bottom and almost none at the top.
  c.Fill(Circle(o + V2{0, -2 * k}, r * 0.955f),
         Linear(o + V2{0, -r}, o + V2{0, r}, Hex("#FFE27A"), Hex("#FFB21E")));
  c.Fill(Ring(o + V2{0, -1 * k}, r * 0.71f, 2.5f * k), Hex("#E89A10"));
  DrawStar(c, o, r * 0.44f, Hex("#E89A10"), Hex("#FFF3B0"), Hex("#FFD24A"));
  const V2 h = o + V2{-r * 0.44f, -r * 0.53f};
  c.Fill(RotateAbout(Ellipse(h, r * 0.27f, r * 0.11f), h, -40), Grey(1, 0.6f), 1.5f * k);
}

}  // namespace art
