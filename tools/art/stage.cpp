// The stage art: walls, platforms and every element, and their effects (content/Sprites).

#include <cmath>
#include <string>

#include "common.h"
#include "raster.h"

namespace art {

namespace {

// ---------------------------------------------------------------------------------------------
// Stage art

void Walls(Output& out) {
  {
    // Shapes here are given as centre, half extents and corner radius, so this box reaches from 0
    // to 100 on both axes and fills the picture.
    Canvas c = out.New(100, 100);
    Slab(c, Box({50, 50}, {50, 50}, 16), 3.5f, 10);
    out.Add("Sprites/Wall/block", "wall", c, 100, 100, "staticThemeColor");
  }
  // There is no 7 in the list, so no bar_7 is produced. The length goes into the sprite name, so
  // dropping a number here removes that sprite.
  for (int len : {1, 2, 3, 4, 5, 6, 8}) {
    // One unit of length is 100, the side of the block above: len 3 gives a bar 300 by 50.
    const float w = static_cast<float>(len) * 100, h = 50;
    Canvas c = out.New(w, h);
    Slab(c, Box({w / 2, h / 2}, {w / 2, h / 2}, 14), 3.5f, 10);
    out.Add("Sprites/Wall/bar_" + std::to_string(len), "wall", c, w, h, "staticThemeColor");
  }
  for (int size : {6, 7, 8}) {
    // A whole square frame in one piece, so that its corners show no seams.
    const float w = static_cast<float>(size) * 100, half = w / 2;
    Canvas c = out.New(w, w);
    // The hole is inset by 50, which gives the frame the same thickness as the bars. For size 6,
    // half is 300 and the hole's half extent 250, so the opening runs from 50 to 550. Changing the
    // bar height means changing this inset too.
    Slab(c,
         Subtract(Box({half, half}, {half, half}, 22),
                  Box({half, half}, {half - 50, half - 50}, 10)),
         3.5f, 10);
    out.Add("Sprites/Wall/frame_" + std::to_string(size), "wall", c, w, w, "staticThemeColor");
  }
  {
    // The interior colour of a slab, for stretching over large areas.
    Canvas c = out.New(32, 32, 1);
    // Flooding takes no shape, so there is no rounded corner or rim to be smeared when the picture
    // is stretched.
    c.Flood(Solid(Grey(0.97f)));
    out.Add("Sprites/Wall/fill", "wall", c, 32, 32, "staticThemeColor");
  }
}

// Two discs make the bolt: the smaller leaves a darker rim of 0.35 r showing. At r = 4.5 the inner
// radius is 2.925 and the rim about 1.6 wide. The gradient runs from light to darker downwards, as
// y grows down the canvas.
void Bolt(Canvas& c, V2 at, float r) {
  c.Fill(Circle(at, r), Grey(0.55f));
  c.Fill(Circle(at, r * 0.65f), Linear(at + V2{0, -r}, at + V2{0, r}, Grey(1.0f), Grey(0.78f)));
}

void Platforms(Output& out) {
  // This must stay constexpr: the slab lambda below reads h without capturing it, which would not
  // compile for an ordinary local float.
  constexpr float h = 40;
  const auto slab = [](float w) { return Box({w / 2, h / 2}, {w / 2, h / 2}, 11); };
  for (int len : {1, 2, 3}) {
    const float w = static_cast<float>(len) * 100;
    Canvas c = out.New(w, h);
    Slab(c, slab(w));
    Bolt(c, {16, h / 2}, 4.5f);
    Bolt(c, {w - 16, h / 2}, 4.5f);
    // Length 2 keeps the bare name, so the results are plain_1, plain and plain_3; there is no
    // plain_2.
    out.Add(len == 2 ? "Sprites/Platform/plain" : "Sprites/Platform/plain_" + std::to_string(len),
            "platform", c, w, h, "NormalFloatColor");
  }
  // The special platforms below share the 200 by 40 size of the plain one of length 2, so the same
  // slab outline fits them.
  const float w = 200;
  {
    Canvas c = out.New(w, h);
    Slab(c, slab(w));
    const Col mark = Grey(0.62f);
    // Arrowheads pointing outwards, mirrored about the middle. The offset of 2 grows the triangle
    // and rounds its corners, so the tip at x = 14 reaches out to about 12.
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
        // The marks stand 40, 54 and 68 from the hub on either side, and their half heights drop
        // through 9, 7 and 5, so they taper towards the tips. The farthest on the right ends at
        // 170.5, well inside the 200 width.
        const float x = hub.x + side * (40 + 14 * static_cast<float>(i));
        c.Fill(Box({x, h / 2}, {2.5f, 9.0f - 2 * static_cast<float>(i)}, 2.5f), Grey(0.64f));
      }
    out.Add("Sprites/Platform/rotating", "platform", c, w, h, "NormalRotationColor");
  }
  {
    Canvas c = out.New(w, h);
    Slab(c, slab(w));
    for (float x : {66.0f, 100.0f, 134.0f}) {
      // A downward chevron as one six-point outline: the upper edge dips from y = 12 to 22, and
      // the lower edge is the same line moved down by 7.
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
    // Diagonal bands, 8 painted and 8 clear, in which the slab shows through. fmod keeps the sign
    // of its first argument, so 400 is added to hold the sum positive just outside the top left
    // corner; being 25 x 16 it leaves the phase alone. At (10, 10) the remainder is 4, which is
    // painted; at (10, 20) it is 14, which is clear.
    const Paint stripes = [](V2 p) {
      return std::fmod(p.x + p.y + 400.0f, 16.0f) < 8 ? Grey(0.55f, 0.85f) : Grey(1, 0);
    };
    // The box covers x from 4 to 40, and the inner outline is the slab shrunk by 4, so the stripes
    // follow the rounded corners and leave the rim uncovered.
    c.Fill(Intersect(inner, Box({22, h / 2}, {18, h / 2})), stripes);
    c.Fill(Intersect(inner, Box({w - 22, h / 2}, {18, h / 2})), stripes);
    const Col crack = Grey(0.5f);
    const V2 a[] = {{82, 4}, {90, 15}, {84, 23}, {93, 33}};
    // Four points make three segments, hence the bound of 3; the round capsule ends close the
    // joints.
    for (int i = 0; i < 3; ++i) c.Fill(Capsule(a[i], a[i + 1], 1.3f), crack);
    const V2 b[] = {{118, 36}, {111, 26}, {119, 17}, {113, 8}};
    for (int i = 0; i < 3; ++i) c.Fill(Capsule(b[i], b[i + 1], 1.3f), crack);
    // The two side cracks start at a[1] and b[1], written out again as numbers, so moving either
    // of those points means moving its branch too.
    c.Fill(Capsule({90, 15}, {100, 13}, 1.0f), crack);
    c.Fill(Capsule({111, 26}, {103, 28}, 1.0f), crack);
    out.Add("Sprites/Platform/trigger_fall", "platform", c, w, h, "TriggerFallColor");
  }
}

void Lift(Output& out) {
  {
    Canvas c = out.New(160, 30);
    Slab(c, Box({80, 15}, {64, 11}, 9));
    // The end caps cover x from 0 to 24 and from 136 to 160, while the slab spans 16 to 144. They
    // overlap it by 8 and are drawn after it, which hides its rounded ends.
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
    // The groove runs from y = 12 to 388, stopping 12 short of both rail ends.
    c.Fill(Box({10, 200}, {2.2f, 188}, 2.2f), Grey(0.55f));
    out.Add("Sprites/Lift/rail", "lift", c, 20, 400, "LiftSideColor");
  }
}

void Swing(Output& out) {
  {
    Canvas c = out.New(8, 200);
    const Sdf rope = Box({4, 100}, {3.4f, 100}, 3);
    c.Fill(rope, Grey(0.62f));
    // Shrinking by 0.9 leaves the darker rope colour as an edge. The strands repeat every 7 units,
    // 3.2 dark and 3.8 light, and the x term slants them. At (4, 10) the sum is 415.6, the
    // remainder 2.6, so the point is dark. The 400 keeps the sum positive for fmod.
    c.Fill(Offset(rope, -0.9f), [](V2 p) {
      const float t = std::fmod(p.y + p.x * 1.4f + 400.0f, 7.0f);
      return t < 3.2f ? Grey(0.78f) : Grey(0.96f);
    });
    out.Add("Sprites/Swing/rope", "swing", c, 8, 200, "SwingRoupeColor");
  }
  {
    Canvas c = out.New(140, 28);
    // The eyelets go down before the plank, whose top edge is at y = 6, so it covers their lower
    // part and a loop stands out above it.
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

// The horizontal radius is picked from the sampled point's own y, so the outline changes row by
// row. Down to y = 44 it is a plain ellipse; below, rx shrinks by 0.22 per unit. At y = 74 rx is
// 29.4, which makes the half width about 20.6 instead of 25.2. The lowest point stays at y = 86.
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
    // The knot's tip at y = 87, grown by 1.5, reaches about 85.5, just under the balloon's lower
    // end at 86. Drawn first, it joins the body without a gap.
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
    // The two halves are mirror images through (5, 45), so the string bends one way and then the
    // other with no kink where they meet.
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
    // Five ribs, at 25, 35, 45, 55 and 65. These values are exact in a float, so the <= test does
    // reach the last one.
    for (float x = 25; x <= 65; x += 10) c.Fill(Box({x, 9}, {1.6f, 3.5f}, 1.6f), Grey(0.68f));
    out.Add("Sprites/Spring/pad", "spring", c, 90, 18, "SpringOutThemeColor");
  }
  {
    Canvas c = out.New(70, 40);
    const Col back = Hex("#6F7B8C"), front = Hex("#C9D3DF"), edge = Hex("#4F5A6A");
    for (int i = 0; i < 4; ++i) {
      const V2 o{35, 6 + 9.5f * static_cast<float>(i)};
      const Sdf loop = Subtract(Ellipse(o, 32, 6), Ellipse(o, 27.5f, 3));
      // The upper half of the loop is its far side, painted first and darker. The lower half
      // follows with an edge and a lighter gradient, so it passes in front, and the next loop down
      // is painted over this one.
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
      // Half the chord of a circle of radius 37 at height dy, so the slats end along the guard
      // ring: 37 at the middle, about 28.2 at dy = 24. The max keeps the root real should a slat
      // be placed beyond 37.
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
    // The stops run from the bottom up, so stop 0 is at y = 128. The picture has to be placed with
    // its lower edge at the fan.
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

// Layers from back to front: a soft halo, the swirling disc, the rim, a glint on the rim and five
// sparks. The function draws around a fixed centre of (50, 50), so it needs a 100 by 100 canvas,
// and the caller registers the result.
void Portal(Canvas& c, Col a, Col b, Col deepest) {
  const V2 o{50, 50};
  c.Fill(Circle(o, 46), WithAlpha(a, 0.32f), 4);
  c.Fill(Circle(o, 40), [=](V2 p) {
    const V2 q = p - o;
    const float d = Len(q) / 40, ang = std::atan2(q.y, q.x);
    // Three spiral arms. The angle's factor must be a whole number, or a seam would show where
    // atan2 jumps from pi to -pi. The logarithm of the distance winds the arms, and the 0.05 keeps
    // it finite at the centre, where d is 0.
    const float swirl = 0.5f + 0.5f * std::sin(ang * 3 + std::log(d + 0.05f) * 5.0f);
    const Col deep = MixCol(deepest, Shade(b, -0.15f), Smooth(0.0f, 1.0f, d));
    // The arms fade out towards the centre, leaving it dark, and even at the rim they cover at
    // most 0.75 of the deep colour.
    return MixCol(deep, Shade(a, 0.35f), swirl * Smooth(0.1f, 1.0f, d) * 0.75f);
  });
  c.Fill(Ring(o, 40, 4.5f), Linear(o + V2{-40, -40}, o + V2{40, 40}, Shade(a, 0.35f), b));
  c.Fill(Arc(o, 40, 1.3f, 200, 290), Grey(1, 0.75f));
  for (int i = 0; i < 5; ++i) {
    // The sparks sit at radii 14, 18, 22, 26 and 30, turned by 70 degrees from one to the next, so
    // they stay inside the disc of radius 40.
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
      // Ticks 45 degrees apart, running from 41 to 48 out from the centre, across the rim and into
      // the halo.
      c.Fill(Capsule(o + Rotate({41, 0}, a), o + Rotate({48, 0}, a), 2.2f), Grey(1, 0.95f), 1);
    }
    out.Add("Sprites/Portal/exit_pair", "portal", c, 100, 100);
  }
  const V2 o{20, 20};
  // The position in this array sets the sprite number: marks[0], the dot, becomes mark_1.
  // Reordering it changes which shape a number shows, and a fifth mark needs the loop bound below
  // raised.
  const Sdf marks[] = {
      Circle(o, 9),
      Polygon({{20, 30}, {9.5f, 11}, {30.5f, 11}}),
      Box(o, {8.5f, 8.5f}, 1.5f),
      Box(o, {8, 8}, 1.5f, 45),
  };
  for (int i = 0; i < 4; ++i) {
    Canvas c = out.New(40, 40);
    // A dark, half-clear copy grown by 3 goes behind the white mark, so that it stands out on the
    // pale portal.
    c.Fill(Offset(marks[i], 3), Grey(0.1f, 0.55f), 1.5f);
    c.Fill(marks[i], Grey(1), 1);
    out.Add("Sprites/Portal/mark_" + std::to_string(i + 1), "portal", c, 40, 40);
  }
}

void Effects(Output& out) {
  {
    Canvas c = out.New(64, 64);
    // The alpha reaches zero at radius 32, exactly the picture's edge, so the glow shows no square
    // border.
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

}  // namespace

// Draws on a canvas the caller owns and registers, around a fixed centre of (40, 40). The blades
// reach at most 37.5 from it, so an 80 by 80 canvas holds them.
void FanBlades(Canvas& c, Col blade) {
  const V2 o{40, 40};
  for (int i = 0; i < 4; ++i) {
    const float a = 90.0f * static_cast<float>(i) + 20.0f;
    const V2 at = o + Rotate({19, 0}, a);
    // The blade's centre lies 19 out along its spoke, but the ellipse is turned 18 degrees further
    // than the spoke, which gives the blades their pitch.
    const Sdf s = RotateAbout(Ellipse(at, 18.5f, 10.5f), at, a + 18);
    c.Fill(s, Shade(blade, -0.4f));
    c.Fill(Offset(s, -2.0f),
           Linear(o, at + Rotate({18, 0}, a), Shade(blade, -0.1f), Shade(blade, 0.25f)));
    c.Fill(Offset(RotateAbout(Ellipse(at + Rotate({3, -3}, a), 11, 3.5f), at, a + 18), 0),
           Grey(1, 0.3f), 1);
  }
  // The hub comes last because the blades' inner ends run almost to the centre; this disc of
  // radius 10 hides where they meet.
  c.Fill(Circle(o, 10), Hex("#3E4654"));
  c.Fill(Circle(o, 7.5f), Linear(o + V2{0, -8}, o + V2{0, 8}, Hex("#E6EBF2"), Hex("#98A3B3")));
  c.Fill(Circle(o + V2{-2, -2}, 2), Grey(1, 0.8f));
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
    // The same drawing as the paired portals, but with its colours painted in: blue and violet
    // here, orange and red for the exit below.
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
    // Neighbouring arrows are 30 apart and 24 wide once grown by 1, so gaps of 6 remain. They
    // point down, towards larger y, so another side of the frame needs the picture turned.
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

}  // namespace art
