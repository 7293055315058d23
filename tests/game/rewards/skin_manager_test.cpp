// Recolouring a stage for the theme: sprites on the theme layers take the theme's colour,
// the first matching layer of the table wins, and everything else keeps its colour.

#include "game/rewards/skin_manager.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/user_data_manager.h"
#include "tests/game/support/test_game.h"

namespace {

class SkinManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<gametest::TestGame>(dir.path(), 1, KX_CONTENT_DIR);
    game->Start();
    skins = SkinManager::Instance();
    ASSERT_NE(skins, nullptr);
    ASSERT_GE(skins->config.staticThemeColor.size(), 2u);
    stage = &game->scene().CreateObject("Stage");
  }

  kx::SpriteRenderer& SpriteOn(const char* layerName, bool active = true) {
    kx::GameObject& o = game->scene().CreateObject(layerName, &stage->transform());
    o.SetLayer(game->scene().Get<kx::PhysicsWorld>()->layers().NameToLayer(layerName));
    o.SetActive(active);
    auto& sprite = o.AddComponent<kx::SpriteRenderer>();
    sprite.color = kUntouched;
    return sprite;
  }

  static constexpr kx::Color kUntouched{0.1f, 0.2f, 0.3f, 0.4f};
  gametest::TempDir dir;
  std::unique_ptr<gametest::TestGame> game;
  SkinManager* skins = nullptr;
  kx::GameObject* stage = nullptr;
};

TEST_F(SkinManagerTest, ThemeLayersTakeTheStoredThemesColours) {
  UserDataManager::Instance()->SetCurrentTheme(1);
  kx::SpriteRenderer& springOut = SpriteOn("SpringOut");
  kx::SpriteRenderer& spring = SpriteOn("Spring");
  kx::SpriteRenderer& fan = SpriteOn("Fan");
  kx::SpriteRenderer& plain = SpriteOn("Default");
  kx::SpriteRenderer& hidden = SpriteOn("Lift", false);

  // The caller's id is not what counts: the stored theme is.
  skins->ChangeElementSkin(stage, 0);

  EXPECT_EQ(springOut.color, skins->config.SpringOutThemeColor[1]);
  EXPECT_EQ(spring.color, skins->config.SpringInThemeColor[1]);
  EXPECT_EQ(fan.color, skins->config.FanGanColor[1]);
  EXPECT_EQ(plain.color, kUntouched);
  EXPECT_EQ(hidden.color, kUntouched);  // inactive sprites are not collected
}

TEST_F(SkinManagerTest, ThemeWithoutColoursLeavesEverything) {
  UserDataManager::Instance()->SetCurrentTheme(
      static_cast<int>(skins->config.staticThemeColor.size()));
  kx::SpriteRenderer& fan = SpriteOn("Fan");
  skins->ChangeElementSkin(stage, 0);
  EXPECT_EQ(fan.color, kUntouched);
}

}  // namespace
