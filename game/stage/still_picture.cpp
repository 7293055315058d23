#include "game/stage/still_picture.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animation_player.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/scene.h"
#include "game/stage/elements/element_swing.h"
#include "game/stage/main_ball_controller.h"
#include "game/stage/main_wall_controller.h"

namespace {

template <class T>
void DestroyAll(kx::GameObject& root) {
  for (T* c : root.GetComponentsInChildren<T>()) root.scene().Destroy(*c);
}

}  // namespace

void MakeStill(kx::GameObject& stage) {
  // The physics world makes a body or a shape only at its next sync, before a physics step,
  // and drops those of destroyed components there first.
  DestroyAll<kx::Rigidbody2D>(stage);
  DestroyAll<kx::Collider2D>(stage);
  DestroyAll<kx::ParticleEffect>(stage);
  DestroyAll<kx::AnimationPlayer>(stage);
  DestroyAll<Element_Swing>(stage);
  // Switched off before their first tick: the wall never announces a stage start, and neither
  // stays the registered instance that the live stage's own would have to replace.
  if (auto* ball = stage.GetComponentInChildren<MainBallController>()) ball->SetEnabled(false);
  if (auto* wall = stage.GetComponentInChildren<MainWallController>()) wall->SetEnabled(false);
}
