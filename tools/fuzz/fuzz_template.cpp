// Stage and panel templates: any text as a template file, loaded (base and overrides included)
// and instantiated into a booted game, then destroyed.

#include <cstddef>
#include <cstdint>

#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/scene/game_object.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GameSession& game = kxfuzz::Game();
  kxfuzz::WriteScratch("content/Fuzz/Input.json", {reinterpret_cast<const char*>(data), size});
  // A loader of its own each time: the game's caches every template for the run.
  kx::Resources resources(kxfuzz::Scratch() / "content");
  if (auto t = resources.LoadTemplate("Fuzz/Input")) {
    if (kx::GameObject* root = kx::Instantiate(game.scene(), *t)) {
      game.scene().Destroy(*root);
      // Frees what was destroyed, so the next input meets the game as booted. Most inputs
      // never get this far, and skip the frame, which costs far more than the rest.
      game.RunFrame(0);
    }
  }
  kx::log::Clear();
  return 0;
}
