#include "engine/physics/physics_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_material.h"
#include "engine/resources/resources.h"

namespace kx {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::FromB2;
using detail::PairState;
using detail::ToB2;

namespace {

constexpr float kPoseEpsilon = 1e-5f;        // metres: below this a pose has not moved
constexpr float kAngleEpsilon = 1e-6f;       // radians
constexpr float kLocalAngleEpsilon = 1e-4f;  // degrees, for the transform's own values
constexpr float kMinExtent = 0.5f * b2_linearSlop;
// Box2D caps a step's travel at b2_maxTranslation and b2_maxRotation; stay just under.
constexpr float kMaxTravel = 0.95f * b2_maxTranslation;
constexpr float kMaxTurn = 0.95f * b2_maxRotation;

float Rad(float degrees) { return degrees * kDegToRad; }
float Deg(float radians) { return radians * kRadToDeg; }
/// The turn from `current` to `target` in (-π, π].
float AngleDelta(float target, float current) {
  return std::remainder(target - current, 2.0f * kPi);
}

b2BodyType B2Type(BodyType2D type) {
  switch (type) {
    case BodyType2D::Dynamic:
      return b2_dynamicBody;
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
  }
  return b2_staticBody;
}

bool LocalMoved(const BodyRecord& rec, const Transform& t) {
  return std::abs(t.localPosition.x - rec.syncedLocalPosition.x) > kPoseEpsilon ||
         std::abs(t.localPosition.y - rec.syncedLocalPosition.y) > kPoseEpsilon ||
         std::abs(t.localRotation - rec.syncedLocalRotation) > kLocalAngleEpsilon;
}

void MarkSynced(BodyRecord& rec, const Transform& t) {
  rec.syncedLocalPosition = t.localPosition;
  rec.syncedLocalRotation = t.localRotation;
}

bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

/// Whether the transforms from `from` up to `body` are still those of `chain`, with the same
/// local values, and the body's scale is still `bodyScale`.
bool ChainUnchanged(const std::vector<ColliderRecord::ChainLink>& chain, const Transform& from,
                    const Transform& body, Vec3 bodyScale, Vec3 bodyScaleNow) {
  if (!SameBits(bodyScale, bodyScaleNow)) return false;
  const Transform* t = &from;
  for (const ColliderRecord::ChainLink& link : chain) {
    if (t != link.transform || !SameBits(t->localPosition, link.position) ||
        std::memcmp(&t->localRotation, &link.rotation, sizeof(float)) != 0 ||
        !SameBits(t->localScale, link.scale)) {
      return false;
    }
    t = t->parent();
  }
  return t == &body;
}

void NoteChain(ColliderRecord& rec, const Transform& from, const Transform& body, Vec3 scale) {
  rec.chainNoted = true;
  rec.chain.clear();
  for (const Transform* t = &from; t && t != &body; t = t->parent()) {
    rec.chain.push_back({t, t->localPosition, t->localRotation, t->localScale});
  }
  rec.chainBodyScale = scale;
}

/// A transform's world pose as Box2D takes it: the x-y of its position and its rotation in
/// radians, for one read up the parents.
struct BodyPose {
  b2Vec2 position;
  float angle;
};
BodyPose WorldPose(const Transform& t) {
  Vec3 position;
  float rotation;
  t.GetPositionAndRotation(position, rotation);
  return {ToB2(position.xy()), Rad(rotation)};
}

Affine2 RigidPose(const Transform& t) {
  Vec3 position;
  float rotation;
  t.GetPositionAndRotation(position, rotation);
  return Affine2::Compose(position, rotation, {1, 1, 1});
}

bool SameAffine(const Affine2& x, const Affine2& y) {
  constexpr float e = 1e-5f;
  return std::abs(x.a - y.a) < e && std::abs(x.b - y.b) < e && std::abs(x.c - y.c) < e &&
         std::abs(x.d - y.d) < e && std::abs(x.t.x - y.t.x) < e && std::abs(x.t.y - y.t.y) < e;
}

bool PoseDiffers(const b2Body& b, Vec2 position, float angle) {
  const b2Vec2 p = b.GetPosition();
  return std::abs(p.x - position.x) > kPoseEpsilon || std::abs(p.y - position.y) > kPoseEpsilon ||
         std::abs(AngleDelta(angle, b.GetAngle())) > kAngleEpsilon;
}

/// Whether b2PolygonShape::Set accepts these points: it welds close points, wraps a hull and
/// asserts (aborting the process) on fewer than three corners or a vanishing area. This is the
/// same computation, done first.
bool UsablePolygon(const std::vector<b2Vec2>& points) {
  const int count = static_cast<int>(points.size());
  if (count < 3 || count > b2_maxPolygonVertices) return false;
  std::vector<b2Vec2> ps;
  for (const b2Vec2& v : points) {
    bool unique = true;
    for (const b2Vec2& w : ps) {
      if (b2DistanceSquared(v, w) < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop)) {
        unique = false;
        break;
      }
    }
    if (unique) ps.push_back(v);
  }
  const int n = static_cast<int>(ps.size());
  if (n < 3) return false;
  int i0 = 0;
  float x0 = ps[0].x;
  for (int i = 1; i < n; ++i) {
    const float x = ps[static_cast<std::size_t>(i)].x;
    if (x > x0 ||
        (x == x0 && ps[static_cast<std::size_t>(i)].y < ps[static_cast<std::size_t>(i0)].y)) {
      i0 = i;
      x0 = x;
    }
  }
  std::vector<int> hull;
  int ih = i0;
  for (;;) {
    if (static_cast<int>(hull.size()) >= b2_maxPolygonVertices) return false;
    hull.push_back(ih);
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      const b2Vec2 r = ps[static_cast<std::size_t>(ie)] - ps[static_cast<std::size_t>(hull.back())];
      const b2Vec2 v = ps[static_cast<std::size_t>(j)] - ps[static_cast<std::size_t>(hull.back())];
      const float c = b2Cross(r, v);
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
    }
    ih = ie;
    if (ie == i0) break;
  }
  if (hull.size() < 3) return false;
  float area = 0;
  const b2Vec2 s = ps[static_cast<std::size_t>(hull[0])];
  for (std::size_t i = 1; i + 1 < hull.size(); ++i) {
    area += 0.5f * b2Cross(ps[static_cast<std::size_t>(hull[i])] - s,
                           ps[static_cast<std::size_t>(hull[i + 1])] - s);
  }
  return area > 10.0f * b2_epsilon;
}

std::string PathOf(const Component& c) { return Scene::PathOf(c.gameObject()); }

template <class Fn>
void ForEachReceiver(GameObject& object, Fn&& fn) {
  // Index loop: a callback may add components.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (c->alive() && c->isActiveAndEnabled()) {
      if (!fn(*c)) return;
    }
  }
}

}  // namespace

bool BodyRecord::FullyFrozen() const {
  return body && body->GetType() == b2_dynamicBody &&
         HasAll(appliedConstraints, Constraints2D::FreezeAll);
}

// --- Impl ----------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& w) : outer(w), world(b2Vec2(0.0f, -9.81f)) {
  world.SetContactListener(this);
  world.SetContactFilter(this);
  b2BodyDef def;
  ground = world.CreateBody(&def);
}

PhysicsWorld::Impl::~Impl() {
  // Components that outlive the world (they should not) must not reach into freed records.
  for (auto& rec : bodies) {
    if (rec->owner) rec->owner->record_ = nullptr;
  }
  for (auto& rec : colliders) {
    if (rec->owner) rec->owner->record_ = nullptr;
  }
  world.SetContactListener(nullptr);
}

BodyRecord* PhysicsWorld::Impl::AddBody(Rigidbody2D& rb) {
  auto rec = std::make_unique<BodyRecord>();
  rec->owner = &rb;
  rec->seq = nextSeq++;
  bodies.push_back(std::move(rec));
  ++bodiesRevision;
  return bodies.back().get();
}

ColliderRecord* PhysicsWorld::Impl::AddCollider(Collider2D& c) {
  auto rec = std::make_unique<ColliderRecord>();
  rec->owner = &c;
  rec->seq = nextSeq++;
  colliders.push_back(std::move(rec));
  return colliders.back().get();
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  auto* ra = reinterpret_cast<ColliderRecord*>(fa->GetUserData().pointer);
  auto* rb = reinterpret_cast<ColliderRecord*>(fb->GetUserData().pointer);
  if (!ra || !rb || ra == rb) return;
  const bool aFirst = ra->seq < rb->seq;
  ColliderRecord* lo = aFirst ? ra : rb;
  ColliderRecord* hi = aFirst ? rb : ra;
  PairState& p = pairs[{lo->seq, hi->seq}];
  p.a = lo;
  p.b = hi;
  ++p.count;
  if (p.wasTouching || p.hasFirstContact) return;
  p.hasFirstContact = true;
  Contact2D& c = p.first;
  c = Contact2D{};
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  // Box2D's normal points from fixture A to B; ours, seen from `lo`, from the other towards it.
  const Vec2 n = FromB2(wm.normal);
  c.normal = aFirst ? -n : n;
  c.pointCount = contact->GetManifold()->pointCount;
  for (int i = 0; i < c.pointCount && i < 2; ++i) c.points[i] = FromB2(wm.points[i]);
  const b2Body* bodyLo = (aFirst ? fa : fb)->GetBody();
  const b2Body* bodyHi = (aFirst ? fb : fa)->GetBody();
  c.relativeVelocity = FromB2(bodyHi->GetLinearVelocity() - bodyLo->GetLinearVelocity());
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
  auto* ra = reinterpret_cast<ColliderRecord*>(contact->GetFixtureA()->GetUserData().pointer);
  auto* rb = reinterpret_cast<ColliderRecord*>(contact->GetFixtureB()->GetUserData().pointer);
  if (!ra || !rb || ra == rb) return;
  auto key = ra->seq < rb->seq ? std::pair(ra->seq, rb->seq) : std::pair(rb->seq, ra->seq);
  auto it = pairs.find(key);
  if (it != pairs.end() && it->second.count > 0) --it->second.count;
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  auto* ra = reinterpret_cast<ColliderRecord*>(a->GetUserData().pointer);
  auto* rb = reinterpret_cast<ColliderRecord*>(b->GetUserData().pointer);
  if (!ra || !rb || !ra->owner || !rb->owner) return false;
  return outer.layers_.Collides(ra->owner->gameObject().layer(), rb->owner->gameObject().layer());
}

void PhysicsWorld::Impl::DestroyFixtures(ColliderRecord& rec) {
  for (b2Fixture* f : rec.fixtures) f->GetBody()->DestroyFixture(f);
  rec.fixtures.clear();
  if (rec.ownStatic) {
    world.DestroyBody(rec.ownStatic);
    rec.ownStatic = nullptr;
  }
  rec.built = false;
}

void PhysicsWorld::Impl::DestroyBody(BodyRecord& rec) {
  if (!rec.body) return;
  rec.joint = nullptr;  // DestroyBody takes its joints along
  world.DestroyBody(rec.body);
  rec.body = nullptr;
}

void PhysicsWorld::Impl::ForgetPairsOf(const ColliderRecord& rec) {
  std::erase_if(
      pairs, [&](const auto& entry) { return entry.second.a == &rec || entry.second.b == &rec; });
}

void PhysicsWorld::Impl::CreateBody(BodyRecord& rec) {
  Rigidbody2D& rb = *rec.owner;
  const Transform& t = rb.transform();
  b2BodyDef def;
  def.type = B2Type(rb.bodyType_);
  const BodyPose pose = WorldPose(t);
  def.position = pose.position;
  def.angle = pose.angle;
  def.linearVelocity = ToB2(rb.pendingVelocity_);
  def.angularVelocity = Rad(rb.pendingAngularVelocity_);
  def.awake = rb.sleepMode_ != SleepMode2D::StartAsleep;
  def.allowSleep = rb.sleepMode_ != SleepMode2D::NeverSleep;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
  rec.body = world.CreateBody(&def);
  if (def.type == b2_kinematicBody) {
    rec.kinematicVelocity = rb.pendingVelocity_;
    rec.kinematicAngularVelocity = Rad(rb.pendingAngularVelocity_);
  }
  rec.appliedConstraints = Constraints2D::None;
  rec.propsDirty = true;
  rec.massDirty = true;
  MarkSynced(rec, t);
  structural = true;
}

void PhysicsWorld::Impl::ApplyProps(BodyRecord& rec) {
  Rigidbody2D& rb = *rec.owner;
  b2Body* b = rec.body;
  const b2BodyType type = B2Type(rb.bodyType_);
  if (b->GetType() != type) {
    if (rec.joint) {
      world.DestroyJoint(rec.joint);
      rec.joint = nullptr;
    }
    rec.appliedConstraints = Constraints2D::None;
    b->SetType(type);  // destroys its contacts; Sync finds them again before the step
    if (type != b2_dynamicBody) {
      b->SetLinearVelocity(b2Vec2(0, 0));
      b->SetAngularVelocity(0);
      rec.kinematicVelocity = {};
      rec.kinematicAngularVelocity = 0;
    }
    rec.massDirty = true;
    structural = true;
  }
  const bool dynamic = type == b2_dynamicBody;
  const Constraints2D constraints = dynamic ? rb.constraints_ : Constraints2D::None;
  const bool frozenAll = HasAll(constraints, Constraints2D::FreezeAll);
  b->SetLinearDamping(rb.linearDrag_);
  b->SetAngularDamping(rb.angularDrag_);
  b->SetGravityScale(frozenAll ? 0.0f : rb.gravityScale_);
  b->SetBullet(dynamic && rb.collisionDetection_ == CollisionDetection2D::Continuous);
  b->SetSleepingAllowed(rb.sleepMode_ != SleepMode2D::NeverSleep);
  const bool fixedRotation = HasAll(constraints, Constraints2D::FreezeRotation);
  if (b->IsFixedRotation() != fixedRotation) {
    b->SetFixedRotation(fixedRotation);  // resets the mass data
    rec.massDirty = true;
  }
  if (constraints != rec.appliedConstraints) {
    rec.appliedConstraints = constraints;
    ApplyJoint(rec);
    b->SetAwake(true);
  }
  rec.propsDirty = false;
}

void PhysicsWorld::Impl::ApplyJoint(BodyRecord& rec) {
  if (rec.joint) {
    world.DestroyJoint(rec.joint);
    rec.joint = nullptr;
  }
  const Constraints2D c = rec.appliedConstraints;
  const bool fx = HasAll(c, Constraints2D::FreezePositionX);
  const bool fy = HasAll(c, Constraints2D::FreezePositionY);
  if (HasAll(c, Constraints2D::FreezeAll) || (!fx && !fy)) return;
  b2Body* b = rec.body;
  const b2Vec2 anchor = b->GetPosition();
  if (fx && fy) {
    b2RevoluteJointDef def;
    def.Initialize(ground, b, anchor);
    rec.joint = world.CreateJoint(&def);
  } else {
    // A point on a line: free along the other axis, free to turn (no spring: stiffness 0).
    b2WheelJointDef def;
    def.Initialize(ground, b, anchor, fx ? b2Vec2(0, 1) : b2Vec2(1, 0));
    rec.joint = world.CreateJoint(&def);
  }
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord& rec) {
  rec.massDirty = false;
  b2Body* b = rec.body;
  if (b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  const Rigidbody2D& rb = *rec.owner;
  if (rb.useAutoMass_) return;
  b2MassData md;
  b->GetMassData(&md);
  const float target = std::max(rb.mass_, 1e-4f);
  // Keep where the colliders put the centre and how they spread the inertia; scale to the mass.
  // (Box2D's inertia here is about the body origin.)
  bool fromShapes = false;
  for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetDensity() > 0) fromShapes = true;
  }
  const float c2 = b2Dot(md.center, md.center);
  if (fromShapes && md.mass > 0) {
    const float ratio = target / md.mass;
    const float centralI = std::max(0.0f, md.I - md.mass * c2);
    md.I = centralI * ratio + target * c2;
  } else {
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = target;
  b->SetMassData(&md);
}

BodyRecord* PhysicsWorld::Impl::ResolveBody(ColliderRecord& rec) const {
  const std::uint64_t hierarchy = outer.scene_.hierarchyRevision();
  if (rec.bindingHierarchy == hierarchy && rec.bindingBodies == bodiesRevision) return rec.binding;
  rec.binding = nullptr;
  for (const Transform* t = &rec.owner->transform(); t; t = t->parent()) {
    if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>()) {
      rec.binding = rb->record_;
      break;
    }
  }
  rec.bindingHierarchy = hierarchy;
  rec.bindingBodies = bodiesRevision;
  return rec.binding;
}

const PhysicsMaterial2D& PhysicsWorld::Impl::EffectiveMaterial(const ColliderRecord& rec) const {
  if (rec.owner && rec.owner->material_) return *rec.owner->material_;
  if (rec.body && rec.body->owner && rec.body->owner->material_) return *rec.body->owner->material_;
  return defaultMaterial;
}

void PhysicsWorld::Impl::ApplyMaterial(ColliderRecord& rec, bool resetContacts) {
  const PhysicsMaterial2D& m = EffectiveMaterial(rec);
  rec.material = &m;
  rec.materialRevision = m.revision();
  for (b2Fixture* f : rec.fixtures) {
    f->SetFriction(m.friction());
    f->SetRestitution(m.bounciness());
  }
  if (!resetContacts) return;
  // Contacts keep the mixed values they were made with; tell the touching ones.
  b2Body* host = rec.Host();
  if (!host) return;
  for (b2ContactEdge* e = host->GetContactList(); e; e = e->next) {
    b2Contact* contact = e->contact;
    for (b2Fixture* f : rec.fixtures) {
      if (contact->GetFixtureA() == f || contact->GetFixtureB() == f) {
        contact->ResetFriction();
        contact->ResetRestitution();
        break;
      }
    }
  }
}

void PhysicsWorld::Impl::BuildFixtures(ColliderRecord& rec, b2Body* host, const Affine2& rel) {
  Collider2D& col = *rec.owner;
  const PhysicsMaterial2D& m = EffectiveMaterial(rec);
  const float scale =
      std::max(std::sqrt(rel.a * rel.a + rel.b * rel.b), std::sqrt(rel.c * rel.c + rel.d * rel.d));
  bool degenerate = false;
  auto add = [&](const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = col.density_;
    def.friction = m.friction();
    def.restitution = m.bounciness();
    def.isSensor = col.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    rec.fixtures.push_back(host->CreateFixture(&def));
  };
  for (const ColliderShape& shape : col.Shapes()) {
    switch (shape.kind) {
      case ColliderShape::Kind::Circle: {
        const float r = shape.radius * scale;
        if (r < kMinExtent) {
          degenerate = true;
          break;
        }
        b2CircleShape circle;
        circle.m_p = ToB2(rel.Apply(Vec3(shape.center)).xy());
        circle.m_radius = r;
        add(circle);
        break;
      }
      case ColliderShape::Kind::Polygon: {
        std::vector<b2Vec2> pts;
        for (Vec2 p : shape.points) pts.push_back(ToB2(rel.Apply(Vec3(p)).xy()));
        if (!UsablePolygon(pts)) {
          degenerate = true;
          break;
        }
        b2PolygonShape polygon;
        polygon.Set(pts.data(), static_cast<int32>(pts.size()));
        polygon.m_radius += std::max(0.0f, shape.radius * scale);
        add(polygon);
        break;
      }
      case ColliderShape::Kind::Edges: {
        for (std::size_t i = 0; i + 1 < shape.points.size(); ++i) {
          const b2Vec2 v1 = ToB2(rel.Apply(Vec3(shape.points[i])).xy());
          const b2Vec2 v2 = ToB2(rel.Apply(Vec3(shape.points[i + 1])).xy());
          if (b2DistanceSquared(v1, v2) <= b2_linearSlop * b2_linearSlop) {
            degenerate = true;
            continue;
          }
          b2EdgeShape edge;
          edge.SetTwoSided(v1, v2);
          edge.m_radius += std::max(0.0f, shape.radius * scale);
          add(edge);
        }
        break;
      }
    }
  }
  rec.sensor = col.isTrigger_;
  rec.material = &m;
  rec.materialRevision = m.revision();
  // A collider shrunk to nothing (a scale tween to zero) is quietly empty; a badly authored
  // one is reported once.
  if (degenerate && scale > 1e-3f && !rec.warnedShape) {
    rec.warnedShape = true;
    log::Warning(PathOf(col) + ": " + std::string(col.TypeName()) +
                 " has a degenerate shape; that part is left out of the simulation");
  }
}

void PhysicsWorld::Impl::SyncCollider(ColliderRecord& rec) {
  Collider2D& col = *rec.owner;
  BodyRecord* body = nullptr;
  bool want = col.isActiveAndEnabled();
  if (want) {
    body = ResolveBody(rec);
    if (body && !body->body) want = false;  // its body is not in the world (inactive)
  }
  if (!want) {
    if (rec.built || rec.ownStatic) {
      DestroyFixtures(rec);
      structural = true;
    }
    rec.body = nullptr;
    return;
  }
  Affine2 relative;
  b2Body* host = nullptr;
  if (body) {
    if (rec.ownStatic) {
      DestroyFixtures(rec);
      structural = true;
    }
    host = body->body;
    const Transform& bodyTransform = body->owner->transform();
    if (!rec.dirty && rec.built && rec.chainNoted && rec.body == body &&
        rec.sensor == col.isTrigger_ &&
        ChainUnchanged(rec.chain, col.transform(), bodyTransform, rec.chainBodyScale,
                       body->lossyScale)) {
      const PhysicsMaterial2D& m = EffectiveMaterial(rec);
      if (&m != rec.material || m.revision() != rec.materialRevision) ApplyMaterial(rec, true);
      return;
    }
    if (!body->hasWorldToBody) {
      body->worldToBody = RigidPose(bodyTransform).Inverse();
      body->hasWorldToBody = true;
    }
    relative = body->worldToBody * col.transform().localToWorld();
    NoteChain(rec, col.transform(), bodyTransform, body->lossyScale);
  } else {
    rec.chainNoted = false;
    if (rec.body) {  // it used to belong to a body
      DestroyFixtures(rec);
      rec.body = nullptr;
    }
    const Transform& t = col.transform();
    relative = RigidPose(t).Inverse() * t.localToWorld();
    if (!rec.ownStatic) {
      b2BodyDef def;
      const BodyPose pose = WorldPose(t);
      def.position = pose.position;
      def.angle = pose.angle;
      rec.ownStatic = world.CreateBody(&def);
      rec.built = false;
    }
    host = rec.ownStatic;
  }
  const bool rebuild = rec.dirty || !rec.built || rec.body != body ||
                       (!rec.fixtures.empty() && rec.fixtures.front()->GetBody() != host) ||
                       !SameAffine(relative, rec.relative) || rec.sensor != col.isTrigger_;
  if (rebuild) {
    for (b2Fixture* f : rec.fixtures) f->GetBody()->DestroyFixture(f);
    rec.fixtures.clear();
    rec.body = body;
    BuildFixtures(rec, host, relative);
    rec.relative = relative;
    rec.built = true;
    rec.dirty = false;
    if (body) body->massDirty = true;
    structural = true;
    return;
  }
  const PhysicsMaterial2D& m = EffectiveMaterial(rec);
  if (&m != rec.material || m.revision() != rec.materialRevision) ApplyMaterial(rec, true);
}

void PhysicsWorld::Impl::Sync() {
  if (dispatching) return;
  // 1. Bodies whose component is gone (or destroyed and waiting for its hooks).
  for (auto& rec : bodies) {
    if (rec->owner && rec->owner->alive()) continue;
    for (auto& c : colliders) {
      if (c->body != rec.get()) continue;
      c->fixtures.clear();  // DestroyBody frees them (their contacts end through the listener)
      c->body = nullptr;
      c->built = false;
    }
    DestroyBody(*rec);
    if (rec->owner) rec->owner->record_ = nullptr;
    rec->owner = nullptr;
    structural = true;
    ++bodiesRevision;
  }
  std::erase_if(bodies, [](const auto& rec) { return rec->owner == nullptr; });
  // 2. Colliders whose component is gone.
  for (auto& rec : colliders) {
    if (rec->owner && rec->owner->alive()) continue;
    DestroyFixtures(*rec);
    ForgetPairsOf(*rec);
    if (rec->owner) rec->owner->record_ = nullptr;
    rec->owner = nullptr;
  }
  std::erase_if(colliders, [](const auto& rec) { return rec->owner == nullptr; });
  // 3. Bodies: made when first active, enabled with their component, settings applied.
  for (auto& rec : bodies) {
    Rigidbody2D& rb = *rec->owner;
    const bool want = rb.isActiveAndEnabled();
    if (!rec->body) {
      if (!want) continue;
      CreateBody(*rec);
    }
    if (rec->body->IsEnabled() != want) {
      if (want) {
        // Back where its object is now.
        const Transform& t = rb.transform();
        const BodyPose pose = WorldPose(t);
        rec->body->SetTransform(pose.position, pose.angle);
        MarkSynced(*rec, t);
      }
      rec->body->SetEnabled(want);
      structural = true;
    }
    if (rec->propsDirty) ApplyProps(*rec);
    rec->hasWorldToBody = false;
    rec->lossyScale = rb.transform().lossyScale();
  }
  // 4. Colliders: attach to their body, rebuild changed shapes, refresh materials.
  for (auto& rec : colliders) SyncCollider(*rec);
  // 5. Mass after the shapes, type and fixed rotation that reset it.
  for (auto& rec : bodies) {
    if (rec->body && rec->massDirty) ApplyMass(*rec);
    // Pushes given before the body existed, now that it has its mass.
    Rigidbody2D& rb = *rec->owner;
    if (rec->body && (rb.pendingImpulse_.LengthSquared() > 0 || rb.pendingAngularImpulse_ != 0)) {
      rec->body->ApplyLinearImpulseToCenter(ToB2(rb.pendingImpulse_), true);
      rec->body->ApplyAngularImpulse(rb.pendingAngularImpulse_, true);
      rb.pendingImpulse_ = {};
      rb.pendingAngularImpulse_ = 0;
    }
  }
  if (structural) {
    // Contacts of re-typed or re-enabled bodies would otherwise appear one step late (a false
    // exit and enter for triggers); find them before the step.
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    structural = false;
  }
}

void PhysicsWorld::Impl::Drive(float dt) {
  // Kinematic moves first: their transforms take the targets, so that children (and the
  // bodies that follow them) include their parents' moves in this step.
  for (auto& rec : bodies) {
    if (!rec->body || !rec->body->IsEnabled() || rec->body->GetType() == b2_dynamicBody) continue;
    Transform& t = rec->owner->transform();
    if (rec->hasMoveRotation) t.SetRotation(rec->moveRotation);
    if (rec->hasMovePosition)
      t.SetPosition({rec->movePosition.x, rec->movePosition.y, t.position().z});
  }
  const float inv = 1.0f / dt;
  for (auto& rec : bodies) {
    b2Body* b = rec->body;
    if (!b || !b->IsEnabled()) {
      rec->hasMovePosition = rec->hasMoveRotation = false;
      continue;
    }
    const Transform& t = rec->owner->transform();
    const BodyPose pose = WorldPose(t);
    const Vec2 wp = FromB2(pose.position);
    const float wa = pose.angle;
    switch (b->GetType()) {
      case b2_staticBody:
        if (PoseDiffers(*b, wp, wa)) b->SetTransform(ToB2(wp), wa);
        MarkSynced(*rec, t);
        break;
      case b2_kinematicBody: {
        const Vec2 dp = wp - FromB2(b->GetPosition());
        const float da = AngleDelta(wa, b->GetAngle());
        if (dp.LengthSquared() > kMaxTravel * kMaxTravel || std::abs(da) > kMaxTurn) {
          // Farther than Box2D lets a body travel in one step: that is a jump, not a move.
          b->SetTransform(ToB2(wp), wa);
          b->SetLinearVelocity(ToB2(rec->kinematicVelocity));
          b->SetAngularVelocity(rec->kinematicAngularVelocity);
          MarkSynced(*rec, t);
          break;
        }
        Vec2 v = dp * inv;
        float w = da * inv;
        if (v.LengthSquared() < kPoseEpsilon * kPoseEpsilon * inv * inv) v = {};
        if (std::abs(w) < kAngleEpsilon * inv) w = 0;
        b->SetLinearVelocity(ToB2(v + rec->kinematicVelocity));
        b->SetAngularVelocity(w + rec->kinematicAngularVelocity);
        MarkSynced(*rec, t);
        break;
      }
      case b2_dynamicBody:
        if (rec->FullyFrozen()) {
          if (LocalMoved(*rec, t)) {
            b->SetTransform(ToB2(wp), wa);  // game code put it there
            b->SetLinearVelocity(b2Vec2(0, 0));
            b->SetAngularVelocity(0);
          } else {
            // Carried by its parents: move like a kinematic body so contacts feel it.
            b->SetLinearVelocity(ToB2((wp - FromB2(b->GetPosition())) * inv));
            b->SetAngularVelocity(AngleDelta(wa, b->GetAngle()) * inv);
          }
          rec->pinPosition = ToB2(wp);
          rec->pinAngle = wa;
          MarkSynced(*rec, t);
        } else {
          if (LocalMoved(*rec, t)) {
            b->SetTransform(ToB2(wp), wa);  // a teleport by game code
            b->SetAwake(true);
            if (rec->joint) ApplyJoint(*rec);
            MarkSynced(*rec, t);
          }
          if (rec->hasMovePosition) {
            b->SetLinearVelocity(ToB2((rec->movePosition - FromB2(b->GetPosition())) * inv));
          }
          if (rec->hasMoveRotation) {
            b->SetAngularVelocity(AngleDelta(Rad(rec->moveRotation), b->GetAngle()) * inv);
          }
        }
        break;
    }
    rec->hasMovePosition = rec->hasMoveRotation = false;
  }
  // Colliders without a body follow their objects (they never carry anything).
  for (auto& rec : colliders) {
    if (!rec->ownStatic || !rec->owner) continue;
    const BodyPose pose = WorldPose(rec->owner->transform());
    if (PoseDiffers(*rec->ownStatic, FromB2(pose.position), pose.angle)) {
      rec->ownStatic->SetTransform(pose.position, pose.angle);
    }
  }
}

void PhysicsWorld::Impl::RecordStepStart() {
  for (auto& rec : bodies) {
    b2Body* b = rec->body;
    if (!b || !b->IsEnabled() || rec->owner->interpolation_ == Interpolation2D::None) {
      rec->drawable = false;
      continue;
    }
    // After the drive: a teleport starts the step where it put the body, so nothing is drawn
    // sweeping across the jump.
    rec->fromPosition = b->GetPosition();
    rec->fromAngle = b->GetAngle();
  }
}

void PhysicsWorld::Impl::RecordStepEnd() {
  for (auto& rec : bodies) {
    b2Body* b = rec->body;
    if (!b || !b->IsEnabled() || rec->owner->interpolation_ == Interpolation2D::None) continue;
    rec->toPosition = b->GetPosition();
    rec->toAngle = b->GetAngle();
    rec->endVelocity = b->GetLinearVelocity();
    rec->endAngularVelocity = b->GetAngularVelocity();
    rec->owner->transform().GetPositionAndRotation(rec->stepEndPosition, rec->stepEndRotation);
    rec->drawable = true;
  }
}

void PhysicsWorld::Impl::WriteBack() {
  std::vector<std::pair<int, BodyRecord*>>& order = writeOrder;
  order.clear();
  for (auto& rec : bodies) {
    b2Body* b = rec->body;
    if (!b || !b->IsEnabled()) continue;
    const bool movesItself =
        b->GetType() == b2_dynamicBody ||
        (b->GetType() == b2_kinematicBody &&
         (rec->kinematicVelocity.LengthSquared() > 0 || rec->kinematicAngularVelocity != 0));
    if (!movesItself) continue;
    int depth = 0;
    for (const Transform* t = rec->owner->transform().parent(); t; t = t->parent()) ++depth;
    order.emplace_back(depth, rec.get());
  }
  // Parents first, so that a child's local values are computed from its parent's new pose.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, rec] : order) {
    b2Body* b = rec->body;
    Transform& t = rec->owner->transform();
    if (rec->FullyFrozen()) {
      if (PoseDiffers(*b, FromB2(rec->pinPosition), rec->pinAngle)) {
        b->SetTransform(rec->pinPosition, rec->pinAngle);
      }
      b->SetLinearVelocity(b2Vec2(0, 0));
      b->SetAngularVelocity(0);
      MarkSynced(*rec, t);
      continue;
    }
    const b2Vec2 p = b->GetPosition();
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(Deg(b->GetAngle()));
    MarkSynced(*rec, t);
  }
}

void PhysicsWorld::Impl::Dispatch() {
  using Kind = EventKind;
  firsts.clear();
  stays.clear();
  exits.clear();
  for (auto& [key, p] : pairs) {
    const bool now = p.count > 0;
    const bool trigger = p.a->sensor || p.b->sensor;
    if (now && !p.wasTouching) firsts.push_back({&p, trigger ? Kind::Enter : Kind::Begin});
    if (now && trigger) stays.push_back({&p, Kind::Stay});
    if (!now && p.wasTouching && trigger) exits.push_back({&p, Kind::Exit});
    p.wasTouching = now;
    p.hasFirstContact = false;
  }

  auto live = [](const ColliderRecord* r) { return r->owner && r->owner->alive(); };
  auto deliverSide = [&](ColliderRecord& self, ColliderRecord& other, Kind kind,
                         const Contact2D* contact) {
    GameObject& own = self.owner->gameObject();
    GameObject* bodyObject =
        self.body && self.body->owner ? &self.body->owner->gameObject() : nullptr;
    if (bodyObject == &own) bodyObject = nullptr;
    for (GameObject* receiver : {&own, bodyObject}) {
      if (!receiver) continue;
      ForEachReceiver(*receiver, [&](Component& c) {
        switch (kind) {
          case Kind::Begin:
            c.OnContactBegin(*contact);
            break;
          case Kind::Enter:
            c.OnTriggerEnter(*other.owner);
            break;
          case Kind::Stay:
            c.OnTriggerStay(*other.owner);
            break;
          case Kind::Exit:
            c.OnTriggerExit(*other.owner);
            break;
        }
        // Nobody destroyed by a callback hears of this step again.
        return live(&self) && live(&other) && receiver->alive();
      });
      if (!live(&self) || !live(&other)) return;
    }
  };
  auto deliver = [&](const Event& e) {
    PairState& p = *e.pair;
    if (!live(p.a) || !live(p.b)) return;
    Contact2D fromA, fromB;
    if (e.kind == Kind::Begin) {
      fromA = p.first;
      fromA.collider = p.a->owner;
      fromA.otherCollider = p.b->owner;
      fromA.rigidbody = p.a->body ? p.a->body->owner : nullptr;
      fromA.otherRigidbody = p.b->body ? p.b->body->owner : nullptr;
      fromA.otherObject = &p.b->owner->gameObject();
      fromB = fromA;
      std::swap(fromB.collider, fromB.otherCollider);
      std::swap(fromB.rigidbody, fromB.otherRigidbody);
      fromB.otherObject = &p.a->owner->gameObject();
      fromB.normal = -fromA.normal;
      fromB.relativeVelocity = -fromA.relativeVelocity;
    }
    deliverSide(*p.a, *p.b, e.kind, &fromA);
    if (!live(p.a) || !live(p.b)) return;
    deliverSide(*p.b, *p.a, e.kind, &fromB);
  };

  dispatching = true;
  for (const Event& e : firsts) deliver(e);
  for (const Event& e : stays) deliver(e);
  for (const Event& e : exits) deliver(e);
  dispatching = false;
  std::erase_if(pairs, [](const auto& entry) { return entry.second.count <= 0; });
}

// --- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
  if (Resources* resources = scene.Get<Resources>()) {
    if (resources->Exists(kLayersPath, ".json")) LoadLayers(*resources);
  }
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
  if (timing_ == Timing::Off) return RunStep(dt);
  TimedStep(dt);
}

void PhysicsWorld::RunStep(float dt) {
  impl_->Sync();
  impl_->Drive(dt);
  impl_->RecordStepStart();
  impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
  impl_->WriteBack();
  // Before the callbacks: a body they move (a portal) is drawn where they put it.
  impl_->RecordStepEnd();
  impl_->Dispatch();
}

void PhysicsWorld::TimedStep(float dt) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto t = start;
  auto lap = [&t](double& into) {
    const auto now = Clock::now();
    into += std::chrono::duration<double>(now - t).count();
    t = now;
  };
  if (timing_ == Timing::Steps) {
    RunStep(dt);
    lap(phaseTimes_.step);
  } else {
    impl_->Sync();
    lap(phaseTimes_.sync);
    impl_->Drive(dt);
    impl_->RecordStepStart();
    lap(phaseTimes_.drive);
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    lap(phaseTimes_.box2d);
    impl_->WriteBack();
    impl_->RecordStepEnd();
    lap(phaseTimes_.writeBack);
    impl_->Dispatch();
    lap(phaseTimes_.dispatch);
    phaseTimes_.step += std::chrono::duration<double>(t - start).count();
  }
  ++phaseTimes_.steps;
}

void PhysicsWorld::SetTiming(Timing timing) {
  timing_ = timing;
  phaseTimes_ = {};
}

DrawnPose PhysicsWorld::Drawn(const Transform& t) const {
  DrawnPose now;
  t.GetPositionAndRotation(now.position, now.rotation);
  const Rigidbody2D* rb = t.gameObject().GetComponent<Rigidbody2D>();
  const BodyRecord* rec = rb ? rb->record_ : nullptr;
  // Exactly the pose the step left: the same arithmetic on the same values gives the same bits.
  if (rec && rec->drawable && rec->body && rec->body->IsEnabled() &&
      rb->interpolation_ != Interpolation2D::None && now.position == rec->stepEndPosition &&
      now.rotation == rec->stepEndRotation) {
    const float f = scene_.stepFraction();
    b2Vec2 p;
    float a;
    if (rb->interpolation_ == Interpolation2D::Interpolate) {
      p = rec->fromPosition + f * (rec->toPosition - rec->fromPosition);
      a = rec->fromAngle + f * (rec->toAngle - rec->fromAngle);
    } else {
      const float ahead = f * Time::kFixedStep;
      p = rec->toPosition + ahead * rec->endVelocity;
      a = rec->toAngle + ahead * rec->endAngularVelocity;
    }
    // As an offset from the transform, so that its own conventions (z, turns past 360) hold.
    return {{now.position.x + p.x - rec->toPosition.x, now.position.y + p.y - rec->toPosition.y,
             now.position.z},
            now.rotation + Deg(a - rec->toAngle)};
  }
  const Transform* parent = t.parent();
  if (!parent) return now;
  const DrawnPose carrier = Drawn(*parent);
  const Vec3 at = parent->position();
  const float turn = carrier.rotation - parent->rotation();
  if (turn == 0 && carrier.position == at) return now;
  const Vec2 arm = Rotate(now.position.xy() - at.xy(), turn);
  return {{carrier.position.x + arm.x, carrier.position.y + arm.y, now.position.z},
          now.rotation + turn};
}

DrawnPose DrawnPoseOf(const Transform& t) {
  const PhysicsWorld* world = t.gameObject().scene().Get<PhysicsWorld>();
  return world ? world->Drawn(t) : DrawnPose{t.position(), t.rotation()};
}

void PhysicsWorld::Sync() { impl_->Sync(); }

void PhysicsWorld::LayerChanged(GameObject& object) {
  for (auto& rec : impl_->colliders) {
    if (!rec->owner || &rec->owner->gameObject() != &object) continue;
    for (b2Fixture* f : rec->fixtures) f->Refilter();
  }
}

Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }

void PhysicsWorld::SetLayers(const Layers& layers) {
  layers_ = layers;
  for (auto& rec : impl_->colliders) {
    for (b2Fixture* f : rec->fixtures) f->Refilter();
  }
}

bool PhysicsWorld::LoadLayers(Resources& resources, std::string_view path) {
  auto json = resources.LoadJson(path);
  if (!json) return false;
  Layers layers;
  const bool ok = layers.Load(*json, resources.FileOf(path, ".json").string());
  SetLayers(layers);
  return ok;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  Layers layers = layers_;
  layers.SetCollides(a, b, collide);
  SetLayers(layers);
}

std::shared_ptr<PhysicsMaterial2D> PhysicsWorld::LoadMaterial(std::string_view path) {
  if (auto it = materials_.find(path); it != materials_.end()) return it->second;
  Resources* resources = scene_.Get<Resources>();
  if (!resources) {
    log::Error("physics material '" + std::string(path) + "': no resources to load it from");
    return nullptr;
  }
  auto material = std::make_shared<PhysicsMaterial2D>();
  if (!resources->LoadConfig(path, *material)) return nullptr;
  material->resourcePath_ = std::string(path);
  materials_.emplace(std::string(path), material);
  return material;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 worldPoint, std::uint32_t layerMask) {
  for (auto& rec : impl_->colliders) {
    if (!rec->owner || !rec->owner->isActiveAndEnabled()) continue;
    const int layer = rec->owner->gameObject().layer();
    if (((layerMask >> layer) & 1u) == 0) continue;
    for (b2Fixture* f : rec->fixtures) {
      if (f->TestPoint(ToB2(worldPoint))) return rec->owner;
    }
  }
  return nullptr;
}

int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount() - 1; }  // not the ground

int PhysicsWorld::fixtureCount() const {
  int n = 0;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
  }
  return n;
}

int PhysicsWorld::touchingPairCount() const {
  int n = 0;
  for (const auto& [key, p] : impl_->pairs) n += p.count > 0 ? 1 : 0;
  return n;
}

}  // namespace kx
