#pragma once
// The scene services through which the lower rooms reach the ones above them: the player's
// data asks how much the content holds, play asks the screens drawn over it.

namespace kx {
class Scene;
}

/// Provides them to `scene`, before its services are instantiated.
void WireGame(kx::Scene& scene);
