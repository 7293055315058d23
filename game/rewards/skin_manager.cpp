#include "game/rewards/skin_manager.h"

#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/user_data_manager.h"

void SkinManager::ChangeElementSkin(kx::GameObject* obj, int /*skinId*/) {
  if (!obj) return;
  // The colours follow the theme stored now, whatever the caller passed.
  const UserDataManager* data = UserDataManager::Instance();
  const int themeId = data ? data->themeId : 0;
  if (themeId < 0 || themeId >= static_cast<int>(config.staticThemeColor.size())) return;
  const kx::PhysicsWorld* physics = scene().Get<kx::PhysicsWorld>();
  if (!physics) return;
  const kx::Layers& layers = physics->layers();
  const std::pair<const char*, const std::vector<kx::Color>*> table[] = {
      {"SpringOut", &config.SpringOutThemeColor},
      {"Spring", &config.SpringInThemeColor},
      {"Lift", &config.LiftSideColor},
      {"SwingRope", &config.SwingRoupeColor},
      {"Swing", &config.SwingStandColor},
      {"Fan", &config.FanGanColor},
  };
  for (kx::SpriteRenderer* sprite : obj->GetComponentsInChildren<kx::SpriteRenderer>()) {
    const int layer = sprite->gameObject().layer();
    for (const auto& [name, colours] : table) {
      if (layers.NameToLayer(name) != layer) continue;
      if (themeId < static_cast<int>(colours->size())) sprite->color = (*colours)[themeId];
      break;
    }
  }
}

void SkinManager::ChangeUISkin(int) {}

void SkinManager::VisitFields(kx::FieldVisitor& v) {
  v("config", config);
  v("templateFolderPath", templateFolderPath);
  v("UI_SPRITE_PATH", UI_SPRITE_PATH);
}
