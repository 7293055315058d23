#pragma once
// A stage made into a picture: what the chapter covers show and what stays on screen while a
// retry darkens it.

#include "engine/scene/game_object.h"

/// Removes every body, collider, particle effect, animation player and swing of `stage` and
/// switches its ball and wall off. Called in the tick that made `stage`: its bodies and shapes
/// then never reach the physics world, so the picture cannot touch the live stage.
void MakeStill(kx::GameObject& stage);
