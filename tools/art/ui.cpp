// The interface pictures, one set per theme under UI/Sprite/Skin_N with the same names in every
// set, so that a theme change can swap a whole screen's pictures by name. Sizes are pixels of
// the 1080 x 1920 reference canvas. Stretchable pieces keep everything that must not stretch
// inside their 9-slice border and are uniform along the middle strips.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common.h"

namespace art {

namespace {

// ---------------------------------------------------------------------------------------------
// The finish shared by every piece

/// A half plane: inside above the line y = `y` (y down).
Sdf Above(float y) {
  // Negative values count as inside, so a point at y 40 under a line at 50 gives -10 and one at 60
  // gives 10. The result is a plain distance, so it combines with Intersect and Offset like the
  // other shapes.
  return [=](V2 p) { return p.y - y; };
}

// Fills the silhouette of `s` in black, moved down by `drop` with an edge `soft` pixels wide. It
// has to run before the piece itself is drawn, which then covers all but the part that sticks out,
// and the canvas needs room for drop plus softness below the piece.
void Shadow(Canvas& c, const Sdf& s, float drop, float soft, float alpha) {
  c.Fill(Translate(s, {0, drop}), Grey(0, alpha), soft);
}

/// A raised, glossy piece: its face over a darker lip `lip` pixels deep, over a soft shadow.
/// `y0` and `y1` are the top and bottom of the face, for its light.
void Raised(Canvas& c, const Sdf& face, float y0, float y1, float lip, Col col) {
  // The layers go from back to front. The shadow drops 3 px further than the lip, so a sliver of
  // it still shows below the lip.
  Shadow(c, face, lip + 3, 5, 0.2f);
  // The lip is the whole face moved down; the face drawn next hides all of it but the lower
  // crescent.
  c.Fill(Translate(face, {0, lip}), Shade(col, -0.32f));
  // Both gradient points have x 0, so the light changes with height alone and the middle columns
  // stay alike when the piece is stretched sideways.
  c.Fill(face, Linear({0, y0}, {0, y1}, Shade(col, 0.24f), Shade(col, -0.04f)));
  // A lit top edge and a gloss that fades out towards the middle.
  c.Fill(Subtract(face, Translate(face, {0, 3})), Grey(1, 0.45f));
  // With the face of a pill button, y0 6 and y1 110, the gloss ends at 6 + 104 x 0.5 = 58.
  const float mid = y0 + (y1 - y0) * 0.5f;
  // The gloss is cut off at `mid`, the same height at which its gradient reaches zero alpha, so
  // the cut leaves no visible edge. Moving one without the other would draw a line across the
  // face.
  c.Fill(Intersect(Offset(face, -5), Above(mid)),
         Linear({0, y0}, {0, mid}, Grey(1, 0.3f), Grey(1, 0)));
  // Soft shade along the bottom of the face.
  c.Overlay(Subtract(face, Translate(face, {0, -4})), Grey(0, 0.08f), 2);
}

/// A card: a rim a shade darker than its face, a soft shadow and a lit inner top edge.
void Card(Canvas& c, const Sdf& s, const Theme& t, Col face, float y0, float y1, float shadow = 1) {
  // `shadow` scales the opacity alone, not the drop or the softness. Passing 0 makes the shadow
  // fully transparent, for callers that have already drawn their own.
  Shadow(c, s, 5, 9, 0.15f * shadow);
  // The full shape is filled in the rim colour first; the face, 3 px smaller on each side, then
  // leaves a 3 px rim of it showing.
  c.Fill(s, MixCol(face, t.ink, 0.26f));
  const Sdf in = Offset(s, -3);
  c.Fill(in, Linear({0, y0}, {0, y1}, Shade(face, 0.4f), Shade(face, -0.035f)));
  // Taking away a copy moved 2.5 px down leaves a strip where the edge faces upwards and nothing
  // along straight vertical sides, which gives light from above.
  c.Fill(Subtract(in, Translate(in, {0, 2.5f})), Grey(1, 0.7f));
}

/// The theme's small mark on dialogs, buttons and covers: paper dots, a cloud in the sky,
/// twinkles at dusk, leaves in the meadow. `k` scales it about `at`.
void Motif(Canvas& c, int theme, V2 at, float k, Col col) {
  // The number picks the drawing and a number without a case of its own gets the leaves. Offsets
  // and radii are multiplied by `k`, so the mark keeps its proportions at each size.
  switch (theme) {
    case 0:
      // The dots are filled one by one, which works with a translucent colour because they do not
      // touch: the second centre is about 14.3k away, more than the radii 6k + 3.5k.
      c.Fill(Circle(at, 6 * k), col);
      c.Fill(Circle(at + V2{13 * k, -6 * k}, 3.5f * k), col);
      c.Fill(Circle(at + V2{-12 * k, 5 * k}, 3 * k), col);
      break;
    case 1:
      // The puffs and the flat base overlap, so they are joined into one shape and filled once.
      // Callers pass translucent white, and separate fills would show brighter patches where the
      // parts meet.
      c.Fill(Union(Union(Circle(at, 9 * k), Circle(at + V2{10 * k, 3 * k}, 7 * k)),
                   Union(Circle(at + V2{-10 * k, 3 * k}, 6 * k),
                         Box(at + V2{0, 6 * k}, {15 * k, 4 * k}, 4 * k))),
             col);
      break;
    case 2:
      c.Fill(Star(at, 4, 11 * k, 2.6f * k), col);
      c.Fill(Star(at + V2{15 * k, -7 * k}, 4, 6 * k, 1.5f * k), col);
      c.Fill(Star(at + V2{-14 * k, 6 * k}, 4, 5 * k, 1.3f * k), col);
      break;
    default:
      for (float side : {-1.0f, 1.0f}) {
        const V2 l = at + V2{side * 8 * k, 0};
        // Two circles of radius 9k with centres 6k above and below `l` share a lens 6k high and
        // about 13.4k wide, pointed at its left and right ends.
        const Sdf leaf =
            Intersect(Circle(l + V2{0, -6 * k}, 9 * k), Circle(l + V2{0, 6 * k}, 9 * k));
        // Multiplying the angle by `side` turns the two leaves in opposite directions, so that
        // they mirror each other about `at`.
        c.Fill(RotateAbout(leaf, l, side * 55), col);
      }
      break;
  }
}

/// A pill (or round button) face centred at o.
Sdf Pill(V2 o, V2 half) { return Box(o, half, half.y); }

// ---------------------------------------------------------------------------------------------
// White glyphs (96 x 96), the same in every theme; the Image colour tints them

struct Glyph {
  // `name` is appended to the directory of a theme, so it must differ from the other glyph names
  // and from the names ThemeSet uses for its own pieces. `purpose` goes into the description
  // handed to Output.
  std::string name, purpose;
  // The finished pixels, kept as an Image so that the same picture can be added to each theme
  // without drawing it again.
  Image img;
};

// Draws the glyphs once and returns them in the order of the add calls. `out` serves here just to
// make canvases; registering the pictures is left to ThemeSet::Draw.
std::vector<Glyph> Glyphs(const Output& out) {
  std::vector<Glyph> gs;
  const Col w = Grey(1);
  const V2 o{48, 48};
  // Runs `draw` at once on a fresh canvas and stores the result. Because the drawing is done
  // before `add` returns, the lambdas below may capture local variables by reference.
  auto add = [&](const std::string& name, const std::string& purpose,
                 const std::function<void(Canvas&)>& draw) {
    Canvas c = out.New(96, 96);
    draw(c);
    gs.push_back({name, purpose, ToImage(c)});
  };
  // Cuts `hole` out of what is drawn so far.
  auto cut = [](Canvas& c, const Sdf& hole) { c.Mask(Subtract(Box({48, 48}, {60, 60}), hole)); };

  add("icon_pause", "pause", [&](Canvas& c) {
    c.Fill(Box({36, 48}, {7, 26}, 5), w);
    c.Fill(Box({60, 48}, {7, 26}, 5), w);
  });
  add("icon_play", "play, resume", [&](Canvas& c) {
    // The triangle is given 5 px too small and then grown, which puts its left edge at x 31
    // instead of 36.
    c.Fill(Offset(Polygon({{36, 24}, {72, 48}, {36, 72}}), 5), w);
  });
  add("icon_retry", "retry", [&](Canvas& c) { ArrowArc(c, o, 25, 7, 300, 260, false, w); });
  add("icon_home", "home, main menu", [&](Canvas& c) {
    c.Fill(Offset(Polygon({{48, 16}, {82, 46}, {14, 46}}), 3), w);
    c.Fill(Box({48, 60}, {22, 18}, 4), w);
    // The box inside `cut` spans -12 to 108 on both axes, more than the 96 px canvas, so the mask
    // removes the door and nothing else. A cut has to follow the fills it goes through, as a later
    // fill would cover the hole again.
    cut(c, Box({48, 68}, {7, 12}, 3));
  });
  add("icon_next", "next stage", [&](Canvas& c) {
    // The chevrons start at x 30 and 54, and the two strokes of a chevron meet 18 px to the right,
    // at 48 and 72. The strokes overlap at the tip, which does not show because the white is
    // opaque.
    for (float x : {30.0f, 54.0f}) {
      c.Fill(Capsule({x, 26}, {x + 18, 48}, 7), w);
      c.Fill(Capsule({x + 18, 48}, {x, 70}, 7), w);
    }
  });
  add("icon_back", "back, return", [&](Canvas& c) {
    c.Fill(Capsule({30, 48}, {74, 48}, 7), w);
    c.Fill(Capsule({28, 48}, {48, 28}, 7), w);
    c.Fill(Capsule({28, 48}, {48, 68}, 7), w);
  });
  add("icon_close", "close", [&](Canvas& c) {
    c.Fill(Capsule({26, 26}, {70, 70}, 7), w);
    c.Fill(Capsule({70, 26}, {26, 70}, 7), w);
  });
  add("icon_check", "done, in use", [&](Canvas& c) {
    c.Fill(Capsule({22, 50}, {40, 68}, 7.5f), w);
    c.Fill(Capsule({40, 68}, {74, 30}, 7.5f), w);
  });
  add("icon_settings", "settings", [&](Canvas& c) {
    Sdf gear = Circle(o, 26);
    // A bar passes through the centre and reaches 36 px from it, 10 px beyond the disc of 26, so
    // one bar forms two opposite teeth. The step is 22.5 x 2 = 45 degrees, which spaces eight
    // teeth evenly round the rim.
    for (int i = 0; i < 8; ++i)
      gear = Union(gear, Box(o, {7, 36}, 3, 22.5f * 2 * static_cast<float>(i)));
    c.Fill(Subtract(gear, Circle(o, 11)), w);
  });
  add("icon_lock", "locked", [&](Canvas& c) {
    // With y down, 180 to 360 degrees is the upper half of the circle, so the shackle arches over
    // the body.
    c.Fill(Arc({48, 40}, 17, 6, 180, 360), w);
    c.Fill(Box({48, 40}, {23, 3}), w);  // joins the shackle to the body without a gap
    c.Fill(Box({48, 60}, {27, 22}, 7), w);
    cut(c, Union(Circle({48, 56}, 5.5f), Box({48, 64}, {2.6f, 8}, 2)));
  });
  add("icon_video", "rewarded video", [&](Canvas& c) {
    c.Fill(Box({44, 48}, {30, 22}, 8), w);
    c.Fill(Offset(Polygon({{70, 40}, {88, 28}, {88, 68}, {70, 56}}), 2), w);
    // The play sign is a hole, not a darker fill: the glyph is tinted as a whole, so transparency
    // is the means to show a second shape in it.
    cut(c, Offset(Polygon({{36, 37}, {54, 48}, {36, 59}}), 1.5f));
  });
  add("icon_shop", "skin shop", [&](Canvas& c) {
    // The outline is symmetric about x 48: a point at x has its partner at 96 - x, as (7, 42) and
    // (89, 42). Move such points in pairs.
    const Sdf shirt = Offset(Polygon({{34, 18},
                                      {18, 25},
                                      {7, 42},
                                      {20, 52},
                                      {28, 46},
                                      {28, 80},
                                      {68, 80},
                                      {68, 46},
                                      {76, 52},
                                      {89, 42},
                                      {78, 25},
                                      {62, 18}}),
                             3);
    // The neckline is the lower part of a circle that reaches down to y 26.
    c.Fill(Subtract(shirt, Circle({48, 13}, 13)), w);
  });
  add("icon_store", "coin store", [&](Canvas& c) {
    const Sdf bag = Union(Circle({48, 60}, 28), Box({48, 32}, {11, 8}, 3));
    c.Fill(bag, w);
    c.Fill(Union(Ellipse({38, 19}, 10, 7), Ellipse({58, 19}, 10, 7)), w);
    cut(c, Union(Box({48, 36}, {16, 2.2f}),
                 Star({48, 63}, 5, 14, 6.5f, 0, 1.5f)));  // the tie and a star stamp
  });
  add("icon_list", "chapters, stage list", [&](Canvas& c) {
    for (float y : {28.0f, 48.0f, 68.0f}) {
      c.Fill(Circle({24, y}, 6.5f), w);
      c.Fill(Capsule({40, y}, {76, y}, 6), w);
    }
  });
  // Kept as a named lambda because the "on" and "off" pictures draw the same notes, and the icon
  // should not jump when the setting is switched.
  auto notes = [&](Canvas& c) {
    c.Fill(RotateAbout(Ellipse({30, 70}, 11, 8), {30, 70}, -25), w);
    c.Fill(RotateAbout(Ellipse({68, 62}, 11, 8), {68, 62}, -25), w);
    c.Fill(Box({38.5f, 45}, {3.5f, 25}), w);
    c.Fill(Box({76.5f, 37}, {3.5f, 25}), w);
    c.Fill(Polygon({{35, 20}, {80, 10}, {80, 24}, {35, 34}}), w);
  };
  add("icon_music_on", "music on", notes);
  // Order matters here: first a band of radius 11 is cleared through what is drawn, then a bar of
  // radius 5.5 is laid into it. The 5.5 px left free on either side keeps the white bar apart from
  // the white notes.
  auto slash = [&](Canvas& c) {
    cut(c, Capsule({16, 16}, {80, 80}, 11));
    c.Fill(Capsule({18, 18}, {78, 78}, 5.5f), w);
  };
  add("icon_music_off", "music off", [&](Canvas& c) {
    notes(c);
    slash(c);
  });
  // Shared by both sound icons, for the same reason as the notes. It stays in the left part of the
  // canvas and leaves the right for the waves or the cross.
  auto speaker = [&](Canvas& c) {
    c.Fill(Box({22, 48}, {10, 13}, 3), w);
    c.Fill(Offset(Polygon({{28, 36}, {48, 19}, {48, 77}, {28, 60}}), 2.5f), w);
  };
  add("icon_sound_on", "sound effects on", [&](Canvas& c) {
    speaker(c);
    // Zero degrees points to the right, so a range from -45 to 45 gives a wave that faces away
    // from the speaker.
    c.Fill(Arc({50, 48}, 15, 4.5f, -45, 45), w);
    c.Fill(Arc({50, 48}, 29, 4.5f, -48, 48), w);
  });
  add("icon_sound_off", "sound effects off", [&](Canvas& c) {
    speaker(c);
    c.Fill(Capsule({62, 36}, {84, 60}, 5), w);
    c.Fill(Capsule({84, 36}, {62, 60}, 5), w);
  });
  add("icon_language", "language", [&](Canvas& c) {
    const Sdf disc = Circle(o, 36);
    Sdf lines = Ring(o, 33, 4.5f);
    // A meridian is an ellipse with a smaller one taken out; the half axes differ by 5 px in both
    // directions (17.5 - 12.5 and 35 - 30).
    lines = Union(lines, Subtract(Ellipse(o, 17.5f, 35), Ellipse(o, 12.5f, 30)));
    lines = Union(lines, Box(o, {2.5f, 34}));
    for (float y : {30.0f, 48.0f, 66.0f}) lines = Union(lines, Box({48, y}, {34, 2.4f}));
    // The straight bars are longer than the globe is wide at their height: at y 30 the disc
    // reaches about 31 px from the centre and the bar 34. Intersecting with the disc trims those
    // ends.
    c.Fill(Intersect(disc, lines), w);
  });
  add("icon_rate", "rate us", [&](Canvas& c) { c.Fill(Heart({48, 50}, 36), w); });
  add("icon_link", "link", [&](Canvas& c) {
    // The two links are the same slotted pill turned by 45 degrees, with centres at equal
    // distances from (48, 48) along the rising diagonal.
    for (const V2 at : {V2{36, 60}, V2{60, 36}})
      c.Fill(Subtract(Box(at, {24, 13}, 13, -45), Box(at, {15, 4.5f}, 4.5f, -45)), w);
  });
  add("icon_spin", "lucky spin", [&](Canvas& c) {
    const V2 m{48, 52};
    c.Fill(Ring(m, 30, 5), w);
    // Three bars through the centre, 60 degrees apart, make the six spokes of the wheel.
    for (int i = 0; i < 3; ++i) c.Fill(Box(m, {2.6f, 28}, 0, 60.0f * static_cast<float>(i)), w);
    c.Fill(Circle(m, 8), w);
    c.Fill(Offset(Polygon({{40, 8}, {56, 8}, {48, 22}}), 2), w);
  });
  add("icon_gift", "gift", [&](Canvas& c) {
    c.Fill(Box({48, 64}, {28, 21}, 5), w);
    c.Fill(Box({48, 38}, {34, 8}, 4), w);
    // `side` mirrors the position and the tilt of a loop, so the bow is symmetric about x 48.
    for (float side : {-1.0f, 1.0f}) {
      const V2 at{48 + side * 11, 21};
      c.Fill(RotateAbout(Subtract(Ellipse(at, 12, 8), Ellipse(at, 6, 3)), at, side * 20), w);
    }
    // The upright slot starts at y 32 while the lid starts at 30, so a 2 px bridge at the top
    // holds the halves of the lid together.
    cut(c, Union(Box({48, 60}, {4, 28}), Box({48, 47.5f}, {40, 1.8f})));
  });
  add("icon_timer", "trial countdown", [&](Canvas& c) {
    const V2 m{48, 54};
    c.Fill(Ring(m, 29, 5.5f), w);
    c.Fill(Box({48, 15}, {10, 4.5f}, 2.5f), w);
    c.Fill(Box({48, 22}, {3.5f, 5}), w);
    c.Fill(Capsule({71, 24}, {76, 29}, 4), w);
    c.Fill(Capsule(m, {48, 37}, 4.5f), w);
    c.Fill(Capsule(m, {60, 60}, 4.5f), w);
  });
  // Category tabs of the shop.
  add("tab_ball", "shop tab: balls", [&](Canvas& c) {
    c.Fill(Circle(o, 34), w);
    // The ring centres lie 38 px to either side of the ball's centre, so just their inner arcs, at
    // x 40 and 56, cross the ball and read as seams.
    cut(c, Union(Ring({10, 48}, 30, 3.5f), Ring({86, 48}, 30, 3.5f)));
  });
  add("tab_trailing", "shop tab: trails", [&](Canvas& c) {
    c.Fill(Circle({66, 30}, 17), w);
    c.Fill(Capsule({48, 42}, {14, 76}, 6), w);
    c.Fill(Capsule({56, 56}, {36, 76}, 5), w);
    c.Fill(Capsule({34, 34}, {14, 54}, 5), w);
  });
  add("tab_button", "shop tab: goal buttons", [&](Canvas& c) {
    // The ellipse is cut flat at y 50 and the base plate begins at 68 - 9 = 59, which leaves a
    // clear gap between the cap and the plate.
    c.Fill(Intersect(Ellipse({48, 54}, 27, 26), Above(50)), w);
    c.Fill(Box({48, 68}, {38, 9}, 4.5f), w);
    cut(c, Box({48, 56}, {40, 2.5f}));
  });
  add("tab_theme", "shop tab: themes", [&](Canvas& c) {
    const Sdf palette =
        Subtract(Ellipse({48, 48}, 40, 33), Circle({64, 66}, 10));  // the thumb notch
    c.Fill(palette, w);
    // The paint wells are holes too, so whatever lies behind the tab shows through them.
    cut(c, Union(Union(Circle({30, 42}, 6.5f), Circle({44, 28}, 6.5f)),
                 Union(Circle({62, 30}, 6.5f), Circle({32, 61}, 6.5f))));
  });
  return gs;
}

// ---------------------------------------------------------------------------------------------
// One theme's set

class ThemeSet {
 public:
  // Holds references to the output and to the theme, so both must outlive this object. The
  // trailing slash in `dir_` lets names be appended directly.
  ThemeSet(Output& out, int theme)
      : out_(out),
        theme_(theme),
        t_(ThemeOf(theme)),
        dir_("UI/Sprite/Skin_" + std::to_string(theme) + "/") {}

  // Registers the whole set of one theme. The shared glyphs go in under this theme's directory
  // with unchanged pixels, and each method below then draws its pieces on canvases of its own.
  void Draw(const std::vector<Glyph>& glyphs) {
    for (const Glyph& g : glyphs) out_.AddUi(dir_ + g.name, g.img, 0, "white glyph: " + g.purpose);
    Buttons();
    Hud();
    Tutorial();
    StageSelection();
    Results();
    Settings();
    Shop();
    Spin();
    Frames();
  }

 private:
  Canvas New(float w, float h) const { return out_.New(w, h); }
  // `border` is the 9-slice border in pixels, with 0 for a piece that has none. Round ends,
  // corners and ornaments have to fit inside it, or they are distorted when the piece is
  // stretched.
  void Add(const std::string& name, const Canvas& c, int border, const std::string& purpose) {
    out_.AddUi(dir_ + name, c, border, purpose);
  }
  // Corner radius of the theme, scaled by `k`. Cards and tiles take their corners from here, so
  // changing `round` in a theme reshapes them together and can push a corner past a fixed border.
  float R(float k = 1) const { return t_.round * k; }
  Col Grey2() const { return MixCol(Hex("#C7CCD4"), t_.ink, 0.12f); }  // switched off, disabled

  // A 360 x 130 pill button in `col`, 9-slice border 64.
  void PillButton(const std::string& name, Col col, const std::string& purpose, float lip = 8) {
    // The face spans x 10 to 350 and y 6 to 110, and those heights are what Raised gets for its
    // light. The round ends stop at x 10 + 52 = 62, inside the 64 px border. Lip and shadow use
    // the free space below: 110 + 11 = 121 of 130.
    Canvas c = New(360, 130);
    Raised(c, Pill({180, 58}, {170, 52}), 6, 110, lip, col);
    Add(name, c, 64, purpose);
  }
  void RoundButton(const std::string& name, Col col, const std::string& purpose) {
    // The circle spans y 4 to 144, so a glyph should be centred on (80, 74) rather than on the
    // middle of the canvas, which also includes the lip and the shadow.
    Canvas c = New(160, 160);
    Raised(c, Circle({80, 74}, 70), 4, 144, 8, col);
    Add(name, c, 0, purpose);
  }

  void Buttons() {
    {
      Canvas c = New(520, 170);
      // The round ends stop at x 12 + 68 = 80, inside the border of 84.
      const Sdf face = Pill({260, 76}, {248, 68});
      Raised(c, face, 8, 144, 11, t_.accent);
      // Placed within the right-hand border, which starts at 520 - 84 = 436, so the mark keeps its
      // shape however wide the button gets.
      Motif(c, theme_, {466, 46}, 0.9f, Grey(1, 0.35f));
      Add("button_primary", c, 84, "big primary button (Start, Next)");
    }
    PillButton("button_pill", t_.accent, "wide button in the theme accent");
    PillButton("button_secondary", t_.second, "secondary button");
    {
      Canvas c = New(360, 130);
      const Sdf face = Pill({180, 58}, {170, 52});
      // Built by hand instead of with Raised: the lip and the outline are mixed from the card and
      // ink colours, and the face is inset by 3.5 px so that an outline separates it from a card
      // of a similar colour.
      Shadow(c, face, 9, 5, 0.16f);
      c.Fill(Translate(face, {0, 7}), MixCol(t_.card, t_.ink, 0.3f));
      c.Fill(face, MixCol(t_.card, t_.ink, 0.22f));
      c.Fill(Offset(face, -3.5f),
             Linear({0, 6}, {0, 110}, Shade(t_.card, 0.5f), MixCol(t_.card, t_.bgBottom, 0.5f)));
      Add("button_light", c, 64, "quiet button on light cards (Skip, No thanks); ink text");
    }
    {
      Canvas c = New(360, 130);
      // The face sits 4 px lower than on the other pills and its lip is 3 px deep instead of 8, so
      // the button looks flat as well as grey.
      const Sdf face = Pill({180, 62}, {170, 52});
      Shadow(c, face, 5, 4, 0.1f);
      c.Fill(Translate(face, {0, 3}), Shade(Grey2(), -0.18f));
      c.Fill(face, Linear({0, 10}, {0, 114}, Shade(Grey2(), 0.15f), Grey2()));
      Add("button_disabled", c, 64, "a button that does not react now");
    }
    RoundButton("button_round", t_.accent, "round icon button in the accent");
    RoundButton("button_round_second", t_.second, "round icon button, secondary");
    {
      Canvas c = New(160, 160);
      const Sdf face = Circle({80, 74}, 70);
      Shadow(c, face, 10, 5, 0.16f);
      c.Fill(Translate(face, {0, 7}), MixCol(t_.card, t_.ink, 0.32f));
      // The card's own shadow is switched off with 0, since the shadow was drawn before the lip
      // and a second one would darken the lip.
      Card(c, face, t_, t_.card, 4, 144, 0);
      Add("button_round_light", c, 0, "round button on light ground; tint the glyph with ink");
    }
    {
      // The rewarded-video badge, to sit on a button's corner.
      Canvas c = New(120, 80);
      const Sdf b = Pill({60, 38}, {54, 32});
      Shadow(c, b, 4, 3, 0.2f);
      c.Fill(b, Grey(1));
      // The white pill below shows as a 4 px outline, which sets the badge off from a button of
      // any colour.
      c.Fill(Offset(b, -4), Linear({0, 8}, {0, 68}, Hex("#FF6A7A"), Hex("#E0304A")));
      const V2 m{60, 38};
      c.Fill(Box(m + V2{-6, 0}, {19, 14}, 5), Grey(1));
      c.Fill(
          Offset(Polygon({m + V2{10, -5}, m + V2{24, -13}, m + V2{24, 13}, m + V2{10, 5}}), 1.5f),
          Grey(1));
      // The play sign is painted red and not cut out, because a hole would go through the badge to
      // the button beneath.
      c.Fill(Offset(Polygon({m + V2{-12, -7}, m + V2{0, 0}, m + V2{-12, 7}}), 1), Hex("#E0304A"));
      Add("badge_video", c, 0, "rewarded-video badge for a button's corner");
    }
  }

  void Hud() {
    {
      Canvas c = New(240, 200);
      // The box spans y -84 to 164, so its rounded top corners lie above the canvas and the bar
      // meets the screen edge with straight sides.
      const Sdf bar = Box({120, 40}, {112, 124}, 56);  // runs off the top edge
      Shadow(c, bar, 6, 8, 0.14f);
      c.Fill(bar, WithAlpha(MixCol(t_.card, t_.ink, 0.3f), 0.9f));
      c.Fill(Offset(bar, -3), Linear({0, 0}, {0, 164}, WithAlpha(t_.card, 0.86f),
                                     WithAlpha(MixCol(t_.card, t_.bgBottom, 0.6f), 0.92f)));
      Add("hud_bar", c, 72, "top bar of the HUD and the list screens; runs off the top edge");
    }
    for (int side = 0; side < 2; ++side) {
      Canvas c = New(220, 220);
      const V2 o{110, 108};
      Shadow(c, Circle(o, 98), 6, 6, 0.16f);
      c.Fill(Circle(o, 98), WithAlpha(MixCol(t_.card, t_.ink, 0.22f), 0.95f));
      // The bright spot lies up and to the left of the centre, about 36 px away. The far rim is
      // thus 94 + 36 = 130 px from it, within the gradient's 150, so the shading changes right up
      // to the edge.
      c.Fill(Circle(o, 94),
             RadialStops(o + V2{-20, -30}, 150,
                         {{0, WithAlpha(Grey(1), 0.96f)},
                          {1, WithAlpha(MixCol(t_.card, t_.bgBottom, 0.7f), 0.94f)}}));
      c.Fill(Ring(o, 80, 2.5f), WithAlpha(t_.second, 0.3f));
      // The arrow shows which way the level turns: left turns counter-clockwise.
      const bool ccw = side == 0;
      // The start angles 230 and 310 mirror each other about the vertical axis (180 - 230 = -50,
      // the same as 310). With the opposite direction of turning, the two arrows are mirror
      // images.
      ArrowArc(c, o, 46, 10, ccw ? 230.0f : 310.0f, 250, ccw, Shade(t_.second, -0.15f));
      Add(ccw ? "pad_left" : "pad_right", c, 0,
          ccw ? "turn pad, left: the level turns counter-clockwise"
              : "turn pad, right: the level turns clockwise");
    }
    {
      Canvas c = New(110, 110);
      // The canvas size and this centre are the same as for hud_star_on, so the lit star can be
      // laid over the slot without an offset.
      const V2 o{55, 57};
      c.Fill(Circle(o, 50), WithAlpha(t_.ink, 0.16f));
      c.Fill(Circle(o + V2{0, 2}, 46), WithAlpha(MixCol(t_.card, t_.bgBottom, 0.5f), 0.9f));
      c.Fill(Star(o + V2{0, 2}, 5, 34, 16, 0, 3), WithAlpha(t_.ink, 0.14f));
      Add("hud_star_off", c, 0, "HUD star slot, empty");
    }
    {
      Canvas c = New(110, 110);
      const V2 o{55, 57};
      // The glow has zero alpha at its radius of 52, inside the 55 px to the canvas edge, so it
      // ends without a visible rim.
      c.Fill(Circle(o, 52), Radial(o, 52, Hex("#FFE9A070"), Hex("#FFE9A000")));
      DrawStar(c, o, 42, t_.starEdge, Hex("#FFE27A"), Hex("#FFB81F"));
      Add("hud_star_on", c, 0, "HUD star, lit; over its slot");
    }
  }

  /// A white glove pointing up with its fingertip at (78, 12). Pressing, the finger is
  /// bent a little towards the screen and press marks ring the tip.
  void Hand(const std::string& name, bool pressing, const std::string& purpose) {
    Canvas c = New(200, 240);
    // This is the centre of the finger's round end, whose radius is 20: 34 puts the end of the
    // white shape at y 14, and 44 puts it at 24. The ink outline adds 5 px above that.
    const float tip = pressing ? 44 : 34;  // the bent finger looks shorter from above
    // The marks come first so that the hand covers them where they meet. The arcs run from 150 to
    // 210 degrees on the left and from 330 to 390 on the right, with the inner pair (r 30)
    // stronger than the outer one.
    if (pressing)
      for (const float r : {30.0f, 42.0f})
        for (const float a : {150.0f, 330.0f})  // marks either side of the tip
          c.Fill(Arc({78, 30}, r, 3, a, a + 60), WithAlpha(t_.accent, r < 36 ? 0.9f : 0.55f));
    // Finger, palm, folded fingers and thumb are merged into one shape before filling, so that the
    // ink outline follows the outer contour and does not cross the hand at the joints.
    Sdf hand = Capsule({78, tip}, {78, 128}, 20);
    hand = Union(hand, Box({110, 158}, {48, 46}, 30));
    // The centres are 26 px apart and the radius is 17, so the folded fingers overlap into one
    // block; the ink lines added later separate them again.
    for (const float y : {126.0f, 152.0f, 178.0f})
      hand = Union(hand, Capsule({106, y}, {146, y}, 17));
    hand = Union(hand, Capsule({64, 168}, {42, 132}, 17));
    const Sdf cuff = Box({116, 214}, {46, 18}, 9);
    // Hand and cuff cast their shadow as one shape, since two translucent shadows would add up
    // where they overlap.
    Shadow(c, Union(hand, cuff), 6, 6, 0.2f);
    // The outline is the hand grown by 5 px in ink and drawn underneath, so it adds to the outside
    // and takes nothing from the white.
    c.Fill(Offset(hand, 5), t_.ink);
    c.Fill(hand, Linear({0, 14}, {0, 210}, Grey(1), Hex("#E6E9EF")));
    // Lines between the folded fingers, a crease on the palm, the nail's shine.
    for (const float y : {139.0f, 165.0f})
      c.Fill(Capsule({112, y}, {150, y}, 2), WithAlpha(t_.ink, 0.55f));
    c.Fill(Curve({70, 150}, {84, 172}, {100, 178}, 2), WithAlpha(t_.ink, 0.35f));
    if (pressing) c.Fill(Capsule({62, 70}, {94, 70}, 1.8f), WithAlpha(t_.ink, 0.4f));  // knuckle
    // Tied to `tip`, so the shine moves down with the fingertip in the pressing pose.
    c.Fill(Ellipse({70, tip + 10}, 5, 12), Grey(1, 0.9f));
    // The cuff follows the finished hand, which lets its own outline cross the wrist and hide the
    // lower end of the palm.
    c.Fill(Offset(cuff, 5), t_.ink);
    c.Fill(cuff, Linear({0, 196}, {0, 232}, Shade(t_.accent, 0.2f), Shade(t_.accent, -0.1f)));
    Add(name, c, 0, purpose);
  }

  void Tutorial() {
    Hand("hand_point", false, "tutorial hand, tapping; fingertip at (78, 12) of the picture");
    Hand("hand_press", true, "tutorial hand, holding; fingertip at (78, 24) in its press marks");
    {
      Canvas c = New(200, 200);
      // The wide, soft ring lies under the crisp one and gives it a halo that stays visible after
      // tinting.
      c.Fill(Ring({100, 100}, 78, 12), Grey(1, 0.35f), 8);
      c.Fill(Ring({100, 100}, 78, 5), Grey(1));
      Add("tap_ring", c, 0, "tap ring, white: tint it and grow it under the hand");
    }
  }

  /// A card piece for list entries: 260 x 300 (or w x h), 9-slice border 64.
  void EntryCard(const std::string& name, float w, float h, Col face, Col rim, float rimW,
                 bool glow, const std::string& purpose) {
    // Used for the stage tiles and the shop entries. The card keeps 12 px free at the left, right
    // and top and 18 px at the bottom, where the shadow falls; at 240 x 280 it spans y 12 to 262.
    // `rim` colours both the glow and the inner rim.
    Canvas c = New(w, h);
    const Sdf s = Box({w / 2, h / 2 - 3}, {w / 2 - 12, h / 2 - 15}, R(1.1f));
    // The glow is the card grown by 6 px with a 6 px soft edge, drawn first so that it shows just
    // around the outside.
    if (glow) c.Fill(Offset(s, 6), WithAlpha(rim, 0.35f), 6);
    Card(c, s, t_, face, 12, h - 18);
    // A band that starts 1 px inside the edge and is `rimW` wide: 6 gives the zone from 1 to 7 px.
    // With 0 it is skipped and the card's own thin rim stays.
    if (rimW > 0) c.Fill(Subtract(Offset(s, -1), Offset(s, -1 - rimW)), rim);
    Add(name, c, 64, purpose);
  }

  void StageSelection() {
    {
      // The order of steps matters on this piece: the card, its spine and the window's frame come
      // first, then the window is cut through them, and the star pocket goes on last.
      Canvas c = New(900, 460);
      const Sdf card = Box({450, 226}, {436, 212}, R(1.2f));
      Card(c, card, t_, t_.card, 14, 438);
      // A band in the accent down the right edge, like a book's spine.
      c.Fill(Intersect(Offset(card, -3), Sdf([](V2 p) { return 852 - p.x; })),
             Linear({0, 0}, {0, 440}, Shade(t_.accent, 0.15f), Shade(t_.accent, -0.1f)));
      // The spine runs from x 852 to the inner edge of the card at 883, so x 868 centres the mark
      // on it.
      Motif(c, theme_, {868, 60}, 0.8f, Grey(1, 0.6f));
      // The window where the chapter's first stage shows.
      const Sdf window = Box({236, 226}, {196, 196}, R(0.7f));
      // The window grown by 6 px and again by 3 px leaves two rings of 3 px round the opening once
      // the middle is cut out, the darker one inside.
      c.Fill(Offset(window, 6), MixCol(t_.card, t_.ink, 0.18f));
      c.Fill(Offset(window, 3), MixCol(t_.card, t_.ink, 0.4f));
      // The box reaches 10 px past the canvas on all sides, so the mask keeps everything but the
      // window. What is left there is fully transparent, and the stage picture can be placed
      // behind the cover.
      c.Mask(Subtract(Box({450, 230}, {460, 240}), window));
      // A pocket for the chapter's stars.
      const Sdf pocket = Pill({646, 362}, {150, 38});
      c.Fill(pocket, MixCol(t_.card, t_.bgBottom, 0.8f));
      // The thin shade lies along the top edge, where raised pieces have their light, so the
      // pocket looks sunk into the card.
      c.Fill(Subtract(pocket, Translate(pocket, {0, 3})), WithAlpha(t_.ink, 0.12f));
      DrawStar(c, {530, 360}, 26, t_.starEdge, Hex("#FFE27A"), Hex("#FFB81F"));
      Add("cover_frame", c, 0,
          "chapter cover; window (40, 30)-(432, 422) shows the stage, star pocket at (646, 362)");
    }
    {
      Canvas c = New(160, 160);
      const Sdf s = Box({80, 80}, {72, 72}, R(0.7f));
      // The middle is left unfilled, as the shape is taken out of itself 12 px further in; the
      // picture behind shows through.
      c.Fill(Subtract(s, Offset(s, -12)), MixCol(t_.card, t_.ink, 0.35f));
      c.Fill(Subtract(Offset(s, -2.5f), Offset(s, -9.5f)),
             Linear({0, 8}, {0, 152}, t_.card, MixCol(t_.card, t_.bgBottom, 0.6f)));
      // A faint shade from 12 to 16 px inside the edge falls on the picture itself, as if the
      // frame stood above it.
      c.Fill(Subtract(Offset(s, -12), Offset(s, -16)), Grey(0, 0.12f), 2);
      Add("picture_frame", c, 40, "frame round a still stage picture; the middle is empty");
    }
    EntryCard("stage_tile", 240, 280, t_.card, t_.second, 0, false, "stage entry, open");
    EntryCard("stage_tile_current", 240, 280, t_.card, t_.accent, 6, true,
              "stage entry, the next to play");
    EntryCard("stage_tile_locked", 240, 280, MixCol(t_.card, Grey2(), 0.55f), t_.ink, 0, false,
              "stage entry, locked");
    {
      Canvas c = New(200, 200);
      // Made to fit the cards from EntryCard: 12 px of margin, 18 px at the bottom (the box ends
      // at y 182 of 200), the same R(1.1) corners and the same border of 64. Change them together,
      // or the veil will show a gap or stick out.
      const Sdf s = Box({100, 97}, {88, 85}, R(1.1f));
      c.Fill(s, WithAlpha(Shade(t_.ink, -0.35f), 0.62f));
      c.Fill(Subtract(s, Offset(s, -3)), WithAlpha(Grey(1), 0.18f));
      Add("lock_overlay", c, 64, "dark veil over a locked cover or entry (same corners)");
    }
    {
      Canvas c = New(150, 150);
      const V2 o{75, 75};
      Shadow(c, Circle(o, 66), 5, 5, 0.2f);
      c.Fill(Circle(o, 66), Grey(1, 0.95f));
      c.Fill(Circle(o, 60), Linear({0, 15}, {0, 135}, Shade(t_.ink, 0.15f), Shade(t_.ink, -0.1f)));
      const Col gold0 = Hex("#FFE27A"), gold1 = Hex("#F2A516");
      c.Fill(Arc({75, 66}, 19, 6.5f, 180, 360), Hex("#D9DEE6"));
      // As in the lock glyph, this bar closes the gap between the ends of the shackle and the
      // body.
      c.Fill(Box({75, 66}, {25.5f, 3.2f}), Hex("#D9DEE6"));
      const Sdf body = Box({75, 88}, {32, 25}, 8);
      c.Fill(body, Hex("#C27A0A"));
      c.Fill(Offset(body, -2.5f), Linear({0, 63}, {0, 113}, gold0, gold1));
      c.Fill(Union(Circle({75, 84}, 6), Box({75, 94}, {2.8f, 8}, 2)), Hex("#8A5206"));
      Add("lock_badge", c, 0, "padlock badge for locked covers and entries");
    }
    for (const bool on : {true, false}) {
      Canvas c = New(56, 56);
      if (on) {
        DrawStar(c, {28, 29}, 26, t_.starEdge, Hex("#FFE27A"), Hex("#FFB81F"));
      } else {
        // The empty star shares its centre and outer radius with the won one, so the two can be
        // exchanged in place.
        const Sdf s = Star({28, 29}, 5, 26, 12.5f, 0, 2.6f);
        c.Fill(s, WithAlpha(t_.ink, 0.28f));
        c.Fill(Offset(s, -3), WithAlpha(MixCol(t_.card, t_.bgBottom, 0.6f), 0.95f));
      }
      Add(on ? "star_small_on" : "star_small_off", c, 0,
          on ? "small star won (entries, covers)" : "small star not won");
    }
    {
      // A stage tile for the chapter screen.
      Canvas c = New(180, 180);
      const Sdf tile = Box({90, 86}, {80, 78}, R());
      Shadow(c, tile, 8, 5, 0.16f);
      c.Fill(Translate(tile, {0, 6}), Shade(t_.accent, -0.3f));
      c.Fill(tile, t_.card);
      // The accent frame is the outermost 5 px of the tile, drawn over the card-coloured face.
      c.Fill(Subtract(tile, Offset(tile, -5)), t_.accent);
      Add("tile", c, 0, "stage tile of the chapter screen");
    }
  }

  // Measurements are fractions of `size`, so the 96 px and 220 px stars have the same proportions.
  // At 220 the radius is 103.4 and the centre is at y 114.4, a little below the middle.
  void BigStar(const std::string& name, float size, bool on, const std::string& purpose) {
    Canvas c = New(size, size);
    const V2 o{size / 2, size / 2 + size * 0.02f};
    const float r = size * 0.47f;
    if (on) {
      DrawStar(c, o, r, t_.starEdge, Hex("#FFE27A"), Hex("#FFB81F"));
    } else {
      const Sdf s = Star(o, 5, r, r * 0.48f, 0, r * 0.1f);
      c.Fill(s, WithAlpha(Shade(t_.ink, 0.1f), 0.4f));
      c.Fill(Offset(s, -r * 0.09f), WithAlpha(MixCol(t_.card, t_.bgBottom, 0.7f), 0.95f));
      // The face minus a copy moved down leaves shade along its upper edges, which makes the empty
      // star look like a hollow.
      c.Overlay(Subtract(Offset(s, -r * 0.09f), Translate(Offset(s, -r * 0.09f), {0, r * 0.07f})),
                Grey(0, 0.12f));
    }
    Add(name, c, 0, purpose);
  }

  void Results() {
    BigStar("star_on", 96, true, "star won (HUD, results)");
    BigStar("star_off", 96, false, "star not won");
    BigStar("star_big_on", 220, true, "result star, won");
    BigStar("star_big_off", 220, false, "result star, not won");
    {
      Canvas c = New(720, 200);
      const Col col = t_.accent;
      // Tails behind the band; they and their shadows stay inside the 96 px border at both ends.
      for (const float side : {-1.0f, 1.0f}) {
        // x0 is the outer end of the tail and x1 the end hidden behind the band; the right-hand
        // values are 720 minus the left-hand ones.
        const float x0 = side < 0 ? 12 : 708, x1 = side < 0 ? 86 : 634;
        // The last point lies 22 px inwards from x0, at x 34 on the left and 686 on the right, and
        // cuts the notch into the end of the tail.
        const std::vector<V2> tail = {
            {x0, 78}, {x1, 78}, {x1, 168}, {x0, 168}, {x0 + side * -22, 123}};
        const Sdf s = Offset(Polygon(tail), 2);
        Shadow(c, s, 5, 5, 0.16f);
        c.Fill(s, Shade(col, -0.22f));
        c.Fill(Offset(s, -3), Linear({0, 78}, {0, 168}, Shade(col, -0.05f), Shade(col, -0.2f)));
        // The fold where the band turns back.
        const float xf = side < 0 ? 74 : 646;
        // The triangle begins at the end of the band (360 - 286 = 74) and drops from y 146 to the
        // tail's lower edge at 168. The band is drawn afterwards and covers the first 2 px, so no
        // gap appears between them.
        c.Fill(Polygon({{xf, 146}, {x1, 146}, {x1, 168}}), Shade(col, -0.45f));
      }
      // The band must follow the tails, as it overlaps them from x 74 to 86 on the left and
      // likewise on the right. Its 12 px corners end at x 86, still within the 96 px border.
      const Sdf band = Box({360, 94}, {286, 54}, 12);
      Shadow(c, band, 6, 6, 0.18f);
      c.Fill(band, Shade(col, -0.25f));
      c.Fill(Offset(band, -3), Linear({0, 40}, {0, 148}, Shade(col, 0.2f), Shade(col, -0.02f)));
      c.Fill(Subtract(Offset(band, -3), Translate(Offset(band, -3), {0, 3})), Grey(1, 0.45f));
      // A fine line along both edges; continuous, as the middle stretches.
      for (const float y : {52.0f, 136.0f}) c.Fill(Box({360, y}, {272, 1.4f}), Grey(1, 0.45f));
      Add("ribbon", c, 96, "header ribbon of the result screens; title in white");
    }
    {
      Canvas c = New(96, 96);
      c.Fill(Circle({48, 48}, 28), Radial({48, 48}, 28, Grey(1, 0.7f), Grey(1, 0)));
      c.Fill(Star({48, 48}, 4, 46, 7, 0, 1.2f), Grey(1), 0.6f);
      // The smaller, fainter star is turned by 45 degrees, so its points fall between those of the
      // large one.
      c.Fill(Star({48, 48}, 4, 26, 5, 45, 1), Grey(1, 0.7f), 0.6f);
      Add("fx_sparkle", c, 0, "firework sparkle, white: tint it");
    }
    {
      Canvas c = New(512, 512);
      const V2 o{256, 256};
      c.Fill(Circle(o, 256), [o](V2 p) {
        const V2 q = p - o;
        // `a` is the direction from the centre and `d` the distance, with 1 at the rim. The wave
        // below uses 12 times the angle, a whole number, so it joins up where atan2 jumps from pi
        // to -pi.
        const float a = std::atan2(q.y, q.x), d = Len(q) / 256;
        // The cosine is mapped to 0..1 and then sharpened: values below 0.35 give no light and
        // those above 0.9 give full light, which leaves twelve rays with dark gaps between them.
        const float ray = Smooth(0.35f, 0.9f, 0.5f + 0.5f * std::cos(a * 12));
        // The alpha is the sum of the rays, which fade out between 0.15 and 1, and a round glow
        // that ends at 0.4. Both are 0 at the rim, so the edge of the circle does not show.
        return Grey(1,
                    ray * (1 - Smooth(0.15f, 1.0f, d)) * 0.8f + 0.35f * (1 - Smooth(0, 0.4f, d)));
      });
      Add("fx_rays", c, 0, "light rays behind the result stars, white: tint and turn it");
    }
    {
      Canvas c = New(320, 120);
      const Sdf b = Pill({166, 58}, {146, 46});
      Card(c, b, t_, t_.card, 12, 104);
      c.Fill(Subtract(Offset(b, -3), Offset(b, -7)), WithAlpha(Hex("#F5B82E"), 0.75f));
      // The coin goes on last, since it covers the left end of the pill and part of its gold line.
      DrawCoin(c, {62, 56}, 48);
      Add("coin_badge", c, 0, "first-clear bonus: the label writes \"+50\" right of the coin");
    }
    {
      Canvas c = New(260, 200);
      // Streaks first, then the coins that made them.
      for (const auto& [a, b] :
           {std::pair<V2, V2>{{130, 130}, {40, 60}}, std::pair<V2, V2>{{130, 130}, {210, 40}},
            std::pair<V2, V2>{{130, 130}, {236, 140}}})
        c.Fill(Capsule(a, b, 5), Linear(a, b, Hex("#FFE27A00"), Hex("#FFE27AA0")), 2);
      DrawCoin(c, {52, 66}, 26);
      DrawCoin(c, {200, 50}, 30);
      DrawCoin(c, {218, 140}, 22);
      DrawCoin(c, {120, 132}, 48);
      for (const V2 s : {V2{96, 40}, V2{168, 92}, V2{40, 150}})
        c.Fill(Star(s, 4, 13, 2.5f), Grey(1, 0.95f), 0.6f);
      Add("coin_burst", c, 0, "a burst of coins for rewards");
    }
  }

  void Settings() {
    for (const bool on : {true, false}) {
      Canvas c = New(180, 100);
      // The round ends are centred at x 8 + 40 = 48 and 172 - 40 = 132, the two resting places of
      // the knob. The knob's radius of 34 leaves 6 px of track around it.
      const Sdf track = Pill({90, 48}, {82, 40});
      const Col col = on ? t_.second : Grey2();
      c.Fill(track, Shade(col, -0.25f));
      c.Fill(Offset(track, -3), Linear({0, 10}, {0, 86}, Shade(col, -0.1f), Shade(col, 0.15f)));
      // The inset face starts at y 11 and the moved track at 13, so the shade is a 2 px strip
      // along the top, which makes the track look like a groove.
      c.Fill(Intersect(Offset(track, -3), Subtract(Offset(track, -3), Translate(track, {0, 5}))),
             Grey(0, 0.14f), 2);
      // An "on" bar and an "off" ring, each where the knob is not.
      if (on) {
        c.Fill(Box({48, 48}, {3.5f, 15}, 3.5f), Grey(1, 0.9f));
      } else {
        c.Fill(Ring({132, 48}, 12, 3.5f), Grey(1, 0.9f));
      }
      Add(on ? "switch_on" : "switch_off", c, 0,
          on ? "switch track, on (knob at the right, x 132)" : "switch track, off (knob at x 48)");
    }
    {
      Canvas c = New(84, 84);
      const Sdf k = Circle({42, 40}, 34);
      Shadow(c, k, 4, 4, 0.25f);
      c.Fill(k, Hex("#DDE1E8"));
      c.Fill(Offset(k, -2), RadialStops({34, 28}, 50, {{0, Grey(1)}, {1, Hex("#E9ECF1")}}));
      Add("switch_knob", c, 0, "switch knob");
    }
    {
      Canvas c = New(400, 110);
      const Sdf b = Box({200, 52}, {190, 42}, R(0.8f));
      Card(c, b, t_, t_.card, 10, 94, 0.7f);
      c.Fill(Subtract(Offset(b, -3), Translate(Offset(b, -3), {0, 4})), Grey(0, 0.06f), 1);
      Add("dropdown_box", c, 50, "drop-down box; its arrow goes at the right end");
    }
    {
      Canvas c = New(64, 64);
      const V2 o{32, 32};
      c.Fill(Circle(o, 28), Shade(t_.second, -0.2f));
      c.Fill(Circle(o, 26), Linear({0, 6}, {0, 58}, Shade(t_.second, 0.2f), t_.second));
      // The two strokes share the point (32, 39) and form a V, the downward arrow.
      c.Fill(Capsule({20, 27}, {32, 39}, 4.5f), Grey(1));
      c.Fill(Capsule({32, 39}, {44, 27}, 4.5f), Grey(1));
      Add("dropdown_arrow", c, 0, "drop-down arrow");
    }
    for (const bool on : {false, true}) {
      Canvas c = New(400, 100);
      // The row fills its canvas to the edges without corners or shadow, so rows can be stacked
      // with no gap between them.
      c.Fill(Box({200, 50}, {200, 50}), on ? MixCol(t_.card, t_.second, 0.16f) : t_.card);
      // The separator takes the lowest 3 px, y 97 to 100, and lies within the 30 px border, so it
      // keeps its thickness when the row gets taller.
      c.Fill(Box({200, 98.5f}, {200, 1.5f}), WithAlpha(t_.ink, 0.12f));
      // The marker spans x 7 to 17 and y 20 to 80. Its rounded ends lie within the 30 px borders,
      // so just its straight part is stretched.
      if (on) c.Fill(Box({12, 50}, {5, 30}, 5), t_.second);
      Add(on ? "dropdown_row_on" : "dropdown_row", c, 30,
          on ? "drop-down list row, the chosen option" : "drop-down list row");
    }
  }

  void Shop() {
    for (const bool on : {true, false}) {
      Canvas c = New(220, 150);
      // Both states use this one face, so a glyph placed on the tab stays put when another tab is
      // chosen.
      const Sdf face = Box({110, 68}, {100, 58}, R(1.1f));
      if (on) {
        Raised(c, face, 10, 126, 8, t_.accent);
      } else {
        c.Fill(Translate(face, {0, 5}), MixCol(t_.card, t_.ink, 0.25f));
        Card(c, face, t_, MixCol(t_.card, t_.bgBottom, 0.5f), 10, 126, 0.5f);
      }
      Add(on ? "tab_on" : "tab_off", c, 64,
          on ? "shop category tab, chosen; white glyph" : "shop category tab; ink glyph");
    }
    EntryCard("shop_card", 260, 300, t_.card, t_.ink, 0, false, "shop entry");
    // The three shop cards have the same size and border and can replace one another without a
    // change of layout.
    EntryCard("shop_card_selected", 260, 300, t_.card, t_.accent, 6, true,
              "shop entry, highlighted (pressed)");
    EntryCard("shop_card_used", 260, 300, MixCol(t_.card, t_.second, 0.12f), t_.second, 6, false,
              "shop entry of the skin in use");
    {
      Canvas c = New(220, 84);
      // The round ends stop at x 6 + 32 = 38, inside the border of 40.
      const Sdf b = Pill({110, 40}, {104, 32});
      Shadow(c, b, 4, 4, 0.18f);
      c.Fill(b, Hex("#F5B82E"));
      c.Fill(Offset(b, -3), Linear({0, 8}, {0, 72}, Shade(t_.ink, 0.1f), Shade(t_.ink, -0.15f)));
      c.Fill(Subtract(Offset(b, -3), Translate(Offset(b, -3), {0, 3})), Grey(1, 0.25f));
      Add("price_tag", c, 40, "price tag; coin icon at the left end, price in white");
    }
    {
      Canvas c = New(170, 68);
      const Sdf b = Pill({85, 32}, {80, 28});
      Shadow(c, b, 3, 3, 0.2f);
      c.Fill(b, Grey(1));
      c.Fill(Offset(b, -3), Linear({0, 6}, {0, 58}, Hex("#FFB547"), Hex("#F27A1A")));
      // A small version of the timer glyph, drawn around `m` in the left end of the pill; the
      // space to the right stays free for the text.
      const V2 m{32, 33};
      c.Fill(Ring(m, 14, 3.2f), Grey(1));
      c.Fill(Box({32, 14}, {5, 2.5f}, 1.5f), Grey(1));
      c.Fill(Capsule(m, {32, 24}, 2.6f), Grey(1));
      c.Fill(Capsule(m, {39, 36}, 2.6f), Grey(1));
      Add("badge_trial", c, 0, "trial badge; the countdown is written right of the timer");
    }
    {
      Canvas c = New(72, 72);
      const V2 o{36, 35};
      Shadow(c, Circle(o, 31), 3, 3, 0.22f);
      c.Fill(Circle(o, 31), Grey(1));
      // With radius 27 inside 31, a 4 px white rim remains, which keeps the mark visible on a card
      // of any colour.
      c.Fill(Circle(o, 27), Linear({0, 8}, {0, 62}, Shade(t_.second, 0.2f), t_.second));
      c.Fill(Capsule({23, 36}, {32, 45}, 4.5f), Grey(1));
      c.Fill(Capsule({32, 45}, {49, 27}, 4.5f), Grey(1));
      Add("badge_used", c, 0, "mark on the skin in use");
    }
  }

  void Spin() {
    {
      Canvas c = New(760, 760);
      const V2 o{380, 380};
      // Colours by segment, clockwise from the top. The card colour takes each second place, so no
      // two neighbours match, including the last and the first. The count of 6 is repeated in the
      // index calculation and in the 60 degree dividers; change them together.
      const Col segs[6] = {t_.accent, t_.card, t_.second, t_.card, Hex("#F2A516"), t_.card};
      Shadow(c, Circle(o, 362), 8, 12, 0.22f);
      c.Fill(Circle(o, 362), Shade(t_.wall, -0.3f));
      c.Fill(Circle(o, 356),
             Linear({0, 24}, {0, 736}, Shade(t_.wall, 0.2f), Shade(t_.wall, -0.15f)));
      // Segment i runs clockwise from i x 60 degrees after 12 o'clock, under the top pointer.
      c.Fill(Circle(o, 318), [&](V2 p) {
        const V2 q = p - o;
        // Swapping the arguments and negating y makes the angle 0 at twelve o'clock and lets it
        // grow clockwise. In turns, a point straight to the right gives 0.25, and 0.25 x 6 = 1.5
        // selects segment 1. A point to the left gives -0.25, which becomes 0.75 and selects
        // segment 4.
        float a = std::atan2(q.x, -q.y) / (2 * kPi);
        if (a < 0) a += 1;
        // A tiny negative angle plus 1 can round to exactly 1, which would give index 6, one past
        // the end of `segs`; the min holds it at 5.
        const int i = std::min(5, static_cast<int>(a * 6));
        const float d = Len(q) / 318;
        // The colour is up to 0.12 lighter towards the centre and darkens over the outer quarter
        // of the radius, which gives the flat segments some depth.
        return Shade(segs[i], 0.12f * (1 - d) - 0.1f * Smooth(0.75f, 1.0f, d));
      });
      for (int i = 0; i < 6; ++i) {
        // The dividers stand at multiples of 60 degrees from the top and so cover the hard colour
        // changes between the segments.
        const V2 e = o + Rotate({0, -318}, 60.0f * static_cast<float>(i));
        c.Fill(Capsule(o, e, 3.5f), Grey(1, 0.9f));
      }
      // This ring comes after the dividers in order to cover their round ends at radius 318.
      c.Fill(Ring(o, 318, 5), Shade(t_.wall, -0.25f));
      for (int i = 0; i < 18; ++i) {
        // Radius 338 is about halfway between the segments (318) and the edge of the rim (356).
        // With 18 bulbs, an even number, the two colours alternate all the way round; 20 degrees
        // apart, there are three to a segment.
        const V2 b = o + Rotate({0, -338}, 20.0f * static_cast<float>(i));
        c.Fill(Circle(b, 10), Hex("#FFF3C4"));
        c.Fill(Circle(b, 7), i % 2 ? Hex("#FFFFFF") : Hex("#FFD44D"));
      }
      Add("wheel", c, 0,
          "lucky-spin wheel; segment i spans i*60..(i+1)*60 degrees clockwise from the top");
    }
    {
      Canvas c = New(120, 160);
      // The triangle ends at y 146 and the growth of 4 px takes the tip to 150, the position given
      // in the description.
      const Sdf s =
          Union(Circle({60, 50}, 40), Offset(Polygon({{26, 70}, {94, 70}, {60, 146}}), 4));
      Shadow(c, s, 5, 5, 0.25f);
      c.Fill(s, Hex("#B5650A"));
      c.Fill(Offset(s, -4), Linear({0, 10}, {0, 150}, Hex("#FFE27A"), Hex("#F2A516")));
      c.Fill(Circle({60, 50}, 16), Shade(t_.accent, -0.1f));
      c.Fill(Circle({55, 45}, 5), Grey(1, 0.7f));
      Add("wheel_pointer", c, 0, "wheel pointer; its tip (60, 150) points down at the wheel");
    }
    {
      Canvas c = New(200, 200);
      const V2 o{100, 98};
      Shadow(c, Circle(o, 88), 6, 6, 0.25f);
      c.Fill(Circle(o, 88), Hex("#C27A0A"));
      c.Fill(Circle(o, 84), Linear({0, 14}, {0, 182}, Hex("#FFE27A"), Hex("#F2A516")));
      // The hub is built from ever smaller discs, and the differences in radius become its rings:
      // a 4 px brown edge, 16 px of gold and a 3 px dark line around the accent middle.
      c.Fill(Circle(o, 68), Shade(t_.accent, -0.25f));
      c.Fill(Circle(o, 65), Linear({0, 32}, {0, 164}, Shade(t_.accent, 0.25f), t_.accent));
      c.Fill(Subtract(Circle(o, 65), Translate(Circle(o, 65), {0, 4})), Grey(1, 0.4f));
      Add("wheel_hub", c, 0, "hub in the middle of the wheel (the Spin button)");
    }
    {
      Canvas c = New(300, 260);
      // Three stacks of coins seen from the side, and one standing coin.
      auto stack = [&](float x, float base, int n, float r) {
        // Coins are laid from the bottom up, so each one covers the top face of the coin below and
        // just the uppermost face stays visible.
        for (int i = 0; i < n; ++i) {
          // A step of 13 px equals the height of a coin's side (2 x 6.5), so the sides meet
          // without gaps. For base 222 and 6 coins the last one is at 222 - 65 = 157.
          const float y = base - 13 * static_cast<float>(i);
          // The lower half of the ellipse gives the side its curved bottom edge, as a coin seen
          // slightly from above would have.
          const Sdf side = Union(Box({x, y}, {r, 6.5f}), Ellipse({x, y + 6.5f}, r, r * 0.34f));
          c.Fill(Offset(side, 1.5f), Hex("#B5650A"));
          c.Fill(side, Linear({x - r, 0}, {x + r, 0}, Hex("#F2A516"), Hex("#D98A06")));
          c.Fill(Ellipse({x, y - 6.5f}, r, r * 0.34f),
                 Linear({0, y - 6.5f - r * 0.34f}, {0, y}, Hex("#FFE98A"), Hex("#FFC52E")));
          // Taking a slightly smaller ellipse out of another leaves a thin engraved line on the
          // top face.
          c.Fill(Subtract(Ellipse({x, y - 6.5f}, r * 0.74f, r * 0.25f),
                          Ellipse({x, y - 6.5f}, r * 0.68f, r * 0.2f)),
                 WithAlpha(Hex("#E89A10"), 0.8f));
        }
      };
      Shadow(c, Ellipse({150, 236}, 130, 16), 0, 8, 0.18f);
      stack(70, 222, 6, 46);
      stack(230, 222, 4, 44);
      // The middle stack is drawn last and stands 6 px lower, so it is in front: it spans x 100 to
      // 200 and overlaps the left stack, which reaches 116, and the right one, which starts at
      // 186.
      stack(150, 228, 9, 50);
      DrawCoin(c, {222, 176}, 40);
      for (const V2 s : {V2{44, 60}, V2{250, 88}, V2{110, 26}})
        c.Fill(Star(s, 4, 16, 3), Grey(1), 0.6f);
      Add("coin_pack", c, 0, "coin pack of the coin store");
    }
    {
      Canvas c = New(96, 96);
      DrawCoin(c, {48, 48}, 45);
      Add("coin", c, 0, "coin icon; also the flying coin");
    }
    {
      Canvas c = New(300, 100);
      // The round ends are centred at x 10 + 38 = 48, exactly at the border, so the part that
      // stretches is straight.
      const Sdf b = Pill({150, 48}, {140, 38});
      c.Fill(b, WithAlpha(Shade(t_.ink, -0.25f), 0.78f));
      c.Fill(Subtract(b, Offset(b, -2)), WithAlpha(Grey(1), 0.25f));
      Add("coin_bar", c, 48, "coin counter ground; coin at the left end, number in white");
    }
  }

  void Frames() {
    {
      Canvas c = New(8, 8);
      // One flat colour over the whole canvas, so it can be stretched to any size without a
      // border.
      c.Flood(Solid(Grey(1)));
      Add("scrim", c, 0, "white: tinted black and half transparent, it dims what lies behind");
    }
    {
      Canvas c = New(200, 200);
      Card(c, Box({100, 96}, {88, 84}, R(1.1f)), t_, t_.card, 12, 180);
      Add("card", c, 64, "plain card");
    }
    {
      // The card ends 20 px above the bottom of the canvas, and 20 + 44 = 64 is exactly the
      // border. This is where the cap of 44 on the radius comes from; a larger one would let the
      // bottom corners reach into the stretched part.
      Canvas c = New(520, 400);
      // Its corners must fit the 64 px border it has always had.
      Card(c, Box({260, 196}, {244, 184}, std::min(R(1.5f), 44.0f)), t_, t_.card, 12, 380);
      Add("panel", c, 64, "panel card");
    }
    {
      Canvas c = New(600, 500);
      const Sdf s = Box({300, 244}, {284, 228}, R(1.6f));
      Card(c, s, t_, t_.card, 16, 472);
      // The title band is the inset card cut off at y 112, so it follows the rounded top corners
      // of whatever radius the theme has.
      const Sdf head = Intersect(Offset(s, -3), Above(112));
      c.Fill(head, Linear({0, 16}, {0, 112}, Shade(t_.accent, 0.18f), Shade(t_.accent, -0.04f)));
      // The dark line covers y 111 to 115 and hides the lower edge of the band. It still lies
      // within the 120 px border, so neither band nor line is stretched in height.
      c.Fill(Intersect(Offset(s, -3), Box({300, 113}, {300, 2})), Shade(t_.accent, -0.3f));
      c.Fill(Subtract(head, Translate(head, {0, 3})), Grey(1, 0.4f));
      // The two marks mirror each other (72 and 600 - 72 = 528) and lie inside the corner areas of
      // the border, so they keep their shape at each dialog size.
      Motif(c, theme_, {72, 60}, 1.5f, Grey(1, 0.5f));
      Motif(c, theme_, {528, 60}, 1.5f, Grey(1, 0.5f));
      Add("dialog", c, 120, "dialog frame; the top 112 px are its title band in the accent");
    }
  }

  Output& out_;
  int theme_;
  const Theme& t_;
  std::string dir_;
};

}  // namespace

// Draws the glyphs once, ahead of the loop, as they do not depend on the theme, and then makes one
// set for each theme number from 0 to kThemes - 1. Each ThemeSet is a temporary that lives just
// for its Draw call.
void Ui(Output& out) {
  const std::vector<Glyph> glyphs = Glyphs(out);
  for (int theme = 0; theme < kThemes; ++theme) ThemeSet(out, theme).Draw(glyphs);
}

}  // namespace art
