#include "game/stage/elements/element_swing.h"

#include <cmath>

void Element_Swing::OnTick() {
  kx::GameObject* pole = swingPole.get();
  if (!pole) return;
  kx::Transform& t = pole->transform();
  t.localRotation += rotateSpeed;
  // The rest orientation is the pole's zero local rotation.
  const float a = std::abs(kx::NormalizeAngle(t.localRotation));
  if (a >= angle) rotateSpeed = -rotateSpeed;
}

void Element_Swing::VisitFields(kx::FieldVisitor& v) {
  StageElement::VisitFields(v);
  v("angle", angle);
  v("rotateSpeed", rotateSpeed);
  v("swingPole", swingPole);
}
