#include "game/rewards/skin_manager.h"

void SkinManager::ChangeElementSkin(kx::GameObject*, int) {}

void SkinManager::ChangeUISkin(int) {}

void SkinManager::VisitFields(kx::FieldVisitor& v) {
  v("config", config);
  v("templateFolderPath", templateFolderPath);
  v("UI_SPRITE_PATH", UI_SPRITE_PATH);
}
