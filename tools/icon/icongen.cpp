// korvalix-icongen: the game's icon, a tilted ledge with the ball rolling down it towards a
// star, drawn at every size a desktop asks for.
//
//   korvalix-icongen DIR   writes DIR/korvalix-N.png for each size
//
// Everything is laid out on a 100 x 100 design square; the small sizes leave out the star and
// draw the ledge thicker, since fine detail turns to mud at 16 pixels.

#include <cstdio>
#include <string>

#include "tools/art/raster.h"

namespace {

using namespace art;

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

void DrawIcon(Canvas& c, int size) {
  const bool small = size < 48;
  // The tile: a rounded square that fills the icon, as desktop themes expect of a game.
  const Sdf tile = Box({50, 50}, {47, 47}, 20);
  c.Fill(Offset(tile, 0.5f), Grey(0, 0.35f), 2);
  c.Fill(tile, LinearStops({0, 3}, {0, 97},
                           {{0, Hex("#6D7BFF")}, {0.55f, Hex("#4450D8")}, {1, Hex("#2B2F8E")}}));
  c.Overlay(Subtract(tile, Offset(tile, -2.5f)), Grey(1, 0.18f));

  // The ledge, turned: the whole level tilts when a side of the screen is held.
  const float tilt = 14;
  const float thick = small ? 9 : 7;
  const Sdf ledge = Box({50, 66}, {34, thick}, thick * 0.7f, tilt);
  c.Fill(Translate(ledge, {0, 2.5f}), Grey(0, 0.30f), 2);
  c.Fill(ledge, Hex("#C9CFE6"));
  const Sdf ledgeTop = Offset(ledge, -1.8f);
  c.Fill(ledgeTop, Linear({0, 56}, {0, 76}, Hex("#FFFFFF"), Hex("#DDE2F4")));

  // The ball at the top of the slope, about to roll.
  const float r = small ? 15 : 13;
  const V2 normal = Rotate({0, -1}, tilt);
  const V2 o = V2{50, 66} + Rotate({-17, 0}, tilt) + normal * (thick + r - 0.8f);
  const Col ball = Hex("#FF6A3D");
  c.Fill(Circle(o + V2{1.5f, 2}, r), Grey(0, 0.25f), 2);
  c.Fill(Circle(o, r),
         RadialStops(o + V2{-r * 0.32f, -r * 0.36f}, r * 1.55f,
                     {{0, Shade(ball, 0.35f)}, {0.45f, ball}, {1, Shade(ball, -0.35f)}}));
  const V2 h = o + V2{-r * 0.36f, -r * 0.42f};
  c.Fill(RotateAbout(Ellipse(h, r * 0.32f, r * 0.16f), h, -40), Grey(1, 0.8f), r * 0.06f);

  if (small) return;
  // The star it rolls for.
  const V2 s{71, 28};
  const Sdf star = Star(s, 5, 13, 6.2f, 0, 1.3f);
  c.Fill(Translate(star, {1, 1.5f}), Grey(0, 0.25f), 1.5f);
  c.Fill(star, Hex("#E7A21C"));
  c.Fill(Offset(star, -1.4f), Linear({0, 15}, {0, 41}, Hex("#FFE680"), Hex("#FFB52E")));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvalix-icongen DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (int size : kSizes) {
    // Small icons take more samples per pixel: every pixel of them counts.
    Canvas c(100, 100, size / 100.0f, size < 64 ? 8 : 3);
    DrawIcon(c, size);
    const std::string path = dir + "/korvalix-" + std::to_string(size) + ".png";
    if (!SavePng(ToImage(c), path)) return 1;
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
