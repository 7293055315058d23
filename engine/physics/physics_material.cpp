/*
 * Raises the revision only when friction or bounciness really differs, so that colliders comparing
 * revisions at a sync reapply the material just when there is something new.
 */
#include "engine/physics/physics_material.h"

namespace kx {

void PhysicsMaterial2D::SetFriction(float friction) {
  if (friction == friction_) return;
  friction_ = friction;
  ++revision_;
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
  if (bounciness == bounciness_) return;
  bounciness_ = bounciness;
  ++revision_;
}

void PhysicsMaterial2D::VisitFields(FieldVisitor& v) {
  const float f = friction_, b = bounciness_;
  v("friction", friction_);
  v("bounciness", bounciness_);
  if (f != friction_ || b != bounciness_) ++revision_;
}

}  // namespace kx
