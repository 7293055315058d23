#include "tests/game/ui/content_panel_test.h"

#include "engine/ui/ui_commands.h"
#include "game/core/user_data_manager.h"
#include "game/ui/panel_commands.h"

namespace gametest {

void ContentPanelTest::Launch(const std::function<void(kx::KeyValueStore&)>& prepare) {
  automation.reset();
  game.reset();
  game = std::make_unique<TestGame>(dir.path(), 1, KX_CONTENT_DIR);
  game->store().SetInt(UserDataKey::IS_NOT_FIRST_PLAY, 1);
  if (prepare) prepare(game->store());
  game->Start();
  game->Seconds(0.5);
  automation = std::make_unique<kx::Automation>();
  kx::AddUiCommands(*automation, game->scene(), TestGame::kFrame);
  AddPanelCommands(*automation);
}

nlohmann::json ContentPanelTest::Click(const std::string& path) {
  return automation->HandleLine(nlohmann::json{{"cmd", "click"}, {"path", path}}.dump());
}

void ContentPanelTest::ClickThrough(const std::string& path) {
  const nlohmann::json answer = Click(path);
  ASSERT_EQ(answer["clicked"], path) << answer.dump();
  game->Seconds(0.5);
}

}  // namespace gametest
