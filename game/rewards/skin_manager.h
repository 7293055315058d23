#pragma once
// The skin catalogue's theme colours and the recolouring of stages and interface.

#include <string>

#include "game/core/mono_singleton.h"
#include "game/rewards/skin_configs.h"

class SkinManager : public MonoSingleton<SkinManager> {
 public:
  /// Recolours a freshly made stage object for the stored theme.
  void ChangeElementSkin(kx::GameObject* obj, int skinId);
  /// Points the images of the templates in `templateFolderPath` at the sprite folder of
  /// `skinId`; panels made from them afterwards show the new sprites.
  void ChangeUISkin(int skinId);

  void VisitFields(kx::FieldVisitor& v) override;

  SkinColorConfig config;
  std::string templateFolderPath = "UI/theme_0";
  std::string UI_SPRITE_PATH = "UI/Sprite/Skin_";
};
