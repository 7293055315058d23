// Switching the theme: the shop comes back from the new theme's template on its Theme
// category once the screen is dark; the interface templates take another sprite folder.

#include <gtest/gtest.h>

#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "game/rewards/skin_manager.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/main_panel.h"
#include "game/ui/skin_item.h"
#include "game/ui/skin_panel.h"
#include "tests/game/ui/rewards_game.h"

namespace gametest {
namespace {

class ThemeSwitchTest : public RewardsTest {};

TEST_F(ThemeSwitchTest, BuyingAThemeReopensTheShopInItOnceTheScreenIsDark) {
  Launch(300);
  ui().Close<MainPanel>();
  SkinPanel& shop = Open<SkinPanel>();
  shop.toggles[3]->SetIsOn(true);
  game->Frames(1);
  game->TakeMessageNames();
  shop.itemList[1]->GetComponent<Skin_ThemeItem>()->OnClick();
  EXPECT_EQ(data().themeId, 1);
  EXPECT_EQ(data().userCoins, 100);
  EXPECT_TRUE(data().IsGetTheme(1));
  EXPECT_EQ(game->store().GetInt(UserDataKey::CURRENT_THEMEID), 1);
  EXPECT_EQ(ui().themeId, 1);
  const std::vector<std::string> sent = game->TakeMessageNames();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "RefreshThemeBackGround"), sent.end());
  game->Seconds(0.25);  // still darkening: the old shop stays
  EXPECT_NE(ui().FindCurrentUI()->name(), "SkinPanel_1");
  EXPECT_LT(game->brightness(), 1);
  game->Seconds(0.15);
  SkinPanel* reopened = ui().FindUI<SkinPanel>();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->gameObject().name(), "SkinPanel_1");
  EXPECT_EQ(reopened->currentCategory, SkinPanel::ESkinCategory::Theme);
  EXPECT_TRUE(reopened->toggles[3]->isOn);
  ASSERT_EQ(reopened->itemList.size(), 4u);
  EXPECT_TRUE(reopened->itemList[1]->GetComponent<Skin_ThemeItem>()->isUsed);
  game->Seconds(1);
  EXPECT_FLOAT_EQ(game->brightness(), 1);
}

TEST_F(ThemeSwitchTest, ChangeUISkinPointsTheTemplatesAtTheNewSpriteFolder) {
  Launch(0);
  SkinManager* skins = SkinManager::Instance();
  skins->templateFolderPath = "UI/Item/Skin_0";
  skins->ChangeUISkin(2);
  kx::Resources& resources = *game->scene().Get<kx::Resources>();
  const auto item = resources.LoadTemplate("UI/Item/Skin_0/Skin_BallItem");
  ASSERT_NE(item, nullptr);
  const std::string dumped = item->tree().dump();
  EXPECT_NE(dumped.find("UI/Sprite/Skin_2/shop_card_used"), std::string::npos);  // inactive too
  EXPECT_EQ(dumped.find("Skin_0/"), std::string::npos);
}

// The HUD's game: while a stage is played the interface keeps its theme.
class ThemeSwitchInStage : public GameTest {};

TEST_F(ThemeSwitchInStage, NothingChangesWhileTheHudIsOpen) {
  LaterLaunch();
  game->Seconds(0.5);
  ASSERT_NE(game->ui().Open<GameHudPanel>(), nullptr);
  game->TakeMessageNames();
  game->ui().ChangeThemeId(2);
  EXPECT_EQ(game->ui().themeId, 0);
  EXPECT_TRUE(game->TakeMessageNames().empty());
  game->Frames(5);
  EXPECT_FLOAT_EQ(game->brightness(), 1);
}

}  // namespace
}  // namespace gametest
