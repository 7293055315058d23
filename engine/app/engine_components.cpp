#include "engine/app/engine_components.h"

#include "engine/render/register_render_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

namespace kx {

void RegisterEngineComponents() {
  RegisterRenderComponents();
  RegisterCanvasComponents();
  RegisterLabelComponent();
}

}  // namespace kx
