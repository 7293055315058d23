#include "game/stage/elements/element_balloon.h"

void Element_Balloon::OnFirstTick() {
  if (kx::Rigidbody2D* rb = body()) rb->SetGravityScale(-buoyantForce);
}

void Element_Balloon::VisitFields(kx::FieldVisitor& v) {
  StageElement::VisitFields(v);
  v("buoyantForce", buoyantForce);
}
