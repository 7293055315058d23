// The interface half of the painter: canvases by sorting order, each in tree order, with
// scroll viewports clipping their content, labels wrapped and shrunk into their rectangles.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/app/scene_painter.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"

namespace kx {

namespace {

SDL_Rect ClipOf(const Rect& r, const UiView& view) {
  const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.w));
  const int y0 = static_cast<int>(std::floor(view.screen.y - r.y - r.h));
  const int y1 = static_cast<int>(std::ceil(view.screen.y - r.y));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Where a drawable rectangle lies on screen: its centre, its size along its own axes and the
// turn, for SDL_RenderCopyEx.
struct Placed {
  SDL_FPoint center;
  float w, h;
  double angle;  // clockwise degrees, as SDL turns
};

Placed PlaceRect(const GameObject& object, const Rect& r, const UiView& view) {
  const Transform& t = object.transform();
  const Affine2 m = t.localToWorld();
  const Vec2 c = view.WorldToScreen(m.Apply(Vec3(r.center())).xy());
  const float ppu = view.PixelsPerUnit();
  const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  return {ToSdl(c, view), r.w * sx * ppu, r.h * sy * ppu, -t.rotation()};
}

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// Closing marks stay on the line of the character before them.
bool NoLineStart(char32_t c) {
  static constexpr char32_t kMarks[] = {0x3001, 0x3002, 0xFF0C, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A,
                                        0x300D, 0x300F, 0xFF09, 0x3009, 0x300B, 0x2026};
  return std::find(std::begin(kMarks), std::end(kMarks), c) != std::end(kMarks) || c == ',' ||
         c == '.' || c == '!' || c == '?' || c == ':' || c == ';' || c == ')';
}

// The next UTF-8 character of `s` at `i` (advanced past it).
char32_t NextChar(const std::string& s, std::size_t& i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  char32_t c = n == 1 ? b : b & (0x7F >> n);
  for (int k = 1; k < n && i + k < s.size(); ++k) {
    c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += static_cast<std::size_t>(n);
  return c;
}

// Break opportunities: a word (with the spaces after it), or one CJK character.
std::vector<std::string> Units(const std::string& paragraph) {
  std::vector<std::string> units;
  std::string word;
  for (std::size_t i = 0; i < paragraph.size();) {
    const std::size_t start = i;
    const char32_t c = NextChar(paragraph, i);
    const std::string ch = paragraph.substr(start, i - start);
    if (IsCjk(c) && !NoLineStart(c)) {
      if (!word.empty()) units.push_back(std::move(word));
      word = ch;
    } else if (c == ' ') {
      word += ch;
      units.push_back(std::move(word));
      word.clear();
    } else {
      // A Latin letter after a CJK character starts a new unit; a closing mark does not.
      if (!word.empty() && !NoLineStart(c)) {
        std::size_t j = 0;
        const char32_t first = NextChar(word, j);
        if (IsCjk(first)) units.push_back(std::move(word)), word.clear();
      }
      word += ch;
    }
  }
  if (!word.empty()) units.push_back(std::move(word));
  return units;
}

int TextWidth(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

std::string TrimEnd(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> BreakLines(TTF_Font* font, const std::string& text, float width,
                                    bool wrap) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', from);
    const std::string paragraph =
        text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
    if (!wrap || width <= 0) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      for (const std::string& unit : Units(paragraph)) {
        const std::string candidate = line + unit;
        if (line.empty() || TextWidth(font, TrimEnd(candidate)) <= width) {
          line = candidate;
        } else {
          lines.push_back(TrimEnd(line));
          line = unit;
        }
      }
      lines.push_back(TrimEnd(line));
    }
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return lines;
}

}  // namespace

SDL_FPoint ToSdl(Vec2 screen, const UiView& view) { return {screen.x, view.screen.y - screen.y}; }

SDL_Texture* ScenePainter::WhitePixel() {
  if (white_) return white_;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  white_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  return white_;
}

void ScenePainter::PaintCanvases(Scene& scene, const UiView& view, bool backgrounds) {
  for (Canvas* canvas : UiLayout::Canvases(scene)) {
    if ((canvas->sortingOrder < 0) == backgrounds) {
      PaintObject(canvas->gameObject(), view, nullptr, true);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void ScenePainter::PaintObject(GameObject& object, const UiView& view, const SDL_Rect* clip,
                               bool isCanvas) {
  if (!object.alive() || !object.activeSelf()) return;
  if (!isCanvas && object.GetComponent<Canvas>()) return;  // drawn in its own turn
  SDL_RenderSetClipRect(renderer_, clip);
  for (const auto& c : object.components()) {
    if (!c->alive() || !c->enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(c.get())) {
      DrawImage(*image, view);
    } else if (const auto* label = dynamic_cast<const Label*>(c.get())) {
      DrawLabel(*label, view);
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get())) {
      if (sprite->Draws()) DrawSprite(*sprite, view);
    } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(c.get())) {
      DrawParticles(*effect, view);
    }
  }
  SDL_Rect inner;
  if (object.GetComponent<RectMask>()) {
    inner = ClipOf(UiLayout::ScreenRect(object, view), view);
    if (clip && !SDL_IntersectRect(clip, &inner, &inner)) return;  // nothing shows
    clip = &inner;
  }
  for (Transform* child : object.transform().children()) {
    PaintObject(child->gameObject(), view, clip, false);
  }
}

void ScenePainter::DrawImage(const Image& image, const UiView& view) {
  const Color col = image.DrawColor();
  if (col.a <= 0) return;
  SDL_Texture* texture = image.sprite.empty() ? WhitePixel() : Texture(image.sprite);
  if (!texture) return;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const RectTransform* rt = image.gameObject().GetComponent<RectTransform>();
  if (image.sprite.empty() && !rt) return;
  Rect r = rt ? rt->rect()
              : Rect{-tw / 2.0f, -th / 2.0f, static_cast<float>(tw), static_cast<float>(th)};
  if (image.preserveAspect && tw > 0 && th > 0 && r.w > 0 && r.h > 0) {
    const float k = std::min(r.w / tw, r.h / th);
    const Vec2 c = r.center();
    r = {c.x - tw * k / 2, c.y - th * k / 2, tw * k, th * k};
  }
  const Placed p = PlaceRect(image.gameObject(), r, view);
  if (p.w <= 0 || p.h <= 0) return;
  SDL_SetTextureColorMod(texture, ColorByte(col.r), ColorByte(col.g), ColorByte(col.b));
  SDL_SetTextureAlphaMod(texture, ColorByte(col.a));
  const SDL_FRect dst{p.center.x - p.w / 2, p.center.y - p.h / 2, p.w, p.h};
  if (image.slice <= 0 || std::abs(p.angle) > 0.01) {
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, p.angle, nullptr, SDL_FLIP_NONE);
    return;
  }
  // Nine pieces: corners keep their size (in reference pixels), edges and middle stretch.
  const float screenPerRef = r.h > 0 ? p.h / r.h : 1;
  const float b = std::min({image.slice, tw / 2.0f, th / 2.0f});
  const float db = std::min({b * screenPerRef, p.w / 2, p.h / 2});
  const float sx[4] = {0, b, tw - b, static_cast<float>(tw)};
  const float sy[4] = {0, b, th - b, static_cast<float>(th)};
  // Whole pixels, so that neighbouring pieces share their edges exactly: no seams.
  const float dx[4] = {std::round(dst.x), std::round(dst.x + db), std::round(dst.x + dst.w - db),
                       std::round(dst.x + dst.w)};
  const float dy[4] = {std::round(dst.y), std::round(dst.y + db), std::round(dst.y + dst.h - db),
                       std::round(dst.y + dst.h)};
  for (int row = 0; row < 3; ++row) {
    for (int col3 = 0; col3 < 3; ++col3) {
      const SDL_Rect src{static_cast<int>(sx[col3]), static_cast<int>(sy[row]),
                         static_cast<int>(sx[col3 + 1] - sx[col3]),
                         static_cast<int>(sy[row + 1] - sy[row])};
      const SDL_FRect to{dx[col3], dy[row], dx[col3 + 1] - dx[col3], dy[row + 1] - dy[row]};
      if (src.w > 0 && src.h > 0 && to.w > 0 && to.h > 0) {
        SDL_RenderCopyF(renderer_, texture, &src, &to);
      }
    }
  }
}

const ScenePainter::FittedText& ScenePainter::Fit(const Label& label, float scale, float boxW,
                                                  float boxH) {
  const std::string key = std::to_string(label.fontSize) + "/" + std::to_string(label.minFontSize) +
                          "/" + std::to_string(static_cast<int>(scale * 1000)) + "/" +
                          std::to_string(static_cast<int>(boxW)) + "x" +
                          std::to_string(static_cast<int>(boxH)) + (label.wrap ? "w" : "") +
                          (label.bestFit ? "f" : "") + "/" + label.text;
  auto it = fitted_.find(key);
  if (it == fitted_.end()) {
    FittedText fit;
    int size = std::max(1, static_cast<int>(std::lround(label.fontSize * scale)));
    const int smallest = std::max(1, static_cast<int>(std::lround(label.minFontSize * scale)));
    for (;;) {
      TTF_Font* font = Font(size);
      if (!font) break;
      fit.pixelSize = size;
      fit.lines = BreakLines(font, label.text, boxW, label.wrap);
      if (!label.bestFit || boxW <= 0 || boxH <= 0 || size <= smallest) break;
      int widest = 0;
      for (const std::string& line : fit.lines) widest = std::max(widest, TextWidth(font, line));
      const float tall = static_cast<float>(TTF_FontLineSkip(font)) * fit.lines.size();
      if (widest <= boxW && tall <= boxH) break;
      size = std::max(smallest, static_cast<int>(size * 0.9f));
    }
    it = fitted_.emplace(key, std::move(fit)).first;
  }
  it->second.paint = paints_;
  return it->second;
}

void ScenePainter::DrawLabel(const Label& label, const UiView& view) {
  if (label.text.empty()) return;
  const RectTransform* rt = label.gameObject().GetComponent<RectTransform>();
  // Screen pixels per reference pixel, from how tall a reference pixel is drawn.
  const Affine2 m = label.transform().localToWorld();
  const float scale = std::hypot(m.c, m.d) * view.PixelsPerUnit();
  const Rect box = rt ? UiLayout::ScreenRect(label.gameObject(), view) : Rect{};
  const FittedText& fit = Fit(label, scale, rt ? box.w : 0, rt ? box.h : 0);
  TTF_Font* font = fit.pixelSize > 0 ? Font(fit.pixelSize) : nullptr;
  if (!font) return;
  const Color c = label.DrawColor();
  const SDL_Color color{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
  const int a = static_cast<int>(label.alignment);
  const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;  // 0 left/top … 1 right/bottom
  const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
  const float blockH = lineSkip * static_cast<float>(fit.lines.size());
  // The block's top edge and the x the alignment names, in SDL's y-down pixels.
  SDL_FPoint anchor;
  if (rt) {
    anchor = {box.x + ax * box.w, view.screen.y - (box.y + box.h) + ay * (box.h - blockH)};
  } else {
    const SDL_FPoint at = ToSdl(view.WorldToScreen(label.transform().position().xy()), view);
    anchor = {at.x, at.y - ay * blockH};
  }
  float y = anchor.y;
  for (const std::string& line : fit.lines) {
    if (!line.empty()) {
      if (const TextTexture* text = Text(fit.pixelSize, line, color)) {
        const SDL_FRect dst{anchor.x - ax * text->w, y, static_cast<float>(text->w),
                            static_cast<float>(text->h)};
        SDL_RenderCopyF(renderer_, text->texture, nullptr, &dst);
      }
    }
    y += lineSkip;
  }
}

}  // namespace kx
