#pragma once
// What the parts of the art generator share: the theme palettes, the list of pictures drawn so
// far, and the shading helpers that give every sprite the same light and finish.

#include <map>
#include <string>
#include <vector>

#include "raster.h"

namespace art {

// ---------------------------------------------------------------------------------------------
// Palette

struct Theme {
  Col bgTop, bgMid, bgBottom;  // background gradient
  Col wall;                    // staticThemeColor: the frame's authored tint
  Col ball;                    // default ball
  Col goalCap, goalBase;       // default goal button
  Col blade;                   // fan blades
  Col accent;                  // interface buttons
  Col starEdge;                // star outline
  // The interface of the theme.
  Col second;   // secondary buttons, tabs and rings, a cool partner of the accent
  Col card;     // face of cards and dialogs
  Col ink;      // dark glyphs and rims on the light cards
  float round;  // corner radius of cards, in pixels of a 100 px tall card
};

const Theme& ThemeOf(int id);
constexpr int kThemes = 4;

/// Theme-0..3 entries of the colour lists that tint the grey sprites, as authored in
/// content/Config/SkinColorConfig.json; here only to preview the tinting on the contact sheet.
const std::map<std::string, std::vector<const char*>>& TintLists();

// ---------------------------------------------------------------------------------------------
// Output

struct Sprite {
  std::string path;   // resource path, no extension
  std::string group;  // contact-sheet section
  std::string tint;   // colour list that tints it in play, "" for full colour
  float worldW = 0, worldH = 0;
  bool world = true;  // false: interface or icon picture (size in reference pixels)
  Image img;
  int border = 0;       // 9-slice border in sprite pixels; 0: drawn whole
  std::string purpose;  // for the table of the interface pictures
};

struct Output {
  float unit = 1;  // image pixels per design pixel (ppu / 100)
  std::vector<Sprite> sprites;

  Canvas New(float w, float h, int ss = 3) const { return Canvas(w, h, unit, ss); }
  void Add(const std::string& path, const std::string& group, const Canvas& c, float designW,
           float designH, const std::string& tint = "", bool world = true) {
    sprites.push_back(
        {path, group, tint, designW / 100.0f, designH / 100.0f, world, ToImage(c), 0, ""});
  }
  /// An interface picture: no world size; `border` > 0 marks it 9-slice stretchable.
  void AddUi(const std::string& path, const Canvas& c, int border, const std::string& purpose) {
    AddUi(path, ToImage(c), border, purpose);
  }
  /// The contact sheet groups them by theme folder ("ui0" .. "ui3").
  void AddUi(const std::string& path, Image img, int border, const std::string& purpose);
  const Sprite* Find(const std::string& path) const;
};

// ---------------------------------------------------------------------------------------------
// Shading helpers

/// Colour by depth inside a shape: `edge` at the outline, `inner` from `depth` pixels in.
Paint Bevel(Sdf s, float depth, Col edge, Col inner);
/// A slab ready for tinting: light greys with a darker rim and a soft pillow bevel, symmetric
/// so that it reads the same at every angle of the turning frame.
void Slab(Canvas& c, const Sdf& s, float rim = 3, float depth = 9);
/// A glossy sphere of radius r at o in colour `base`.
void SphereBase(Canvas& c, V2 o, float r, Col base);
/// Light and shade over whatever is painted inside the disc: a soft core shadow towards the
/// lower right, a darker rim and a window highlight.
void SphereGloss(Canvas& c, V2 o, float r, float k = 1);
/// An arc stroke from a0 to a1 degrees (y down, so positive angles turn clockwise on screen)
/// with round caps.
Sdf Arc(V2 c, float r, float hw, float a0, float a1);
/// A circular arrow: an arc of `sweep` degrees whose head sits at `headDeg` and points
/// counter-clockwise on screen when `ccw`, clockwise otherwise.
void ArrowArc(Canvas& c, V2 o, float r, float hw, float headDeg, float sweep, bool ccw, Col col);
/// A heart of half-width s centred at c.
Sdf Heart(V2 c, float s);
/// A five-point star with a rim, a raised centre and a highlight.
void DrawStar(Canvas& c, V2 o, float outer, Col edge, Col top, Col bottom);
/// A gold coin of radius r with a star stamped in it.
void DrawCoin(Canvas& c, V2 o, float r);

// ---------------------------------------------------------------------------------------------
// The parts drawn in files of their own

/// The stage art and its effects (stage.cpp); a fan's blades, which the default skins draw too.
void StageArt(Output& out);
void FanBlades(Canvas& c, Col blade);
/// Every skin of every theme: balls, goal buttons, stars, theme icons (skins.cpp).
void Skins(Output& out);
/// Theme `id`'s background (backgrounds.cpp).
void Background(Canvas& c, int id);
/// Every interface picture of every theme (ui.cpp).
void Ui(Output& out);
/// Mock screens of every theme's interface set, for review: dir/ui_screens_N_K.png (screens.cpp).
void UiScreens(const Output& out, const std::vector<Image>& bgs, const std::string& dir);

class Sheet;
/// The number of trails, their shop pictures, and their effect templates written under
/// `content`/Effect_Trailing (trails.cpp); false when a template could not be written.
int TrailCount();
bool TrailArt(Output& out, const std::string& content);
/// Trail `id` behind `ball` as the window shows it, simulated over `bg` in the box (x, y, w, h)
/// at `ppu` sheet pixels per world unit.
void TrailPreview(Sheet& sh, int id, const Image& bg, const Image& ball, int x, int y, int w, int h,
                  float ppu);

}  // namespace art
