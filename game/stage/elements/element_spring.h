#pragma once
// A spring: launches the ball along its up axis when the ball lands on it, at most once per
// the ball's spring cool-down.

#include "engine/physics/contact.h"
#include "engine/render/animation_player.h"
#include "engine/render/particle_effect.h"
#include "game/stage/elements/stage_element.h"

class Element_Spring : public StageElement {
 public:
  void OnFirstTick() override;
  void OnContactBegin(const kx::Contact2D& contact) override;
  void VisitFields(kx::FieldVisitor& v) override;

  float springForce = 250;
  kx::Handle<kx::AnimationPlayer> _animation;
  kx::Handle<kx::ParticleEffect> _particleSystem;
};
