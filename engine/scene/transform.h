#pragma once
// Position, rotation about Z and scale, relative to a parent, with ordered children.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace kx {

class GameObject;

/// A 2D affine map (rotation, scale, translation); z is carried along unscaled.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
  Vec3 t;

  static Affine2 Compose(Vec3 position, float degrees, Vec3 scale);
  Affine2 operator*(const Affine2& o) const;
  Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y, p.z + t.z}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 Inverse() const;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition;
  float localRotation = 0;  // degrees about Z
  Vec3 localScale{1, 1, 1};

  Transform* parent() const { return parent_; }
  /// Re-parents; with `keepWorld` the world pose is kept, otherwise the local values are.
  /// Null parent means a scene root.
  void SetParent(Transform* parent, bool keepWorld = true);
  std::size_t childCount() const { return children_.size(); }
  Transform& GetChild(std::size_t i) const { return *children_[i]; }
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetSiblingIndex(std::size_t index);
  /// The descendant at a "/"-separated path of names, or null.
  Transform* Find(std::string_view path) const;

  Affine2 localToWorld() const;
  Affine2 worldToLocal() const { return localToWorld().Inverse(); }
  Vec3 position() const;
  void SetPosition(Vec3 world);
  /// World rotation about Z in degrees (the sum of the chain's rotations).
  float rotation() const;
  void SetRotation(float worldDegrees);
  /// World scale, ignoring rotation.
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const { return localToWorld().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocal().Apply(world); }
  /// The object's local up and right axes in world space, normalised.
  Vec2 up() const { return Rotate({0, 1}, rotation()); }
  Vec2 right() const { return Rotate({1, 0}, rotation()); }

 private:
  friend class Scene;
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace kx
