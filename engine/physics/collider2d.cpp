/*
 * Holds each collider's authored values and turns them on request into shapes in the object's
 * space. Setters and VisitFields change the component's fields and raise a dirty flag on the
 * record kept by the physics world, which reads Shapes() again at its next sync. That record is
 * linked from OnCreate to OnDestroy, so the code checks it for null before use. An outline that is
 * concave or has more than eight corners goes through ear clipping, because one Box2D polygon can
 * hold neither.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_material.h"

namespace kx {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise outlines and negative for clockwise ones. The
// square (0,0), (1,0), (1,1), (0,1) has cross products 0, 1, 1, 0 and so area +1.
float SignedArea(const std::vector<Vec2>& pts) {
  float area = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    area += Cross(pts[i], pts[(i + 1) % pts.size()]);
  }
  return 0.5f * area;
}

// Compares the turn at each corner with the first one that is not flat, so either winding passes.
// Collinear points are skipped, and an outline with nothing but flat corners is refused.
bool IsConvex(const std::vector<Vec2>& pts) {
  const std::size_t n = pts.size();
  if (n < 3) return false;
  float sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float c = Cross(pts[(i + 1) % n] - pts[i], pts[(i + 2) % n] - pts[(i + 1) % n]);
    if (std::abs(c) < 1e-9f) continue;
    if (sign == 0)
      sign = c;
    else if ((c > 0) != (sign > 0))
      return false;
  }
  return sign != 0;
}

// Expects a, b, c counter-clockwise. Points on the border count as inside, so a vertex touching an
// ear's edge blocks that ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

}  // namespace

std::vector<std::vector<Vec2>> Triangulate(const std::vector<Vec2>& outline) {
  std::vector<std::vector<Vec2>> triangles;
  if (outline.size() < 3) return triangles;
  // Work counter-clockwise.
  std::vector<Vec2> pts = outline;
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  // Corners still to be cut, as indices into pts. Clipping an ear erases one index and leaves pts
  // as it is.
  std::vector<std::size_t> idx(pts.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // A pass either removes one corner or ends the loop, so it terminates. Five corners give two
  // ears here and the last triangle below.
  while (idx.size() > 3) {
    bool clipped = false;
    const std::size_t n = idx.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 a = pts[idx[(i + n - 1) % n]], b = pts[idx[i]], c = pts[idx[(i + 1) % n]];
      if (Cross(b - a, c - b) <= 1e-9f) continue;  // reflex or flat corner: not an ear
      bool empty = true;
      for (std::size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        const Vec2 p = pts[idx[j]];
        // A repeated vertex lying exactly on an ear corner would count as inside and block an ear
        // that is in fact empty.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) empty = false;
      }
      if (!empty) continue;
      triangles.push_back({a, b, c});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      // idx has shrunk, so n and the neighbours are stale; the search starts over.
      break;
    }
    if (!clipped) break;  // self-intersecting outline: keep what was cut so far
  }
  if (idx.size() == 3) {
    const Vec2 a = pts[idx[0]], b = pts[idx[1]], c = pts[idx[2]];
    if (Cross(b - a, c - b) > 1e-9f) triangles.push_back({a, b, c});
  }
  return triangles;
}

// --- Collider2D ----------------------------------------------------------------------------

Collider2D::~Collider2D() {
  // Covers a component destroyed without OnDestroy. The world frees a record with a null owner at
  // its next sync.
  if (record_) record_->owner = nullptr;
}

PhysicsWorld* Collider2D::World() const { return scene().Get<PhysicsWorld>(); }

// Without a record there is nothing to flag: a new record starts out dirty.
void Collider2D::MarkDirty() {
  if (record_) record_->dirty = true;
}

void Collider2D::OnCreate() {
  PhysicsWorld* world = World();
  if (!world) {
    log::Error(Scene::PathOf(gameObject()) + ": " + std::string(TypeName()) +
               ": the scene has no physics world");
    return;
  }
  // A material set in code before creation wins over the path.
  if (!materialPath_.empty() && !material_) material_ = world->LoadMaterial(materialPath_);
  record_ = world->impl_->AddCollider(*this);
}

void Collider2D::OnDestroy() {
  if (record_) record_->owner = nullptr;
  record_ = nullptr;
}

// A setter given the value the collider already has changes nothing: its fixtures stay, and
// with them their contacts (a lift resizes its rails five times a second, moving or not).
void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  MarkDirty();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  MarkDirty();
}

void Collider2D::SetDensity(float density) {
  if (density == density_) return;
  density_ = density;
  MarkDirty();
}

// Needs no dirty flag: each sync compares the material's address and revision, and can update
// friction and bounciness without rebuilding fixtures.
void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  materialPath_ = material_ ? material_->resourcePath() : std::string();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb;
  }
  return nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  if (!record_) return false;
  for (b2Fixture* f : record_->fixtures) {
    if (f->TestPoint(detail::ToB2(worldPoint))) return true;
  }
  return false;
}

// The visitor may read or write the fields, so the old values are kept and compared afterwards. A
// visit that changes nothing keeps the fixtures and their contacts.
void Collider2D::VisitFields(FieldVisitor& v) {
  const bool trigger = isTrigger_;
  const Vec2 offset = offset_;
  const float density = density_;
  const std::string path = materialPath_;
  v("isTrigger", isTrigger_);
  v("offset", offset_);
  v("density", density_);
  v("sharedMaterial", materialPath_);
  if (trigger != isTrigger_ || !(offset == offset_) || density != density_) MarkDirty();
  if (path != materialPath_) {
    material_.reset();
    // Without a record the load is left to OnCreate, which finds the material null and the new
    // path set.
    if (PhysicsWorld* world = record_ ? World() : nullptr; world && !materialPath_.empty()) {
      material_ = world->LoadMaterial(materialPath_);
    }
  }
}

// --- Shapes --------------------------------------------------------------------------------

void BoxCollider2D::SetSize(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  MarkDirty();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
  if (radius == edgeRadius_) return;
  edgeRadius_ = radius;
  MarkDirty();
}

// Corners run counter-clockwise around the offset. Size (2, 1) at offset (3, 0) spans (2, -0.5) to
// (4, 0.5); the edge radius is added outside that.
std::vector<ColliderShape> BoxCollider2D::Shapes() const {
  const Vec2 h = size_ * 0.5f, o = offset();
  ColliderShape s;
  s.kind = ColliderShape::Kind::Polygon;
  s.radius = edgeRadius_;
  s.points = {{o.x - h.x, o.y - h.y},
              {o.x + h.x, o.y - h.y},
              {o.x + h.x, o.y + h.y},
              {o.x - h.x, o.y + h.y}};
  return {s};
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  const Vec2 size = size_;
  const float radius = edgeRadius_;
  v("size", size_);
  v("edgeRadius", edgeRadius_);
  if (!(size == size_) || radius != edgeRadius_) MarkDirty();
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  MarkDirty();
}

std::vector<ColliderShape> CircleCollider2D::Shapes() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.center = offset();
  s.radius = radius_;
  return {s};
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  const float radius = radius_;
  v("radius", radius_);
  if (radius != radius_) MarkDirty();
}

// Does not compare with the old points, so each call causes a rebuild.
void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkDirty();
}

std::vector<ColliderShape> PolygonCollider2D::Shapes() const {
  std::vector<Vec2> pts;
  for (Vec2 p : points_) pts.push_back(p + offset());
  std::vector<ColliderShape> shapes;
  // Eight is the most corners UsablePolygon lets through, so a convex outline with ten corners is
  // cut into triangles too.
  if (IsConvex(pts) && pts.size() <= 8) {
    shapes.push_back({ColliderShape::Kind::Polygon, {}, 0, pts});
    return shapes;
  }
  for (auto& triangle : Triangulate(pts)) {
    shapes.push_back({ColliderShape::Kind::Polygon, {}, 0, std::move(triangle)});
  }
  // An empty list would vanish silently. Passing the raw outline on lets BuildFixtures test it and
  // log a warning.
  if (shapes.empty()) shapes.push_back({ColliderShape::Kind::Polygon, {}, 0, pts});  // reported
  return shapes;
}

void PolygonCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  const std::vector<Vec2> before = points_;
  v("points", points_);
  if (before != points_) MarkDirty();
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkDirty();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
  if (radius == edgeRadius_) return;
  edgeRadius_ = radius;
  MarkDirty();
}

std::vector<ColliderShape> EdgeCollider2D::Shapes() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Edges;
  s.radius = edgeRadius_;
  for (Vec2 p : points_) s.points.push_back(p + offset());
  // A single point is doubled into a segment of zero length, which BuildFixtures leaves out and
  // reports as degenerate.
  if (s.points.size() < 2) s.points.push_back(s.points.empty() ? offset() : s.points.back());
  return {s};
}

void EdgeCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  const std::vector<Vec2> before = points_;
  const float radius = edgeRadius_;
  v("points", points_);
  v("edgeRadius", edgeRadius_);
  if (before != points_ || radius != edgeRadius_) MarkDirty();
}

}  // namespace kx
