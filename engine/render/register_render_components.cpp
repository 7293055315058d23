#include "engine/render/register_render_components.h"

#include "engine/render/animation_player.h"
#include "engine/render/brightness.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"

namespace kx {

void RegisterRenderComponents() {
  ComponentRegistry::Add<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Add<ParticleEffect>("ParticleEffect");
  ComponentRegistry::Add<AnimationPlayer>("AnimationPlayer");
  ComponentRegistry::Add<BrightnessFilter>("BrightnessFilter");
  ComponentRegistry::Add<Camera>("Camera");
}

}  // namespace kx
