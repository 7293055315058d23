#pragma once
// The game clock. The scene advances it; components read it through `Component::time()`.

#include <cstdint>

namespace kx {

struct Time {
  /// The fixed physics step, in seconds.
  static constexpr float kFixedStep = 0.02f;

  /// Game time since start-up, in seconds; advanced at the start of each frame.
  double time = 0;
  /// Length of the current frame, in seconds.
  float deltaTime = 0;
  /// Always `kFixedStep`; a field so that physics code reads like frame code.
  float fixedDeltaTime = kFixedStep;
  /// Game time at the current (or last) physics step.
  double fixedTime = 0;
  /// Frames run so far; the frame being run counts.
  std::uint64_t frameCount = 0;
  /// Physics steps run so far.
  std::uint64_t stepCount = 0;
};

}  // namespace kx
