#pragma once
// The screen brightness: one factor for the whole picture, 1 by default. The game's camera
// effect changes it; the full-screen filter on the stage camera reads it every frame, and the
// window scales the picture by the filter's value (1 unchanged, smaller darker).

#include "engine/scene/component.h"

namespace kx {

/// The global factor, a scene service: the session owns one and provides it
/// (`scene.Provide(&brightness)`, read with `scene.Get<kx::Brightness>()`).
struct Brightness {
  /// 1 leaves the picture unchanged; smaller values darken it proportionally, 0 is black.
  float factor = 1;
};

/// The full-screen filter. On its first tick it sets the global factor to its authored
/// `brightness`; on every frame tick after that it copies the global factor into
/// `brightness`, which is what the window applies.
class BrightnessFilter : public Component {
 public:
  float brightness = 1;

  void OnFirstTick() override;
  void OnTick() override;
  void VisitFields(FieldVisitor& v) override { v("brightness", brightness); }
};

}  // namespace kx
