#pragma once
// A 2D rigid body. Its colliders are the colliders on its object and on descendants that have
// no nearer body. Dynamic bodies are simulated and write their pose back to the transform
// after every physics step; kinematic and static bodies follow their transforms (and their
// parents' moves), kinematic ones through velocities so that what rests on them is carried.
// Units: metres, seconds, kilograms; angles in degrees, counter-clockwise.

#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace kx {

class PhysicsWorld;
class PhysicsMaterial2D;
namespace detail {
struct BodyRecord;
}

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class CollisionDetection2D { Discrete = 0, Continuous = 1 };
enum class SleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };
/// How drawing places the body between physics steps (see `PhysicsWorld::Drawn`); the
/// simulation does not use it.
enum class Interpolation2D { None = 0, Interpolate = 1, Extrapolate = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// Constraint bits; combine with `|`.
enum class Constraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr Constraints2D operator|(Constraints2D a, Constraints2D b) {
  return static_cast<Constraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAll(Constraints2D set, Constraints2D bits) {
  return (static_cast<int>(set) & static_cast<int>(bits)) == static_cast<int>(bits);
}

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  // --- Settings (applied to the simulation at the start of the next physics step) ----------
  BodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(BodyType2D type);
  bool isKinematic() const { return bodyType_ == BodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic);
  }
  /// The mass of a dynamic body, in kg. With `useAutoMass` the colliders' densities decide.
  float mass() const;
  void SetMass(float mass);
  bool useAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool autoMass);
  /// Damping: v *= 1 / (1 + dt · drag) every step.
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  /// Multiplies world gravity; negative values make the body rise.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Frozen axes. Rotation alone is fixed rotation; one or both position axes are joints to the
  /// ground; everything frozen keeps the body dynamic (sensors still see it) but pins it to its
  /// transform, which it then follows like a kinematic body. The velocity read right after a
  /// change is still the free one; it is zero after a frozen step.
  Constraints2D constraints() const { return constraints_; }
  void SetConstraints(Constraints2D constraints);
  /// Continuous makes a dynamic body a bullet (no tunnelling through other dynamic bodies;
  /// against static and kinematic bodies it is always continuous).
  CollisionDetection2D collisionDetection() const { return collisionDetection_; }
  void SetCollisionDetection(CollisionDetection2D mode);
  SleepMode2D sleepMode() const { return sleepMode_; }
  void SetSleepMode(SleepMode2D mode);
  Interpolation2D interpolation() const { return interpolation_; }
  void SetInterpolation(Interpolation2D mode) { interpolation_ = mode; }
  /// The material of the body's colliders that have none of their own; may be null.
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

  // --- State (immediate) -----------------------------------------------------------------
  /// The body's pose in the simulation (the transform's before the first step).
  Vec2 position() const;
  float rotation() const;
  /// Linear velocity in m/s. On a kinematic body a set velocity moves it (and its transform)
  /// until it is set again.
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Angular velocity in degrees per second.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// A force acts for the coming physics step only (an impulse of force · dt); an impulse
  /// changes the velocity at once. Ignored on non-dynamic and fully frozen bodies.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// Torque in N·m (or an angular impulse in N·m·s).
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// Kinematic moves: the body reaches the target pose during the coming physics step, through
  /// velocity, so touching bodies feel the motion; steps with no move stop it. Its transform
  /// (and with it its children) takes the target at the start of that step.
  void MovePosition(Vec2 target);
  void MoveRotation(float degrees);
  /// Box2D's sleep state; before the body is in the world, whether it will start awake.
  /// WakeUp and Sleep do nothing until the body is in the world.
  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  void OnCreate() override;
  void OnDestroy() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* World() const;
  void MarkDirty();

  BodyType2D bodyType_ = BodyType2D::Dynamic;
  float mass_ = 1.0f;
  bool useAutoMass_ = false;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  Constraints2D constraints_ = Constraints2D::None;
  CollisionDetection2D collisionDetection_ = CollisionDetection2D::Discrete;
  SleepMode2D sleepMode_ = SleepMode2D::StartAwake;
  // Smooth by default: steps (50 a second) and frames do not line up. Ahead of the last step,
  // as the stage's wall is drawn: a body drawn one step behind a turning wall would be seen a
  // step's turn away from where it touches it.
  Interpolation2D interpolation_ = Interpolation2D::Extrapolate;
  std::string materialPath_;
  std::shared_ptr<PhysicsMaterial2D> material_;

  // Values asked for before the body exists, applied when it is made.
  Vec2 pendingVelocity_;
  float pendingAngularVelocity_ = 0;  // degrees per second
  Vec2 pendingImpulse_;
  float pendingAngularImpulse_ = 0;

  detail::BodyRecord* record_ = nullptr;
};

}  // namespace kx
