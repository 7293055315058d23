#pragma once
// A physics material: friction and bounciness, shared by every collider (or body) that names
// it. Changing a value at run time reaches every user, contacts already touching included,
// at the next physics step.

#include <cstdint>
#include <string>

#include "engine/scene/fields.h"

namespace kx {

class PhysicsMaterial2D : public Reflectable {
 public:
  PhysicsMaterial2D() = default;
  PhysicsMaterial2D(float friction, float bounciness)
      : friction_(friction), bounciness_(bounciness) {}

  float friction() const { return friction_; }
  float bounciness() const { return bounciness_; }
  void SetFriction(float friction);
  void SetBounciness(float bounciness);

  /// Grows with every change; users compare it to what they applied last.
  std::uint64_t revision() const { return revision_; }

  /// The resource path it was loaded from ("" for one made in code).
  const std::string& resourcePath() const { return resourcePath_; }

  void VisitFields(FieldVisitor& v) override;

 private:
  friend class PhysicsWorld;
  std::string resourcePath_;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  std::uint64_t revision_ = 1;
};

}  // namespace kx
