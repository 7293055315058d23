// The skin shop: buying, selecting and taking off skins, the coin store when coins are short,
// themes, the category toggles, and trials that run out while the shop is open.

#include "game/ui/skin_panel.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/time/wall_clock.h"
#include "game/core/msg_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/main_panel.h"
#include "game/ui/skin_item.h"
#include "game/ui/store_panel.h"
#include "tests/game/ui/rewards_game.h"

namespace gametest {
namespace {

constexpr std::time_t kNow = 1798192800;  // a fixed local time for the trials

class SkinPanelTest : public RewardsTest {
 protected:
  SkinPanel& OpenShop(int coins, const std::function<void(kx::KeyValueStore&)>& prepare = {}) {
    Launch(coins, [&](kx::KeyValueStore& store) {
      game->wallClock().Pin(kNow);
      if (prepare) prepare(store);
    });
    ui().Close<MainPanel>();
    return Open<SkinPanel>();
  }
  template <class T = SkinItem>
  T& Entry(SkinPanel& shop, int id) {
    const int first = shop.currentCategory == SkinPanel::ESkinCategory::Theme ? 0 : 1;
    T* item = shop.itemList.at(static_cast<std::size_t>(id - first))->GetComponent<T>();
    EXPECT_NE(item, nullptr);
    return *item;
  }
  void ClickEntry(SkinPanel& shop, int id) {
    game->Seconds(0.5);  // past the click lock
    Entry(shop, id).OnClick();
    game->Frames(1);
  }
  void ShowCategory(SkinPanel& shop, int category) {
    shop.toggles[static_cast<std::size_t>(category)]->SetIsOn(true);
    game->Frames(1);
  }
  static std::string TrialStartedSecondsAgo(std::time_t seconds) {
    return kx::WallClock::Format(kNow - seconds);
  }
};

TEST_F(SkinPanelTest, ListsOneEntryPerSkinOfTheCategoryWithItsPrice) {
  SkinPanel& shop = OpenShop(300);
  const struct {
    int category;
    std::size_t count;
    const char* firstIcon;
  } cases[] = {{0, 12, "SkinSprite/Ball/1"},
               {1, 8, "SkinSprite/Trailing/1"},
               {2, 8, "SkinSprite/Button/1_top"},
               {3, 4, "SkinSprite/Theme/0"}};
  for (const auto& c : cases) {
    ShowCategory(shop, c.category);
    EXPECT_EQ(static_cast<int>(shop.currentCategory), c.category);
    ASSERT_EQ(shop.itemList.size(), c.count) << c.category;
    EXPECT_FLOAT_EQ(shop.scrollView->verticalNormalizedPosition(), 1);
    SkinItem& second = *shop.itemList[1]->GetComponent<SkinItem>();
    EXPECT_GT(second._price, 0);
    EXPECT_EQ(Text(second, "Pill/Price"), std::to_string(second._price));
    EXPECT_TRUE(Shown(second, "Pill/Price"));
    const std::string icon = c.category == 2 ? "Icons/Top" : "Icons/Icon";
    EXPECT_EQ(
        shop.itemList[0]->transform().Find(icon)->gameObject().GetComponent<kx::Image>()->sprite,
        c.firstIcon);
  }
  ShowCategory(shop, 0);  // and back: rebuilt again
  EXPECT_EQ(shop.itemList.size(), 12u);
}

TEST_F(SkinPanelTest, BuyingWithTheExactPriceMarksTheSkinUsedAndEmptiesThePurse) {
  SkinPanel& shop = OpenShop(250);
  ClickEntry(shop, 1);  // 100
  EXPECT_EQ(data().currentBallSkin, 1);
  ClickEntry(shop, 2);  // 150: all that is left
  EXPECT_EQ(data().userCoins, 0);
  EXPECT_TRUE(data().IsGetBallSkin(2));
  EXPECT_EQ(data().currentBallSkin, 2);
  EXPECT_TRUE(Entry(shop, 2).isUsed);
  EXPECT_TRUE(Shown(Entry(shop, 2), "UseFlag"));
  EXPECT_EQ(Text(Entry(shop, 2), "Pill/Status"), "IN USE");
  EXPECT_FALSE(Entry(shop, 1).isUsed);  // the one bought before is unmarked
  EXPECT_FALSE(Shown(Entry(shop, 1), "UseFlag"));
  EXPECT_EQ(Text(Entry(shop, 1), "Pill/Status"), "OWNED");
  game->Seconds(1);
  EXPECT_EQ(Text(shop, "Top/CoinBar/Value"), "0");
}

TEST_F(SkinPanelTest, ClickingTheSkinInUseTakesItOffAndAgainPutsItOn) {
  SkinPanel& shop = OpenShop(300);
  ClickEntry(shop, 1);
  ClickEntry(shop, 1);
  EXPECT_EQ(data().currentBallSkin, 0);
  EXPECT_FALSE(Entry(shop, 1).isUsed);
  EXPECT_EQ(Text(Entry(shop, 1), "Pill/Status"), "OWNED");
  ClickEntry(shop, 1);
  EXPECT_EQ(data().currentBallSkin, 1);
  EXPECT_EQ(data().userCoins, 200);  // paid once
}

TEST_F(SkinPanelTest, TooFewCoinsOpenTheStoreOverTheShopAndChangeNothing) {
  SkinPanel& shop = OpenShop(90);
  ClickEntry(shop, 1);
  EXPECT_EQ(data().userCoins, 90);
  EXPECT_FALSE(data().IsGetBallSkin(1));
  EXPECT_EQ(data().currentBallSkin, 0);
  // The shop says why first, then the store opens.
  ASSERT_TRUE(shop.notice && shop.notice->activeSelf());
  EXPECT_EQ(shop.notice->GetComponentInChildren<kx::Label>()->text, "Not enough coins");
  game->Seconds(0.5);
  EXPECT_FALSE(ui().IsOpened<StorePanel>());
  game->Seconds(0.6);
  EXPECT_TRUE(ui().IsOpened<StorePanel>());
  EXPECT_EQ(ui().FindCurrentUI()->name(), "StorePanel_0");
  EXPECT_TRUE(ui().IsOpened<SkinPanel>());
}

// Killed the moment a purchase announces the new balance: where the coins were once written
// apart from the ownership, that was between the two.
struct KillOnCoins {
  void OnMessage(Message&) { raise(SIGKILL); }
};

// A purchase is one write: a process killed in the middle of buying never leaves the coins
// spent and the skin not owned.
TEST_F(SkinPanelTest, AKillInTheMiddleOfABuyNeverLeavesCoinsSpentForNothing) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SkinPanel& shop = OpenShop(300);
    game->Seconds(0.5);
    KillOnCoins killer;
    MsgManager::Instance()->Register("RefreshUserCoins",
                                     DelegateMsgHandler(&killer, &KillOnCoins::OnMessage));
    Entry(shop, 1).OnClick();
    _exit(1);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  ContentPanelTest::Launch();  // on what the killed run left
  const bool owned = data().IsGetBallSkin(1);
  EXPECT_EQ(data().userCoins, owned ? 200 : 300);
  EXPECT_EQ(data().currentBallSkin, owned ? 1 : 0);
}

// Another program holds the save's write lock: the purchase is refused whole, nothing changes
// in memory either, and it is not taken for a purse too light (no coin store).
TEST_F(SkinPanelTest, APurchaseTheStoreRefusesChangesNothing) {
  SkinPanel& shop = OpenShop(300);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "player.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  kx::log::Clear();
  ClickEntry(shop, 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(kx::log::Contains("they keep their old values"));
  EXPECT_EQ(data().userCoins, 300);
  EXPECT_FALSE(data().IsGetBallSkin(1));
  EXPECT_EQ(data().currentBallSkin, 0);
  EXPECT_FALSE(Entry(shop, 1).isGet);
  EXPECT_TRUE(Shown(Entry(shop, 1), "Pill/Price"));
  game->Seconds(0.5);
  EXPECT_FALSE(ui().IsOpened<StorePanel>());
  EXPECT_EQ(game->store().GetInt(UserDataKey::USER_COIN), 300);
  EXPECT_EQ(game->store().GetInt(std::string(UserDataKey::GET_BALL_SKIN_DATA) + "1"), 0);
}

// A skin bought is no longer offered for a trial: the player would watch a video for nothing.
TEST_F(SkinPanelTest, ABoughtSkinLeavesTheTrialOffers) {
  SkinPanel& shop = OpenShop(300);
  const std::vector<int>& offered = game->stages().TryBallSkin;
  ASSERT_NE(std::find(offered.begin(), offered.end(), 1), offered.end());
  ClickEntry(shop, 1);
  EXPECT_TRUE(data().IsGetBallSkin(1));
  EXPECT_EQ(std::find(offered.begin(), offered.end(), 1), offered.end());
}

// A trial that ran out while the shop was closed: the shop shows the price, the skin has left
// use, and putting it on again costs its price.
TEST_F(SkinPanelTest, ATrialThatRanOutBeforeTheShopOpenedShowsThePrice) {
  Launch(0, [&](kx::KeyValueStore& store) {
    game->wallClock().Pin(kNow);
    store.SetString(std::string(UserDataKey::TRY_BALL_SKIN_DATA) + "2",
                    kx::WallClock::Format(kNow - (24 * 3600 - 60)));
    store.SetInt(UserDataKey::CURRENT_BALL_SKIN, 2);
  });
  ASSERT_TRUE(data().CanTryBallSkin(2));
  game->wallClock().Pin(kNow + 3600);  // an hour past its end, on the main menu
  ui().Close<MainPanel>();
  SkinPanel& shop = Open<SkinPanel>();
  auto& tried = Entry<Skin_BallItem>(shop, 2);
  EXPECT_FALSE(tried.canTry);
  EXPECT_FALSE(Shown(tried, "Pill/Try"));
  EXPECT_TRUE(Shown(tried, "Pill/Price"));
  EXPECT_EQ(data().currentBallSkin, 0);
  EXPECT_EQ(game->store().GetInt(UserDataKey::CURRENT_BALL_SKIN), 0);
  ClickEntry(shop, 2);
  EXPECT_EQ(data().currentBallSkin, 0);
  game->Seconds(1.1);                        // "Not enough coins", then the store
  EXPECT_TRUE(ui().IsOpened<StorePanel>());  // too few coins to buy it
}

// A trial that runs out in the shop is over for good: a rebuilt list shows its price, and a
// click on its entry is not a free selection.
TEST_F(SkinPanelTest, ATrialThatRanOutInTheShopCannotBePutOnAgain) {
  SkinPanel& shop = OpenShop(0, [](kx::KeyValueStore& store) {
    store.SetString(std::string(UserDataKey::TRY_BALL_SKIN_DATA) + "2",
                    TrialStartedSecondsAgo(24 * 3600 - 3));
    store.SetInt(UserDataKey::CURRENT_BALL_SKIN, 2);
  });
  game->wallClock().Pin(kNow + 3);
  game->Seconds(1.1);
  EXPECT_FALSE(data().CanTryBallSkin(2));
  EXPECT_EQ(data().currentBallSkin, 0);
  ShowCategory(shop, 1);
  ShowCategory(shop, 0);
  auto& tried = Entry<Skin_BallItem>(shop, 2);
  EXPECT_FALSE(tried.canTry);
  EXPECT_TRUE(Shown(tried, "Pill/Price"));
  ClickEntry(shop, 2);
  EXPECT_EQ(data().currentBallSkin, 0);
}

TEST_F(SkinPanelTest, AStoredSelectionNeitherOwnedNorTriedIsReset) {
  SkinPanel& shop =
      OpenShop(0, [](kx::KeyValueStore& store) { store.SetInt(UserDataKey::CURRENT_TRAILING, 3); });
  ShowCategory(shop, 1);
  EXPECT_EQ(data().currentTrailing, 0);
  EXPECT_FALSE(Entry(shop, 3).isUsed);
}

TEST_F(SkinPanelTest, TheThemeInUseDoesNothingButHoldsTheLock) {
  SkinPanel& shop = OpenShop(300);
  ShowCategory(shop, 3);
  game->Seconds(0.5);
  Entry(shop, 0).OnClick();
  EXPECT_TRUE(ui().UILocked);
  Entry(shop, 1).OnClick();  // within 0.4 s: dropped
  game->Seconds(1);
  EXPECT_EQ(data().themeId, 0);
  EXPECT_EQ(data().userCoins, 300);
}

// A trial that runs out while the shop is open stops counting and shows the price; it takes
// the category back to its default only when the tried skin was the one in use.
struct TrialEndCase {
  int current;  // the ball skin in use: 2 is on trial, 1 is owned
  int expectedAfter;
};

class TrialEndsInTheShop : public SkinPanelTest,
                           public ::testing::WithParamInterface<TrialEndCase> {};

TEST_P(TrialEndsInTheShop, ResetsTheSelectionOnlyWhenTheTriedSkinWasInUse) {
  const TrialEndCase c = GetParam();
  SkinPanel& shop = OpenShop(0, [&](kx::KeyValueStore& store) {
    store.SetString(std::string(UserDataKey::TRY_BALL_SKIN_DATA) + "2",
                    TrialStartedSecondsAgo(24 * 3600 - 3));
    store.SetInt(std::string(UserDataKey::GET_BALL_SKIN_DATA) + "1", 1);
    store.SetInt(UserDataKey::CURRENT_BALL_SKIN, c.current);
  });
  auto& tried = Entry<Skin_BallItem>(shop, 2);
  ASSERT_TRUE(tried.canTry);
  EXPECT_EQ(Text(tried, "Pill/Try"), "00:00:03");
  EXPECT_TRUE(Shown(tried, "Pill/Try"));
  EXPECT_FALSE(Shown(tried, "Pill/Price"));
  game->wallClock().Pin(kNow + 3);
  game->Seconds(1.1);
  EXPECT_FALSE(tried.canTry);
  EXPECT_FALSE(Shown(tried, "Pill/Try"));
  EXPECT_TRUE(Shown(tried, "Pill/Price"));
  EXPECT_FALSE(tried.isUsed);
  EXPECT_EQ(data().currentBallSkin, c.expectedAfter);
  EXPECT_EQ(game->store().GetInt(UserDataKey::CURRENT_BALL_SKIN), c.expectedAfter);
  EXPECT_EQ(Entry(shop, 1).isUsed, c.expectedAfter == 1);
  EXPECT_EQ(Shown(Entry(shop, 1), "UseFlag"), c.expectedAfter == 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrialEndsInTheShop,
                         ::testing::Values(TrialEndCase{2, 0}, TrialEndCase{1, 1},
                                           TrialEndCase{0, 0}));

TEST_F(SkinPanelTest, ATriedSkinIsPutOnAndOffWithoutPaying) {
  SkinPanel& shop = OpenShop(0, [](kx::KeyValueStore& store) {
    store.SetString(std::string(UserDataKey::TRY_BALL_SKIN_DATA) + "4",
                    TrialStartedSecondsAgo(3600));
  });
  ClickEntry(shop, 4);
  EXPECT_EQ(data().currentBallSkin, 4);
  ClickEntry(shop, 4);
  EXPECT_EQ(data().currentBallSkin, 0);
  EXPECT_FALSE(data().IsGetBallSkin(4));
  EXPECT_EQ(Text(Entry(shop, 4), "Pill/Try"), "23:00:00");
}

// What a player does with 300 coins, by clicks alone.
TEST_F(SkinPanelTest, ThroughTheDriverBuyTakeOffBuyAThemeAndRunShort) {
  Launch(300);
  const std::string shop = "Game/UIRoot/SkinPanel_0/";
  const std::string list = "List/Viewport/Content/";
  ClickThrough("Game/UIRoot/MainPanel_0/Skins");
  ClickThrough(shop + list + "Skin_BallItem_1");
  EXPECT_EQ(data().currentBallSkin, 1);
  ClickThrough(shop + list + "Skin_BallItem_1");
  EXPECT_EQ(data().currentBallSkin, 0);
  ClickThrough(shop + "Tabs/Theme");
  ClickThrough(shop + list + "Skin_ThemeItem_1");
  EXPECT_EQ(data().themeId, 1);
  EXPECT_EQ(data().userCoins, 0);
  const std::string themed = "Game/UIRoot/SkinPanel_1/";
  ClickThrough(themed + list + "Skin_ThemeItem_2");  // 500: too few
  game->Seconds(0.6);                                // "Not enough coins", then the store
  EXPECT_EQ(ui().FindCurrentUI()->name(), "StorePanel_1");
  ClickThrough("Game/UIRoot/StorePanel_1/Top/Back");
  EXPECT_EQ(ui().FindCurrentUI()->name(), "SkinPanel_1");
  ClickThrough(themed + "Top/Back");
  EXPECT_EQ(ui().FindCurrentUI()->name(), "MainPanel_1");
}

TEST_F(SkinPanelTest, BackGoesToTheMainMenu) {
  SkinPanel& shop = OpenShop(0);
  shop.OnClickReturn();
  game->Seconds(0.5);
  EXPECT_FALSE(ui().IsOpened<SkinPanel>());
  EXPECT_TRUE(ui().IsOpened<MainPanel>());
}

}  // namespace
}  // namespace gametest
