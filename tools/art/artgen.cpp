// korvalix-artgen draws every sprite of the game from code: stage art under content/Sprites,
// skins under content/SkinSprite and interface pictures under content/UI/Sprite, plus a contact
// sheet for review. Sizes are in design pixels at 100 pixels per world unit; --ppu renders the
// same art at another density.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common.h"
#include "raster.h"
#include "sheet.h"

using namespace art;

namespace {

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
