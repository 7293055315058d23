#include "game/stage/elements/element_fall_chunks.h"

#include "game/stage/elements/element_contacts.h"

void Element_TriggerFallChunk::OnFirstTick() {
  if (kx::Rigidbody2D* rb = body()) rb->SetBodyType(kx::BodyType2D::Kinematic);
}

void Element_TriggerFallChunk::OnContactBegin(const kx::Contact2D& contact) {
  // In every stage status; every touch starts its own countdown, all with the same outcome.
  if (ContactBodyLayer(contact) != kBallLayer) return;
  StartCoroutine(DelayFall());
}

kx::Coroutine Element_TriggerFallChunk::DelayFall() {
  co_await kx::WaitForSeconds(delayFallTime);
  if (kx::Rigidbody2D* rb = body()) rb->SetBodyType(kx::BodyType2D::Dynamic);
}

void Element_TriggerFallChunk::VisitFields(kx::FieldVisitor& v) {
  StageElement::VisitFields(v);
  v("delayFallTime", delayFallTime);
}
