#include "engine/ui/canvas.h"

#include "engine/scene/component_registry.h"

namespace kx {

void RegisterCanvasComponents() {
  ComponentRegistry::Add<Canvas>("Canvas");
  ComponentRegistry::Add<Image>("Image");
}

}  // namespace kx
