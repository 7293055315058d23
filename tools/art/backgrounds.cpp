// The themes' backgrounds, 1080 x 1920 reference pixels (content/SkinSprite/bg).

#include <cmath>
#include <vector>

#include "common.h"
#include "raster.h"

namespace art {

// Paints one theme's full-screen backdrop in layers, each over the last: a vertical three-colour
// gradient, large blurred blobs in translucent tints, the motif of theme 1, 2 or 3, then pale
// dots. Every position is a fixed number or a formula, so a theme gives the same picture on each
// run. An id without a case of its own takes the last set of blobs, but the hills and leaves need
// id 3.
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
  // Core and blur add up to r: a radius of 300 gives a disc of 210 with a soft edge of 90.
  for (const Blob& b : blobs) c.Fill(Circle(b.at, b.r * 0.7f), Hex(b.col), b.r * 0.3f);
  if (id == 1) {
    // Soft clouds.
    for (const V2 at : {V2{250, 420}, V2{780, 1060}, V2{330, 1600}}) {
      // One union filled once keeps the translucent white even; separate fills would be denser
      // where the parts overlap.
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
      // Two circles of radius 30 set 28 apart leave a lens 32 wide and about 53 tall.
      const Sdf leaf = Intersect(Circle(at + V2{-14, 0}, 30), Circle(at + V2{14, 0}, 30));
      c.Fill(RotateAbout(leaf, at, 35), Hex("#BFDDB070"), 2);
    }
  }
  // A light sprinkle of dots.
  for (int i = 0; i < 26; ++i) {
    // The remainder wraps each step of 1003.75 back into the width: x runs 0, 1003.75, 927.5,
    // while y runs 0, 354, 830.
    const float x = std::fmod(137.5f * static_cast<float>(i) * 7.3f, 1080.0f);
    const float y =
        std::fmod(293.0f * static_cast<float>(i) + 61.0f * static_cast<float>(i * i), 1920.0f);
    c.Fill(Circle({x, y}, 5.0f + static_cast<float>(i % 4) * 3.0f), Grey(1, 0.35f), 1.5f);
  }
}

}  // namespace art
