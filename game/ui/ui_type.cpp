#include "game/ui/ui_type.h"

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "game/ui/ui_manager.h"

bool UIType::BackKeyOnTop() const {
  const kx::Input* input = scene().Get<kx::Input>();
  const UIManager* ui = UIManager::Instance();
  return input && ui && input->GetKeyDown(kx::Key::Back) && ui->FindCurrentUI() == &gameObject();
}
