#pragma once
// A sprite drawn at its object's transform. The window draws renderers by `sortingOrder`
// (lower first, so higher ones end up on top); tests read the same fields.

#include <string>
#include <string_view>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace kx {

class SpriteRenderer : public Component {
 public:
  /// Tint and transparency; multiplies the image.
  Color color;
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  /// Size drawn in world units before the transform's scale; (0, 0) draws the sprite's own
  /// size.
  Vec2 drawSize;

  /// The image; empty for none. An authored or cloned path is loaded here, on first use,
  /// through the scene's SpriteLibrary (no library: no image).
  const Sprite& sprite() const;
  /// Sets the image (an empty sprite clears it); clones copy it.
  void SetSprite(Sprite sprite);
  /// Loads the image at `path` through the scene's SpriteLibrary; a missing one is logged
  /// once and leaves the renderer without an image.
  void SetSprite(std::string_view path);
  /// The resource path of the image, as authored or last set ("" for none).
  const std::string& spritePath() const { return path_; }

  /// The size drawn before the transform's scale.
  Vec2 DrawSize() const;
  /// Whether the window draws anything: active and enabled, with an image, not fully
  /// transparent.
  bool Draws() const;

  void VisitFields(FieldVisitor& v) override;

 private:
  std::string path_;                // authored as "sprite"
  mutable Sprite sprite_;           // loaded from path_
  mutable std::string loadedPath_;  // the path sprite_ was loaded for
  mutable bool loaded_ = false;
};

}  // namespace kx
