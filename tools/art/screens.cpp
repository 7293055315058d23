// Mock screens of each theme's interface set, built as the panels will use the pictures:
// 9-slice pieces stretched by their border, glyphs tinted, half the reference size. They are
// for review only (--preview) and show whether a set looks like one polished game.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common.h"
#include "sheet.h"

namespace art {

namespace {

/// `src` stretched to w x h with its `border` corners kept, as the toolkit's Image draws it.
Image NineSliced(const Image& src, int border, int w, int h) {
  // Builds the result by nearest-pixel lookup, mapping columns and rows separately, so corners are
  // copied one to one while edges stretch along one axis and the middle along both.
  Image out{w, h, std::vector<unsigned char>(static_cast<size_t>(w) * h * 4)};
  // Maps a target coordinate to a source one. With border 20, source 100 and target 200, t = 10
  // stays 10, t = 190 becomes 100 - 10 = 90, and t = 100 becomes 20 + 80 * 60 / 160 = 50.
  auto map = [border](int t, int size, int srcSize) {
    if (t < border) return t;
    if (t >= size - border) return srcSize - (size - t);
    // At least one middle pixel is assumed, so a source made up of borders alone still has
    // something to stretch.
    const int mid = std::max(1, srcSize - 2 * border);
    return border + (t - border) * mid / std::max(1, size - 2 * border);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The clamp keeps the lookup inside the source when the border is wider than the source
      // itself.
      const int sx = std::clamp(map(x, w, src.w), 0, src.w - 1);
      const int sy = std::clamp(map(y, h, src.h), 0, src.h - 1);
      for (int k = 0; k < 4; ++k)
        out.rgba[(static_cast<size_t>(y) * w + x) * 4 + k] =
            src.rgba[(static_cast<size_t>(sy) * src.w + sx) * 4 + k];
    }
  return out;
}

// Places one theme's pictures on a sheet in 1080 x 1920 reference coordinates, drawn at half size
// from the corner (x0, y0). It keeps references to the sheet and the output, so both must outlive
// it. Later calls paint over earlier ones, so each screen is built from back to front.
class Screen {
 public:
  Screen(Sheet& sheet, const Output& out, int theme, int x0, int y0)
      : sh_(sheet), out_(out), theme_(theme), t_(ThemeOf(theme)), x0_(x0), y0_(y0) {}

  const Theme& theme() const { return t_; }
  int id() const { return theme_; }

  const Image& Pic(const std::string& path) const {
    // The path is tried as given first and then inside the theme's own folder, so both full paths
    // and short names such as "coin" work.
    const Sprite* s = out_.Find(path);
    if (!s) s = out_.Find("UI/Sprite/Skin_" + std::to_string(theme_) + "/" + path);
    if (!s) {
      std::fprintf(stderr, "artgen: a mock screen misses %s\n", path.c_str());
      // The first sprite stands in for a missing one, so the rest of the screen still gets drawn.
      // This needs at least one sprite in the output.
      s = &out_.sprites.front();
    }
    return s->img;
  }
  /// A picture centred at (x, y) in reference pixels, `scale` times its size.
  void Put(const std::string& name, float x, float y, float scale = 1, Col tint = {1, 1, 1, 1}) {
    sh_.Draw(Pic(name), X(x), Y(y), 0, scale * 0.5f, tint);
  }
  /// A 9-slice piece stretched to w x h reference pixels, centred at (x, y).
  void Stretch(const std::string& name, float x, float y, int w, int h, Col tint = {1, 1, 1, 1}) {
    // Looks only in the theme's folder, and a missing piece is skipped without a message, unlike
    // in Pic.
    const Sprite* s = out_.Find("UI/Sprite/Skin_" + std::to_string(theme_) + "/" + name);
    if (!s) return;
    // The piece is stretched at reference size and then halved, so its border shrinks as well: 320
    // x 100 covers 160 x 50 sheet pixels.
    sh_.Draw(NineSliced(s->img, s->border, w, h), X(x), Y(y), 0, 0.5f, tint);
  }
  /// Pixel-font text centred at (x, y); `size` is its cap height / 7 in reference pixels.
  void Text(const std::string& s, float x, float y, int size, Col c) {
    // Halving is integer division: size 5 gives scale 2, or letters 14 sheet pixels high. The
    // minimum of 1 keeps the smallest text visible.
    const int scale = std::max(1, size / 2);
    sh_.Text(static_cast<int>(X(x)) - Sheet::TextWidth(s, scale) / 2,
             static_cast<int>(Y(y)) - 7 * scale / 2, s, scale, c);
  }
  // (540, 960) is the centre of the reference screen, so a 1080 x 1920 picture fills the 540 x 960
  // area exactly.
  void Ground(const Image& bg) { sh_.Draw(bg, X(540), Y(960), 0, 0.5f); }
  void Dim() {
    // A border of 0 stretches the whole picture evenly. The tint turns it black at 0.45 of its own
    // alpha. Call it after Ground and before the panels, or it darkens them too.
    sh_.Draw(NineSliced(Pic("scrim"), 0, 1080, 1920), X(540), Y(960), 0, 0.5f, Grey(0, 0.45f));
  }

 private:
  // With x0 = 14, the reference centre 540 lands at 14 + 270 = 284 on the sheet.
  float X(float x) const { return static_cast<float>(x0_) + x * 0.5f; }
  float Y(float y) const { return static_cast<float>(y0_) + y * 0.5f; }

  Sheet& sh_;
  const Output& out_;
  int theme_;
  const Theme& t_;
  int x0_, y0_;
};

const Col kWhite{1, 1, 1, 1};

void MainMenu(Screen& s, const Image& bg) {
  const Theme& t = s.theme();
  s.Ground(bg);
  s.Stretch("coin_bar", 230, 110, 320, 100);
  s.Put("coin", 100, 110);
  s.Text("1250", 250, 110, 5, kWhite);
  s.Put("button_round_light", 960, 110, 0.8f);
  s.Put("icon_settings", 960, 104, 0.8f, t.ink);
  s.Text("KORVALIX", 540, 420, 12, t.ink);
  // The ball is chosen by the theme's number, so each theme shows a different path here.
  s.Put("SkinSprite/DefaultSkin/Ball/" + std::to_string(s.id()), 540, 800, 3);
  s.Stretch("button_primary", 540, 1370, 640, 170);
  s.Put("icon_play", 370, 1360, 0.8f);
  s.Text("START", 560, 1360, 9, kWhite);
  // Icons and buttons are paired by index, so both arrays must keep the same length and order as
  // the loop below.
  const char* icons[3] = {"icon_list", "icon_shop", "icon_store"};
  const char* buttons[3] = {"button_round_second", "button_round", "button_round_second"};
  for (int i = 0; i < 3; ++i) {
    const float x = 300 + 240 * static_cast<float>(i);
    s.Put(buttons[i], x, 1640);
    s.Put(icons[i], x, 1632);
  }
  // Drawn after the loop so that it lies over the middle button, which is centred at (540, 1640).
  s.Put("badge_video", 590, 1580, 0.8f);
}

void Victory(Screen& s, const Image& bg) {
  s.Ground(bg);
  // Dimming comes before the dialog so that only the background darkens.
  s.Dim();
  s.Stretch("dialog", 540, 960, 900, 1120);
  s.Stretch("ribbon", 540, 430, 860, 200);
  s.Text("STAGE CLEAR", 540, 420, 7, kWhite);
  // The rays go in before the stars, which would otherwise be covered by them.
  s.Put("fx_rays", 540, 700, 1.6f, {1, 0.9f, 0.5f, 0.9f});
  s.Put("star_big_on", 330, 720, 0.9f);
  s.Put("star_big_on", 540, 660, 1.1f);
  s.Put("star_big_off", 750, 720, 0.9f);
  s.Put("fx_sparkle", 420, 560, 0.8f, {1, 0.85f, 0.4f, 1});
  s.Put("fx_sparkle", 700, 580, 0.6f, {1, 0.85f, 0.4f, 1});
  s.Put("coin_badge", 540, 900);
  s.Text("+50", 580, 900, 6, s.theme().ink);
  s.Stretch("button_primary", 540, 1110, 600, 170);
  s.Text("NEXT", 540, 1100, 8, kWhite);
  s.Stretch("button_secondary", 540, 1290, 480, 130);
  s.Text("SPIN", 560, 1285, 6, kWhite);
  s.Put("icon_spin", 420, 1285, 0.6f);
  s.Put("badge_video", 740, 1235, 0.8f);
  s.Put("button_round_light", 360, 1440, 0.8f);
  s.Put("icon_retry", 360, 1434, 0.7f, s.theme().ink);
  s.Put("button_round_light", 540, 1440, 0.8f);
  s.Put("icon_home", 540, 1434, 0.7f, s.theme().ink);
  s.Put("button_round_light", 720, 1440, 0.8f);
  s.Put("icon_list", 720, 1434, 0.7f, s.theme().ink);
}

void Shop(Screen& s, const Image& bg) {
  const Theme& t = s.theme();
  s.Ground(bg);
  // At 1100 wide the bar runs from -10 to 1090, so it reaches 5 sheet pixels into the padding on
  // either side, within the 14 left between screens.
  s.Stretch("hud_bar", 540, 110, 1100, 220);
  s.Put("button_round_light", 100, 110, 0.75f);
  s.Put("icon_back", 100, 104, 0.7f, t.ink);
  s.Text("SKINS", 540, 110, 7, t.ink);
  s.Stretch("coin_bar", 880, 110, 300, 90);
  s.Put("coin", 760, 110, 0.9f);
  s.Text("300", 900, 110, 5, kWhite);
  const char* tabs[4] = {"tab_ball", "tab_trailing", "tab_button", "tab_theme"};
  for (int i = 0; i < 4; ++i) {
    const float x = 165 + 250 * static_cast<float>(i);
    // The first tab is the selected one and gets a white glyph; the others use the ink colour.
    // Steps of 250 with a width of 230 leave gaps of 20.
    s.Stretch(i == 0 ? "tab_on" : "tab_off", x, 330, 230, 150);
    s.Put(tabs[i], x, 322, 1, i == 0 ? kWhite : t.ink);
  }
  for (int i = 0; i < 9; ++i) {
    // Fills a 3 x 3 grid row by row: i = 5 is column 2, row 1, at (880, 990).
    const float x = 200 + 340 * static_cast<float>(i % 3),
                y = 590 + 400 * static_cast<float>(i / 3);
    s.Stretch(i == 1   ? "shop_card_used"
              : i == 4 ? "shop_card_selected"
                       : "shop_card",
              x, y, 310, 370);
    s.Put("SkinSprite/Ball/" + std::to_string(i + 1), x, y - 40, 3.4f);
    // Card 1 shows the used state and card 5 a trial with its time left; the others get a price,
    // from 200 at i = 0 to 1000 at i = 8.
    if (i == 1) {
      s.Put("badge_used", x + 110, y - 140);
      s.Text("USED", x, y + 120, 5, t.ink);
    } else if (i == 5) {
      s.Put("badge_trial", x, y + 120);
      s.Text("23:59", x + 22, y + 118, 3, kWhite);
    } else {
      s.Stretch("price_tag", x, y + 120, 240, 84);
      s.Put("coin", x - 80, y + 118, 0.6f);
      s.Text(std::to_string(100 * (i + 2)), x + 20, y + 118, 4, kWhite);
    }
  }
}

void StageList(Screen& s, const Image& bg) {
  const Theme& t = s.theme();
  s.Ground(bg);
  s.Stretch("hud_bar", 540, 110, 1100, 220);
  s.Put("button_round_light", 100, 110, 0.75f);
  s.Put("icon_back", 100, 104, 0.7f, t.ink);
  s.Text("1 - 10", 540, 110, 7, t.ink);
  s.Put("cover_frame", 540, 420, 1.05f);
  s.Text("CHAPTER 1", 790, 330, 4, t.ink);
  s.Text("23/30", 700, 430, 4, t.ink);
  for (int i = 0; i < 6; ++i) {
    // Two columns and three rows: i = 3 lands at (790, 1240).
    const float x = 290 + 500 * static_cast<float>(i % 2),
                y = 900 + 340 * static_cast<float>(i / 2);
    // The first four tiles are plain, the fifth is the current stage and the sixth is locked.
    const char* tile = i < 4 ? "stage_tile" : i == 4 ? "stage_tile_current" : "stage_tile_locked";
    s.Stretch(tile, x, y, 460, 310);
    s.Stretch("picture_frame", x - 80, y - 10, 240, 240);
    s.Text(std::to_string(i + 1), x + 130, y - 70, 7, t.ink);
    // Lit stars follow 3 - i % 3, so the first four tiles show 3, 2, 1 and 3; the current and
    // locked tiles show none.
    for (int k = 0; k < 3; ++k)
      s.Put(k < 3 - i % 3 && i < 4 ? "star_small_on" : "star_small_off",
            x + 70 + 60 * static_cast<float>(k), y + 40);
    // The overlay comes last so that it covers the tile's number, frame and stars, with the lock
    // on top of it.
    if (i == 5) {
      s.Stretch("lock_overlay", x, y, 460, 310);
      s.Put("lock_badge", x, y - 6);
    }
  }
  // Hand and ring both fall on the current tile, which is centred at (290, 1580).
  s.Put("hand_point", 420, 1680, 1);
  s.Put("tap_ring", 370, 1570, 0.6f, {1, 1, 1, 0.9f});
}

void Spin(Screen& s, const Image& bg) {
  const Theme& t = s.theme();
  s.Ground(bg);
  s.Dim();
  s.Stretch("coin_bar", 540, 200, 340, 100);
  s.Put("coin", 400, 200);
  s.Text("1250", 560, 200, 5, kWhite);
  s.Put("wheel", 540, 860, 1.15f);
  for (int i = 0; i < 6; ++i) {
    // Starts from a point 270 above the hub and turns clockwise on screen, since y grows
    // downwards. The first label, at 30 degrees, lands near (675, 626), and the others follow
    // every 60 degrees.
    const V2 at = V2{540, 860} + Rotate({0, -270}, 30 + 60.0f * static_cast<float>(i));
    s.Text(std::to_string((i + 1) * 20), at.x, at.y, 5, i % 2 == 1 ? t.ink : kWhite);
  }
  // The hub is drawn after the wheel so that it covers the wheel's centre.
  s.Put("wheel_hub", 540, 860, 1);
  s.Text("SPIN", 540, 856, 5, kWhite);
  s.Put("wheel_pointer", 540, 400, 1);
  s.Stretch("button_primary", 540, 1480, 600, 170);
  s.Text("SPIN AGAIN", 560, 1470, 6, kWhite);
  s.Put("badge_video", 790, 1420, 0.8f);
  s.Stretch("button_light", 540, 1680, 360, 120);
  s.Text("SKIP", 540, 1674, 5, t.ink);
}

void Settings(Screen& s, const Image& bg) {
  const Theme& t = s.theme();
  s.Ground(bg);
  s.Dim();
  s.Stretch("dialog", 540, 940, 900, 1000);
  s.Text("SETTINGS", 540, 520, 7, kWhite);
  s.Put("button_round", 930, 490, 0.6f);
  s.Put("icon_close", 930, 486, 0.55f);
  const char* icons[2] = {"icon_music_on", "icon_sound_off"};
  for (int i = 0; i < 2; ++i) {
    const float y = 720 + 170 * static_cast<float>(i);
    s.Put(icons[i], 220, y, 0.9f, t.ink);
    s.Text(i == 0 ? "MUSIC: ON" : "SFX: OFF", 440, y, 4, t.ink);
    s.Put(i == 0 ? "switch_on" : "switch_off", 780, y);
    // The knob sits 42 to the right of the switch centre when on and 42 to the left when off, at
    // 822 or 738.
    s.Put("switch_knob", i == 0 ? 780 + 42 : 780 - 42, y - 2);
  }
  s.Put("icon_language", 220, 1060, 0.9f, t.ink);
  s.Stretch("dropdown_box", 600, 1060, 500, 110);
  s.Text("ENGLISH", 560, 1056, 4, t.ink);
  s.Put("dropdown_arrow", 800, 1056);
  // The open list hangs under the box: rows 100 high, centred at 1170 and 1270, meet at 1220.
  s.Stretch("dropdown_row_on", 600, 1170, 500, 100);
  s.Text("ENGLISH", 560, 1170, 4, t.ink);
  s.Stretch("dropdown_row", 600, 1270, 500, 100);
  s.Text("CHINESE", 560, 1270, 4, t.ink);
  s.Put("button_round_second", 400, 1350, 0.8f);
  s.Put("icon_rate", 400, 1344, 0.7f);
  s.Put("button_round_second", 680, 1350, 0.8f);
  s.Put("icon_link", 680, 1344, 0.7f);
}

}  // namespace

void UiScreens(const Output& out, const std::vector<Image>& bgs, const std::string& dir) {
  constexpr int kPad = 14;
  // The order here decides the grouping: the first three screens share one sheet and the last
  // three the next.
  void (*screens[])(Screen&, const Image&) = {MainMenu, StageList, Victory, Spin, Shop, Settings};
  constexpr int kCount = static_cast<int>(sizeof screens / sizeof screens[0]);
  constexpr int kPerSheet = 3;  // so that a viewer shows them at full size
  for (int theme = 0; theme < kThemes; ++theme)
    for (int first = 0; first < kCount; first += kPerSheet) {
      // Three screens with padding give a sheet 14 + 3 * 554 = 1676 wide and 988 high.
      Sheet sheet(kPad + kPerSheet * (540 + kPad), 960 + 2 * kPad, ThemeOf(theme).bgMid);
      // The upper limit lets the last sheet hold fewer than three screens if the table's length
      // stops being a multiple of three.
      for (int i = first; i < std::min(kCount, first + kPerSheet); ++i) {
        // The slots start at x = 14, 568 and 1122.
        Screen s(sheet, out, theme, kPad + (i - first) * (540 + kPad), kPad);
        // The backgrounds are indexed by theme, so bgs needs an entry for each one.
        screens[i](s, bgs[static_cast<size_t>(theme)]);
      }
      // Sheet numbers in the file name start at 1: theme 0 gives ui_screens_0_1.png and
      // ui_screens_0_2.png.
      sheet.Save(dir + "/ui_screens_" + std::to_string(theme) + "_" +
                 std::to_string(first / kPerSheet + 1) + ".png");
    }
}

}  // namespace art
