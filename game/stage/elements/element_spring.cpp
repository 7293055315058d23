#include "game/stage/elements/element_spring.h"

#include "game/core/audio_manager.h"
#include "game/stage/elements/element_contacts.h"
#include "game/stage/main_ball_controller.h"

void Element_Spring::OnFirstTick() {
  _animation = gameObject().GetComponent<kx::AnimationPlayer>();
  _particleSystem = gameObject().GetComponentInChildren<kx::ParticleEffect>();
}

void Element_Spring::OnContactBegin(const kx::Contact2D& contact) {
  // In every stage status. Only the ball carries the cool-down, so a free body on layer 11
  // without it is never launched.
  kx::GameObject* other = contact.otherObject;
  if (!other) return;
  MainBallController* ball = other->GetComponent<MainBallController>();
  if (!ball || !ball->canSpring || !IsPushedLayer(other->layer())) return;
  ball->canSpring = false;
  if (_animation) _animation->Play();
  if (_particleSystem) _particleSystem->Play();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::Spring, 1);
  if (contact.otherRigidbody) contact.otherRigidbody->AddForce(transform().up() * springForce);
}

void Element_Spring::VisitFields(kx::FieldVisitor& v) {
  StageElement::VisitFields(v);
  v("springForce", springForce);
  v("_animation", _animation);
  v("_particleSystem", _particleSystem);
}
