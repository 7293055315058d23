#pragma once
// The goal button: the ball striking it wins the stage, and a second later the result screen
// opens.

#include "engine/physics/contact.h"
#include "engine/render/animation_player.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "game/stage/elements/stage_element.h"

class Element_VictoryButton : public StageElement {
 public:
  void OnActivate() override;
  void OnContactBegin(const kx::Contact2D& contact) override;
  void VisitFields(kx::FieldVisitor& v) override;

  void SetButtonSkin();
  kx::Coroutine PlayEffect();

  /// The click lock taken when the ball strikes, and the wait before the result screen.
  static constexpr float kLockTime = 2.0f;
  static constexpr float kPanelDelay = 1.0f;

  kx::Handle<kx::ParticleEffect> _particleSystem;
  kx::Handle<kx::AnimationPlayer> _animation;
  kx::Handle<kx::SpriteRenderer> buttonSkin_top;
  kx::Handle<kx::SpriteRenderer> buttonSkin_botton;
};
