// The stage half of the painter: sprites and particle effects outside the canvases, by
// sorting order, bodies where they are seen between physics steps.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/scene_painter.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace kx {

namespace {

struct Drawable {
  int order;
  const SpriteRenderer* sprite;
  const ParticleEffect* particles;
};

}  // namespace

void ScenePainter::PaintStage(Scene& scene, const UiView& view) {
  std::vector<Drawable> drawables;
  for (Transform* root : scene.rootTransforms()) {
    // What lies under a canvas is drawn with the canvas.
    const bool hasCanvas = root->gameObject().GetComponentInChildren<Canvas>(true) != nullptr;
    auto staged = [hasCanvas](const Component& c) {
      return !hasCanvas || !c.gameObject().GetComponentInParent<Canvas>();
    };
    for (SpriteRenderer* s : root->gameObject().GetComponentsInChildren<SpriteRenderer>()) {
      if (s->Draws() && staged(*s)) drawables.push_back({s->sortingOrder, s, nullptr});
    }
    for (ParticleEffect* p : root->gameObject().GetComponentsInChildren<ParticleEffect>()) {
      if (p->isActiveAndEnabled() && p->particleCount() > 0 && staged(*p)) {
        drawables.push_back({p->sortingOrder, nullptr, p});
      }
    }
  }
  std::stable_sort(drawables.begin(), drawables.end(),
                   [](const Drawable& a, const Drawable& b) { return a.order < b.order; });

  for (const Drawable& d : drawables) {
    if (d.sprite) {
      DrawSprite(*d.sprite, view);
    } else {
      DrawParticles(*d.particles, view);
    }
  }
}

void ScenePainter::DrawSprite(const SpriteRenderer& sprite, const UiView& view) {
  SDL_Texture* texture = Texture(sprite.sprite().path());
  if (!texture) return;
  // Bodies are drawn where they are seen between physics steps.
  const DrawnPose pose = DrawnPoseOf(sprite.transform());
  const Vec3 scale = sprite.transform().lossyScale();
  const Vec2 size = sprite.DrawSize();
  const float ppu = view.PixelsPerUnit();
  const float w = std::abs(size.x * scale.x) * ppu, h = std::abs(size.y * scale.y) * ppu;
  const SDL_FPoint c = ToSdl(view.WorldToScreen(pose.position.xy()), view);
  const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
  SDL_SetTextureColorMod(texture, ColorByte(sprite.color.r), ColorByte(sprite.color.g),
                         ColorByte(sprite.color.b));
  SDL_SetTextureAlphaMod(texture, ColorByte(sprite.color.a));
  int flip = SDL_FLIP_NONE;
  if (sprite.flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if (sprite.flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -pose.rotation, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

void ScenePainter::DrawParticles(const ParticleEffect& effect, const UiView& view) {
  SDL_Texture* dot = WhiteDot();
  if (!dot || !effect.isActiveAndEnabled()) return;
  for (const Particle& p : effect.particles()) {
    const float s = p.size * view.PixelsPerUnit();
    const SDL_FPoint c = ToSdl(view.WorldToScreen(p.position.xy()), view);
    const SDL_FRect dst{c.x - s / 2, c.y - s / 2, s, s};
    SDL_SetTextureColorMod(dot, ColorByte(p.color.r), ColorByte(p.color.g), ColorByte(p.color.b));
    SDL_SetTextureAlphaMod(dot, ColorByte(p.color.a));
    SDL_RenderCopyF(renderer_, dot, nullptr, &dst);
  }
}

}  // namespace kx
