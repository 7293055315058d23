#include "engine/app/scene_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/app/picture_loader.h"
#include "engine/app/settings.h"
#include "engine/base/log.h"
#include "engine/base/platform.h"
#include "engine/physics/physics_world.h"
#include "engine/render/brightness.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace kx {

namespace {

// Fonts that cover Traditional Chinese, in order of preference: (path, face index).
constexpr std::pair<const char*, int> kFontCandidates[] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 3},  // face 3: TC
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 3},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
};

}  // namespace

void ForEachShownPicture(const Scene& scene, const std::function<void(const std::string&)>& fn) {
  // The scene keeps these lists between changes to the tree: a frame only walks them.
  for (const Image* image : scene.FindObjectsOfType<Image>()) {
    if (!image->sprite.empty()) fn(image->sprite);
  }
  for (const SpriteRenderer* sprite : scene.FindObjectsOfType<SpriteRenderer>()) {
    if (sprite->Draws()) fn(sprite->sprite().path());
  }
}

ScenePainter::ScenePainter(SDL_Renderer* renderer, Resources& resources, PictureLoader& pictures,
                           const Settings* settings, int width, int height)
    : renderer_(renderer),
      resources_(resources),
      pictures_(pictures),
      width_(width),
      height_(height) {
  if (settings && settings->Has("font")) {
    fontPath_ = settings->Get("font");
    fontIndex_ = std::atoi(settings->Get("font_index", "0").c_str());
  } else {
    for (const auto& [path, index] : kFontCandidates) {
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) {
        fontPath_ = path;
        fontIndex_ = index;
        break;
      }
    }
  }
}

ScenePainter::~ScenePainter() {
  for (auto& [path, texture] : textures_) {
    if (texture) SDL_DestroyTexture(texture);
  }
  if (dot_) SDL_DestroyTexture(dot_);
  if (white_) SDL_DestroyTexture(white_);
  for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
  if (font_) TTF_CloseFont(font_);
}

SDL_Texture* ScenePainter::Texture(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  const std::string file = resources_.FileOf(path, ".png").string();
  // In the page, a picture the first frame does not show may still be on its way: drawn
  // once it is there.
  if (platform::ContentArriving() && !resources_.Exists(path, ".png")) return nullptr;
  std::string error;
  if (SDL_Surface* surface = pictures_.Take(file, error)) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) error = SDL_GetError();
    SDL_FreeSurface(surface);
  }
  if (texture)
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  else
    log::Error("cannot draw " + file + ": " + error);
  textures_[path] = texture;
  return texture;
}

// A soft round dot for particles, made once.
SDL_Texture* ScenePainter::WhiteDot() {
  if (dot_) return dot_;
  constexpr int kSize = 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f);
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, ColorByte(a));
    }
  }
  dot_ = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (dot_) SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
  return dot_;
}

TTF_Font* ScenePainter::Font(int pixelSize) {
  if (fontFailed_) return nullptr;
  if (font_) {
    if (pixelSize != fontSize_ && TTF_SetFontSize(font_, pixelSize) == 0) fontSize_ = pixelSize;
    return pixelSize == fontSize_ ? font_ : nullptr;
  }
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::Error(std::string("text cannot be drawn: ") + TTF_GetError());
    fontFailed_ = true;
    return nullptr;
  }
  font_ = fontPath_.empty() ? nullptr : TTF_OpenFontIndex(fontPath_.c_str(), pixelSize, fontIndex_);
  if (!font_) {
    log::Error("no font for labels (" +
               (fontPath_.empty() ? std::string("none found") : fontPath_) +
               "); set \"font\" in the settings");
    fontFailed_ = true;
    return nullptr;
  }
  fontSize_ = pixelSize;
  return font_;
}

void ScenePainter::Paint(Scene& scene) {
  ++paints_;
  // The pictures this frame shows for the first time decode side by side, not one by one as
  // they are drawn.
  ForEachShownPicture(scene, [this](const std::string& path) {
    if (!textures_.contains(path)) pictures_.Request(resources_.FileOf(path, ".png").string());
  });
  SDL_SetRenderDrawColor(renderer_, 0xF4, 0xED, 0xE0, 0xFF);
  SDL_RenderClear(renderer_);
  UiView view = UiView::Of(scene);
  view.screen = {static_cast<float>(width_), static_cast<float>(height_)};
  // The stage camera where it is seen between physics steps; without one the view is centred
  // with the default size.
  if (const Camera* camera = scene.FindObjectOfType<Camera>()) {
    view.center = DrawnPoseOf(camera->transform()).position.xy();
  } else {
    view.halfHeight = halfHeight_;
  }
  UiLayout::Run(scene, view);
  PaintCanvases(scene, view, true);
  PaintStage(scene, view);
  // The brightness filter darkens the stage; the interface stays readable on top of it.
  const Brightness* brightness = scene.Get<Brightness>();
  const float factor = brightness ? std::clamp(brightness->factor, 0.0f, 1.0f) : 1.0f;
  if (factor < 1.0f) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, ColorByte(1.0f - factor));
    SDL_RenderFillRect(renderer_, nullptr);
  }
  PaintCanvases(scene, view, false);
  // Texts not drawn in this picture are dropped; the ones still shown stay rasterised.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.paint == paints_) {
      ++it;
    } else {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    }
  }
  std::erase_if(fitted_, [this](const auto& f) { return f.second.paint != paints_; });
}

const ScenePainter::TextTexture* ScenePainter::Text(int pixelSize, const std::string& text,
                                                    SDL_Color color) {
  const std::string key = std::to_string(pixelSize) + "/" + std::to_string(color.r) + "," +
                          std::to_string(color.g) + "," + std::to_string(color.b) + "," +
                          std::to_string(color.a) + "/" + text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* font = Font(pixelSize);
    SDL_Surface* s = font ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0) : nullptr;
    if (!s) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, s);
    const int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!texture) return nullptr;
    it = texts_.emplace(key, TextTexture{texture, w, h, paints_}).first;
  }
  it->second.paint = paints_;
  return &it->second;
}
}  // namespace kx
