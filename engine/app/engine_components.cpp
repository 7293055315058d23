#include "engine/app/engine_components.h"

#include "engine/audio/audio_backend.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render_components.h"
#include "engine/ui/register_ui.h"

namespace kx {

void RegisterEngineComponents() {
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAudioComponents();
  RegisterUiComponents();
}

}  // namespace kx
