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

// The records and helpers private to the physics room.
using namespace detail;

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
