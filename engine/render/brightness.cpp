#include "engine/render/brightness.h"

#include "engine/scene/scene.h"

namespace kx {

void BrightnessFilter::OnFirstTick() {
  if (auto* global = scene().Get<Brightness>()) global->factor = brightness;
}

void BrightnessFilter::OnTick() {
  if (auto* global = scene().Get<Brightness>()) brightness = global->factor;
}

}  // namespace kx
