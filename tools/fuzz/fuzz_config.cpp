// Configuration assets: any text as a configuration file (parse errors included), read
// into every configuration record the game has, and as the collision layers.

#include <cstddef>
#include <cstdint>

#include "engine/base/log.h"
#include "engine/physics/layers.h"
#include "engine/resources/json_fields.h"
#include "engine/resources/resources.h"
#include "game/rewards/skin_configs.h"
#include "game/stage/main_ball_controller.h"
#include "game/stage/main_config.h"
#include "game/stage/main_wall_controller.h"

namespace {
template <class Config>
void Read(kx::Resources& resources, const nlohmann::json& json) {
  Config config;
  resources.ReadConfig(json, "Config/Input.json", config);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (kx::log::SetEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Parsed once, read as each record; a nested record named by path loads the real asset.
  static kx::Resources resources(KX_DEFAULT_CONTENT_DIR);
  std::string error;
  auto json = kx::ParseJson(text, error);
  if (!json) return 0;
  Read<MainConfig>(resources, *json);
  Read<WallConfig>(resources, *json);
  Read<BallConfig>(resources, *json);
  Read<SkinColorConfig>(resources, *json);
  Read<BallSkinConfig>(resources, *json);
  Read<ButtonSkinConfig>(resources, *json);
  Read<TrailingConfig>(resources, *json);
  kx::Layers layers;
  layers.Load(*json, "Settings/Layers.json");
  kx::log::Clear();
  return 0;
}
