#include "engine/render/sprite_renderer.h"

namespace kx {

const Sprite& SpriteRenderer::sprite() const {
  if (!loaded_ || loadedPath_ != path_) {
    // A path written by a template, a clone or the automation driver is loaded lazily.
    SpriteLibrary* library = path_.empty() ? nullptr : scene().Get<SpriteLibrary>();
    sprite_ = library ? library->Load(path_) : Sprite{};
    loadedPath_ = path_;
    loaded_ = true;
  }
  return sprite_;
}

void SpriteRenderer::SetSprite(Sprite sprite) {
  path_ = sprite.path();
  sprite_ = std::move(sprite);
  loadedPath_ = path_;
  loaded_ = true;
}

void SpriteRenderer::SetSprite(std::string_view path) {
  path_ = std::string(path);
  loaded_ = false;
  sprite();
}

Vec2 SpriteRenderer::DrawSize() const {
  if (drawSize.x != 0 || drawSize.y != 0) return drawSize;
  return sprite().size();
}

bool SpriteRenderer::Draws() const {
  return isActiveAndEnabled() && color.a > 0 && static_cast<bool>(sprite());
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
  v("sprite", path_);
  v("color", color);
  v("sortingOrder", sortingOrder);
  v("flipX", flipX);
  v("flipY", flipY);
  v("drawSize", drawSize);
}

}  // namespace kx
