#pragma once
// Body set-up for bodies that must not tunnel: on creation the body becomes kinematic with
// continuous collision detection, never sleeps and is extrapolated; a body created while
// stage previews are being built is frozen as well. Nothing happens after creation.

#include "engine/physics/rigidbody2d.h"
#include "engine/scene/component.h"

class DontGoThroughThings : public kx::Component {
 public:
  void OnCreate() override;
  void VisitFields(kx::FieldVisitor& v) override { v("m2DFlg", m2DFlg); }

  /// The body is a 2D physics body; the set-up applies only when set.
  bool m2DFlg = true;

 private:
  kx::Handle<kx::Rigidbody2D> body_;
};
