#pragma once
// The render room's component classes by name, for templates and the automation driver.

namespace kx {

/// Registers "SpriteRenderer", "ParticleEffect", "AnimationPlayer" and "BrightnessFilter".
/// Safe to call more than once.
void RegisterRenderComponents();

}  // namespace kx
