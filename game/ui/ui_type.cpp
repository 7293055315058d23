#include "game/ui/ui_type.h"

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "game/sdk/ad_screen.h"
#include "game/ui/ui_manager.h"

bool UIType::BackKeyOnTop() const {
  const kx::Input* input = scene().Get<kx::Input>();
  const UIManager* ui = UIManager::Instance();
  return input && ui && input->GetKeyDown(kx::Key::Back) && !AdScreen::Covers(scene()) &&
         ui->FindCurrentUI() == &gameObject();
}
