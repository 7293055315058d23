#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <tuple>

#include "engine/base/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_material.h"

namespace kx {

using detail::FromB2;
using detail::ToB2;

Rigidbody2D::~Rigidbody2D() {
  if (record_) record_->owner = nullptr;
}

PhysicsWorld* Rigidbody2D::World() const { return scene().Get<PhysicsWorld>(); }

void Rigidbody2D::MarkDirty() {
  if (record_) record_->propsDirty = true;
}

void Rigidbody2D::OnCreate() {
  PhysicsWorld* world = World();
  if (!world) {
    log::Error(Scene::PathOf(gameObject()) + ": Rigidbody2D: the scene has no physics world");
    return;
  }
  if (!materialPath_.empty() && !material_) material_ = world->LoadMaterial(materialPath_);
  record_ = world->impl_->AddBody(*this);
}

void Rigidbody2D::OnDestroy() {
  if (record_) record_->owner = nullptr;
  record_ = nullptr;
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
  bodyType_ = type;
  MarkDirty();
}

float Rigidbody2D::mass() const {
  if (useAutoMass_ && record_ && record_->body) return record_->body->GetMass();
  return mass_;
}

void Rigidbody2D::SetMass(float mass) {
  if (!(mass > 0))
    log::Warning(Scene::PathOf(gameObject()) + ": Rigidbody2D: mass must be above 0");
  mass_ = std::max(mass, 1e-4f);
  if (record_) record_->massDirty = true;
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
  useAutoMass_ = autoMass;
  if (record_) record_->massDirty = true;
}

void Rigidbody2D::SetLinearDrag(float drag) {
  linearDrag_ = drag;
  MarkDirty();
}
void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  MarkDirty();
}
void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  MarkDirty();
}
void Rigidbody2D::SetConstraints(Constraints2D constraints) {
  constraints_ = constraints;
  MarkDirty();
}
void Rigidbody2D::SetCollisionDetection(CollisionDetection2D mode) {
  collisionDetection_ = mode;
  MarkDirty();
}
void Rigidbody2D::SetSleepMode(SleepMode2D mode) {
  sleepMode_ = mode;
  MarkDirty();
}

void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  materialPath_ = material_ ? material_->resourcePath() : std::string();
}

Vec2 Rigidbody2D::position() const {
  if (record_ && record_->body) return FromB2(record_->body->GetPosition());
  return transform().position().xy();
}

float Rigidbody2D::rotation() const {
  if (record_ && record_->body) return record_->body->GetAngle() * kRadToDeg;
  return transform().rotation();
}

Vec2 Rigidbody2D::velocity() const {
  if (record_ && record_->body) return FromB2(record_->body->GetLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (record_ && record_->body) {
    record_->body->SetLinearVelocity(ToB2(velocity));
    if (record_->body->GetType() == b2_kinematicBody) record_->kinematicVelocity = velocity;
  } else {
    pendingVelocity_ = velocity;
  }
}

float Rigidbody2D::angularVelocity() const {
  if (record_ && record_->body) return record_->body->GetAngularVelocity() * kRadToDeg;
  return pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  // Box2D would keep turning a fixed-rotation body at a set speed; frozen means frozen.
  if (bodyType_ == BodyType2D::Dynamic && HasAll(constraints_, Constraints2D::FreezeRotation)) {
    degreesPerSecond = 0;
  }
  if (record_ && record_->body) {
    record_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    if (record_->body->GetType() == b2_kinematicBody) {
      record_->kinematicAngularVelocity = degreesPerSecond * kDegToRad;
    }
  } else {
    pendingAngularVelocity_ = degreesPerSecond;
  }
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (bodyType_ != BodyType2D::Dynamic || HasAll(constraints_, Constraints2D::FreezeAll)) return;
  if (record_ && record_->body) {
    if (mode == ForceMode2D::Force)
      record_->body->ApplyForceToCenter(ToB2(force), true);
    else
      record_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    pendingImpulse_ += mode == ForceMode2D::Force ? force * Time::kFixedStep : force;
  }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (bodyType_ != BodyType2D::Dynamic || HasAll(constraints_, Constraints2D::FreezeAll)) return;
  if (record_ && record_->body) {
    if (mode == ForceMode2D::Force)
      record_->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    else
      record_->body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  } else {
    pendingImpulse_ += mode == ForceMode2D::Force ? force * Time::kFixedStep : force;
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (bodyType_ != BodyType2D::Dynamic || HasAll(constraints_, Constraints2D::FreezeAll)) return;
  if (record_ && record_->body) {
    if (mode == ForceMode2D::Force)
      record_->body->ApplyTorque(torque, true);
    else
      record_->body->ApplyAngularImpulse(torque, true);
  } else {
    pendingAngularImpulse_ += mode == ForceMode2D::Force ? torque * Time::kFixedStep : torque;
  }
}

void Rigidbody2D::MovePosition(Vec2 target) {
  if (!record_) {
    transform().SetPosition({target.x, target.y, transform().position().z});
    return;
  }
  record_->hasMovePosition = true;
  record_->movePosition = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!record_) {
    transform().SetRotation(degrees);
    return;
  }
  record_->hasMoveRotation = true;
  record_->moveRotation = degrees;
}

bool Rigidbody2D::IsAwake() const {
  if (record_ && record_->body) return record_->body->IsAwake();
  return sleepMode_ != SleepMode2D::StartAsleep;
}

void Rigidbody2D::WakeUp() {
  if (record_ && record_->body) record_->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (record_ && record_->body) record_->body->SetAwake(false);
}

void Rigidbody2D::VisitFields(FieldVisitor& v) {
  auto settings = [this] {
    return std::tuple(bodyType_, mass_, useAutoMass_, linearDrag_, angularDrag_, gravityScale_,
                      constraints_, collisionDetection_, sleepMode_);
  };
  const auto before = settings();
  const std::string pathBefore = materialPath_;
  v("bodyType", bodyType_);
  v("mass", mass_);
  v("useAutoMass", useAutoMass_);
  v("linearDrag", linearDrag_);
  v("angularDrag", angularDrag_);
  v("gravityScale", gravityScale_);
  v("constraints", constraints_);
  v("collisionDetection", collisionDetection_);
  v("sleepMode", sleepMode_);
  v("interpolation", interpolation_);
  v("sharedMaterial", materialPath_);
  // The live velocity: copies and the driver see the simulation's value.
  Vec2 vel = velocity();
  float spin = angularVelocity();
  const Vec2 velBefore = vel;
  const float spinBefore = spin;
  v("velocity", vel);
  v("angularVelocity", spin);
  if (!(vel == velBefore)) SetVelocity(vel);
  if (spin != spinBefore) SetAngularVelocity(spin);
  if (settings() != before) {
    mass_ = std::max(mass_, 1e-4f);
    MarkDirty();
    if (record_) record_->massDirty = true;
  }
  if (materialPath_ != pathBefore) {
    material_.reset();
    if (PhysicsWorld* world = record_ ? World() : nullptr; world && !materialPath_.empty()) {
      material_ = world->LoadMaterial(materialPath_);
    }
  }
}

}  // namespace kx
