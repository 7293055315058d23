// The HUD, the pause panel and the tutorial on the game's own content, driven the way a player
// plays: the HUD buttons lie outside the stage's input rectangle in every theme, and the
// driver's clicks alone go through the first launch's hint, pause, resume, retry, the ways home
// and to the chapter screen, and stage 2's hint; the first victory's hint on the spin offer.

#include <gtest/gtest.h>

#include "engine/automation/automation.h"
#include "engine/input/input.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_commands.h"
#include "game/stage/input_manager.h"
#include "game/stage/main_wall_controller.h"
#include "game/stage/stage_manager.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/main_panel.h"
#include "game/ui/panel_commands.h"
#include "game/ui/pause_panel.h"
#include "game/ui/stage_covers_panel.h"
#include "game/ui/toturial_panel.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

using nlohmann::json;

class HudOnContent : public ::testing::Test {
 protected:
  /// A launch on the game's content; `won` stages won with one star each before it.
  void Launch(bool later, int won = 0) {
    game = std::make_unique<TestGame>(dir.path(), 1, KX_CONTENT_DIR);
    if (later) game->store().SetInt("is_not_first_play", 1);
    for (int n = 1; n <= won; ++n) game->store().SetInt("main_level_data" + std::to_string(n), 1);
    if (won > 0) game->store().SetInt("main_max_level", won);
    game->Start();
    kx::AddUiCommands(automation, game->scene(), TestGame::kFrame);
    AddPanelCommands(automation);
  }
  json Run(const json& command) { return automation.HandleLine(command.dump()); }
  json Click(const std::string& path) { return Run({{"cmd", "click"}, {"path", path}}); }
  StageStatus Status() { return game->stages().currentStageStatus; }

  TempDir dir;
  std::unique_ptr<TestGame> game;
  kx::Automation automation;
};

TEST_F(HudOnContent, HudButtonsLieOutsideTheInputRectangleInEveryTheme) {
  Launch(true);
  game->Seconds(0.45);
  game->ui().Close<MainPanel>();
  const InputManager* input = InputManager::Instance();
  ASSERT_NE(input, nullptr);
  const kx::Rect area{input->inputClipArea.x, input->inputClipArea.y,
                      input->_inputArea.x - input->inputClipArea.x,
                      input->_inputArea.y - input->inputClipArea.y};
  ASSERT_GT(area.h, 1200);  // most of the screen turns the level
  for (int theme = 0; theme < 4; ++theme) {
    game->ui().themeId = theme;
    GameHudPanel* hud = game->ui().Open<GameHudPanel>();
    ASSERT_NE(hud, nullptr) << theme;
    game->Frames(1);
    const kx::UiView view = kx::UiView::Of(game->scene());
    int buttons = 0;
    for (kx::Button* button : hud->gameObject().GetComponentsInChildren<kx::Button>()) {
      const kx::Rect r = kx::UiLayout::ScreenRect(button->gameObject(), view);
      EXPECT_GT(r.y, area.y + area.h) << kx::Scene::PathOf(button->gameObject());
      ++buttons;
    }
    EXPECT_EQ(buttons, 3);  // home, retry, pause
    // No point that turns the level presses a widget.
    for (float x = area.x; x <= area.x + area.w; x += 20) {
      for (float y = area.y; y <= area.y + area.h; y += 20) {
        kx::GameObject* hit = kx::EventSystem::Raycast(game->scene(), view, {x, y});
        ASSERT_EQ(kx::EventSystem::SelectableOf(hit), nullptr) << theme << " at " << x << "," << y;
      }
    }
    game->ui().Close<GameHudPanel>();
  }
}

TEST_F(HudOnContent, HoldingAHalfPressesNoButtonAndHoldingAButtonTurnsNothing) {
  Launch(true);
  game->Seconds(0.45);
  game->ui().Close<MainPanel>();
  game->stages().GameStart(1);
  game->Seconds(0.5);
  kx::Input& pointer = game->session().input();
  const auto* events = game->scene().FindObjectOfType<kx::EventSystem>();
  MainWallController* wall = MainWallController::Instance();
  ASSERT_NE(wall, nullptr);

  pointer.PointerDown({270, 960});
  game->Seconds(0.5);
  pointer.PointerUp({270, 960});
  game->Frames(1);
  EXPECT_EQ(events->lastPress().clicked.get(), nullptr);
  EXPECT_GT(wall->transform().rotation(), 1);  // counter-clockwise

  game->Seconds(1.5);  // the stop phase is over
  const float angle = wall->transform().rotation();
  const kx::Rect pause = kx::UiLayout::ScreenRect(
      *game->scene().Find("Game/UIRoot/GameHudPanel_0/Top/Pause"), kx::UiView::Of(game->scene()));
  pointer.PointerDown(pause.center());
  game->Seconds(0.5);
  EXPECT_FALSE(wall->isLeftTouch || wall->isRightTouch);
  EXPECT_EQ(wall->transform().rotation(), angle);
  EXPECT_EQ(Status(), StageStatus::Playing);
  pointer.PointerUp(pause.center());
  game->Frames(1);
  EXPECT_EQ(Status(), StageStatus::Pause);  // the release over it is the click
  EXPECT_EQ(wall->transform().rotation(), angle);
}

TEST_F(HudOnContent, ClicksAloneGoThroughTheFirstLaunchPauseRetryAndHome) {
  Launch(false);
  game->Frames(2);
  ASSERT_TRUE(game->ui().IsOpened<ToturialPanel>());
  // Pressing the pad the hand points at is the first hold: the hint goes, the level turns.
  const json pad = Click("Game/UIRoot/GameHudPanel_0/RightPad");
  EXPECT_FALSE(pad["clicked"].is_string()) << pad;  // a picture, not a button
  EXPECT_FALSE(game->ui().IsOpened<ToturialPanel>());
  EXPECT_EQ(game->store().GetInt("is_not_first_play"), 1);
  // The first launch's HUD has neither home nor retry.
  EXPECT_NE(Click("Game/UIRoot/GameHudPanel_0/Top/Home")["error"].get<std::string>().find("hidden"),
            std::string::npos);

  const std::string hud = "Game/UIRoot/GameHudPanel_0/Top/";
  EXPECT_TRUE(Click(hud + "Pause")["ok"]);
  EXPECT_EQ(Status(), StageStatus::Pause);
  game->Seconds(0.45);
  EXPECT_TRUE(Click("Game/UIRoot/PausePanel_0/Card/Resume")["ok"]);
  EXPECT_EQ(Status(), StageStatus::Playing);
  game->Seconds(0.45);
  EXPECT_FALSE(game->ui().IsOpened<PausePanel>());

  EXPECT_TRUE(Click(hud + "Pause")["ok"]);
  game->Seconds(0.45);
  EXPECT_TRUE(Click("Game/UIRoot/PausePanel_0/Card/Retry")["ok"]);
  EXPECT_FALSE(game->stages().currentStage);
  game->Seconds(0.5);
  EXPECT_TRUE(game->stages().currentStage);
  EXPECT_EQ(Status(), StageStatus::Playing);
  EXPECT_FALSE(game->ui().IsOpened<PausePanel>());
}

TEST_F(HudOnContent, ClicksAloneReachStageTwosHintAndLeaveForHome) {
  Launch(true, 1);
  game->Seconds(0.45);
  EXPECT_TRUE(Click("Game/UIRoot/MainPanel_0/Start")["ok"]);
  game->Seconds(1.0);  // the transition, then the HUD
  EXPECT_EQ(game->stages().currentStageNum, 2);
  ToturialPanel* tutorial = game->ui().FindUI<ToturialPanel>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->id, 3);
  Click("Game/UIRoot/GameHudPanel_0/LeftPad");
  EXPECT_FALSE(game->ui().IsOpened<ToturialPanel>());
  EXPECT_EQ(game->store().GetInt("is_not_first_play_2"), 1);

  game->Seconds(0.45);
  EXPECT_TRUE(Click("Game/UIRoot/GameHudPanel_0/Top/Retry")["ok"]);
  game->Seconds(0.5);
  EXPECT_TRUE(game->stages().currentStage);
  EXPECT_TRUE(Click("Game/UIRoot/GameHudPanel_0/Top/Home")["ok"]);
  EXPECT_FALSE(game->stages().currentStage);
  game->Seconds(0.45);
  EXPECT_TRUE(game->ui().IsOpened<MainPanel>());
  EXPECT_FALSE(game->ui().IsOpened<GameHudPanel>());
}

TEST_F(HudOnContent, ClicksAloneLeaveThroughThePauseForTheChapterScreen) {
  Launch(true);
  game->Seconds(0.45);
  EXPECT_TRUE(Click("Game/UIRoot/MainPanel_0/Start")["ok"]);
  game->Seconds(1.0);
  EXPECT_TRUE(Click("Game/UIRoot/GameHudPanel_0/Top/Pause")["ok"]);
  game->Seconds(0.45);
  EXPECT_TRUE(Click("Game/UIRoot/PausePanel_0/Card/Stages")["ok"]);
  EXPECT_FALSE(game->stages().currentStage);
  game->Seconds(0.45);
  EXPECT_TRUE(game->ui().IsOpened<StageCoversPanel>());
  EXPECT_FALSE(game->ui().IsOpened<PausePanel>());
  EXPECT_FALSE(game->ui().IsOpened<GameHudPanel>());
}

// The first victory's hint: the tapping hand on the spin offer, stored once seen.
TEST_F(HudOnContent, TheFirstVictoryPointsTheTappingHandAtTheSpinOffer) {
  Launch(true);
  game->Seconds(0.45);
  game->ui().Close<MainPanel>();
  game->stages().GameStart(1);
  game->Seconds(0.5);
  game->stages().GameVictory();
  VictoryPanel* victory = game->ui().Open<VictoryPanel>();
  ASSERT_NE(victory, nullptr);
  game->Seconds(1.6);
  ToturialPanel* tutorial = game->ui().FindUI<ToturialPanel>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->id, 2);
  EXPECT_TRUE(tutorial->clickFinger->activeSelf());
  EXPECT_FALSE(tutorial->pressFinger->activeSelf());
  const kx::Vec3 hand = tutorial->finger->transform().position();
  const kx::Vec3 spin = victory->SpinButton->transform().position();
  EXPECT_NEAR(hand.x, spin.x, 1e-4f);
  EXPECT_NEAR(hand.y, spin.y, 1e-4f);
  game->session().input().PointerDown({540, 200});
  game->Frames(1);
  EXPECT_FALSE(game->ui().IsOpened<ToturialPanel>());
  EXPECT_EQ(game->store().GetInt("is_not_first_victory"), 1);
  EXPECT_TRUE(game->data().isNotFirstVictory);
}

}  // namespace
}  // namespace gametest
