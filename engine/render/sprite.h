#pragma once
// Sprites by resource path. A sprite names a PNG under content/ ("SkinSprite/Ball/3" →
// content/SkinSprite/Ball/3.png) and knows its size; the window turns it into pixels on
// screen. An empty sprite is "no image": renderers that hold one draw nothing.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/scene/scene.h"

namespace kx {

class Resources;

/// What a loaded sprite is; shared by every sprite value made from the same path.
struct SpriteAsset {
  std::string path;    // resource path, without ".png"
  int pixelWidth = 0;  // from the PNG header
  int pixelHeight = 0;
  Vec2 size;  // in world units: pixels / pixels-per-unit
};

/// A sprite value: cheap to copy; empty when there is no image.
class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::shared_ptr<const SpriteAsset> asset) : asset_(std::move(asset)) {}

  explicit operator bool() const { return asset_ != nullptr; }
  /// The resource path, or "" for no image.
  const std::string& path() const;
  /// Size in world units; (0, 0) for no image.
  Vec2 size() const { return asset_ ? asset_->size : Vec2{}; }
  const SpriteAsset* asset() const { return asset_.get(); }
  bool operator==(const Sprite& o) const { return asset_ == o.asset_; }

 private:
  std::shared_ptr<const SpriteAsset> asset_;
};

/// The sprite loader of a scene (`scene.Get<kx::SpriteLibrary>()`); caches by path.
class SpriteLibrary : public SceneSystem {
 public:
  /// `pixelsPerUnit` turns image pixels into world units (100 px = 1 unit by default).
  explicit SpriteLibrary(Resources& resources, float pixelsPerUnit = 100.0f);

  /// The sprite at `path`; an empty sprite when the path is empty, the file is missing or it
  /// is not a PNG. A missing or unreadable file is logged once per path.
  Sprite Load(std::string_view path);
  float pixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  Resources& resources_;
  float pixelsPerUnit_;
  std::map<std::string, Sprite, std::less<>> cache_;  // failures cached as empty sprites
};

}  // namespace kx
