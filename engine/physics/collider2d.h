#pragma once
// Colliders: the shapes of a body. A collider belongs to the nearest Rigidbody2D up its
// object's parents (its own object included); with none it is a static collider of its own.
// Shapes are authored in the object's local space and follow its scale and its pose relative
// to the body. Changes (size, offset, trigger flag, material) reach the simulation at the
// start of the next physics step.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kx {

class PhysicsWorld;
class PhysicsMaterial2D;
class Rigidbody2D;
namespace detail {
struct ColliderRecord;
}

/// One shape of a collider in its object's local space.
struct ColliderShape {
  enum class Kind { Circle, Polygon, Edges };
  Kind kind = Kind::Polygon;
  Vec2 center;               // circles
  float radius = 0;          // circles; rounding of polygons and edges
  std::vector<Vec2> points;  // convex polygon corners, or the vertices of a run of edges
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  /// Used for the body's mass only with `useAutoMass`, and for how the set mass is spread.
  float density() const { return density_; }
  void SetDensity(float density);
  /// The collider's own material; null means the body's, or the default (friction 0.4,
  /// bounciness 0).
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

  /// The body this collider belongs to (the nearest one up the parents), or null.
  Rigidbody2D* attachedRigidbody() const;
  /// Whether a world point lies inside the collider's shapes as last given to the simulation.
  bool OverlapPoint(Vec2 worldPoint) const;

  /// The shapes in local space, offset included.
  virtual std::vector<ColliderShape> Shapes() const = 0;

  void OnCreate() override;
  void OnDestroy() override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  /// Call after any change of the shapes.
  void MarkDirty();

 private:
  friend class PhysicsWorld;

  PhysicsWorld* World() const;

  bool isTrigger_ = false;
  Vec2 offset_;
  float density_ = 1.0f;
  std::string materialPath_;
  std::shared_ptr<PhysicsMaterial2D> material_;
  detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

  std::vector<ColliderShape> Shapes() const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  Vec2 size_{1, 1};
  float edgeRadius_ = 0;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  std::vector<ColliderShape> Shapes() const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
};

/// One closed outline; a concave one is cut into triangles.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

  std::vector<ColliderShape> Shapes() const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// An open run of two-sided segments.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

  std::vector<ColliderShape> Shapes() const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius_ = 0;
};

/// Splits a simple polygon (either winding) into triangles by ear clipping; for content
/// checks and tests. Returns no triangles for fewer than three usable points.
std::vector<std::vector<Vec2>> Triangulate(const std::vector<Vec2>& outline);

}  // namespace kx
