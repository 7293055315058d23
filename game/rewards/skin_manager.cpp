#include "game/rewards/skin_manager.h"

#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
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

namespace {

/// Points every image sprite of a template tree, inactive objects included, at `folder`.
void ReskinImages(nlohmann::json& node, const std::string& folder) {
  if (!node.is_object()) return;
  if (auto components = node.find("components");
      components != node.end() && components->is_array()) {
    for (nlohmann::json& c : *components) {
      if (!c.is_object() || c.value("type", "") != "Image") continue;
      auto sprite = c.find("sprite");
      if (sprite == c.end() || !sprite->is_string() || sprite->get<std::string>().empty()) continue;
      const std::string path = sprite->get<std::string>();
      *sprite = folder + path.substr(path.find_last_of('/') + 1);
    }
  }
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (nlohmann::json& child : *children) ReskinImages(child, folder);
  }
}

}  // namespace

void SkinManager::ChangeUISkin(int skinId) {
  kx::Resources* resources = scene().Get<kx::Resources>();
  if (!resources) return;
  const std::string folder = UI_SPRITE_PATH + std::to_string(skinId) + "/";
  for (const auto& t : resources->LoadTemplates(templateFolderPath)) {
    nlohmann::json tree = t->tree();
    ReskinImages(tree, folder);
    resources->ReplaceTemplate(std::make_shared<kx::Template>(t->path(), std::move(tree)));
  }
}

void SkinManager::VisitFields(kx::FieldVisitor& v) {
  v("config", config);
  v("templateFolderPath", templateFolderPath);
  v("UI_SPRITE_PATH", UI_SPRITE_PATH);
}
