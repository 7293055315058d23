#include "game/ui/panel_commands.h"

#include <nlohmann/json.hpp>

#include "engine/automation/automation.h"
#include "engine/scene/scene.h"
#include "game/ui/ui_manager.h"

void AddPanelCommands(kx::Automation& automation) {
  automation.AddCommand("panels", [](const nlohmann::json&) {
    const UIManager* ui = UIManager::Instance();
    if (!ui) return kx::AutomationError("panels: no panel manager");
    nlohmann::json open = nlohmann::json::array();
    for (const auto& panel : ui->uIObjectsPool) {
      if (panel) open.push_back({{"name", panel->name()}, {"path", kx::Scene::PathOf(*panel)}});
    }
    return kx::AutomationOk(std::move(open));
  });
}
