// The result screens on the real content: which way on the victory panel offers by the
// chapter rules, the first-clear bonus, the offer drawn, the first victory's lock and tutorial,
// the reward flows' guards, the star panel's interstitial fallback and the back key.

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/storage/key_value_store.h"
#include "game/ads/vlm_admob_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/collect_star_panel.h"
#include "game/ui/defeat_panel.h"
#include "game/ui/main_panel.h"
#include "game/ui/spin_panel.h"
#include "game/ui/store_panel.h"
#include "game/ui/toturial_panel.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"
#include "tests/game/support/test_game.h"

namespace gametest {
namespace {

// The content's MainConfig.maxLevel: the last stage of the game.
const int kStages = ContentMaxLevel();

class ResultPanels : public ::testing::Test {
 protected:
  // A later launch on the real content with `stars` stored for stages 1 to `won`, the video
  // and the interstitial loaded, and the main menu closed.
  void Launch(int won, int stars, bool firstVictoryDone = true, std::uint64_t seed = 1) {
    kx::log::Clear();
    game = std::make_unique<TestGame>(dir.path(), seed, KX_CONTENT_DIR);
    kx::KeyValueStore& store = game->store();
    store.SetInt(UserDataKey::IS_NOT_FIRST_PLAY, 1);
    store.SetInt(UserDataKey::IS_NOT_FIRST_VICTORY, firstVictoryDone ? 1 : 0);
    store.SetInt(UserDataKey::MAIN_MAX_LEVEL, won);
    for (int n = 1; n <= won; ++n) {
      store.SetInt(std::string(UserDataKey::MAIN_LEVEL_DATA) + std::to_string(n), 1);
      store.SetInt(std::string(UserDataKey::MAIN_LEVEL_STARS) + std::to_string(n), stars);
    }
    kx::Settings& settings = *game->scene().Get<kx::Settings>();
    settings.Set("ads_app_id", "app");
    settings.Set("ads_rewarded_unit", "video");
    settings.Set("ads_interstitial_unit", "interstitial");
    game->session().ads().SetLoadDelay(0.1);
    game->Start();
    game->Seconds(1);
    game->ui().Close<MainPanel>();
    game->Frames(1);
  }
  // The victory panel of stage `n` as the goal opens it (its stars stored already).
  VictoryPanel& Victory(int n, bool firstClear = false) {
    StageManager& stages = game->stages();
    stages.currentStageNum = n;
    stages.currentChapter = StageManager::ChapterOf(n, 10);
    stages.currentStageFirstClear = firstClear;
    VictoryPanel* panel = game->ui().Open<VictoryPanel>();
    EXPECT_NE(panel, nullptr);
    game->Frames(1);
    for (const kx::LogLine& line : kx::log::Lines()) {
      EXPECT_EQ(line.level, kx::LogLevel::Info) << line.text;  // the template loads cleanly
    }
    return *panel;
  }
  static bool Shown(const kx::GameObject* o) { return o && o->activeInHierarchy(); }
  template <class T>
  static bool Shown(const kx::Handle<T>& c) {
    return c && c->gameObject().activeInHierarchy();
  }
  AdsSdk& sdk() { return game->session().ads(); }
  // The showing ad's end: watched to the end (a video's reward) or not, then closed.
  void CloseAd(bool watched) {
    if (watched) sdk().FinishVideo();
    sdk().CloseAd();
    game->Frames(2);
  }

  void PressBack() {
    kx::Input& input = game->session().input();
    input.KeyDown(kx::Key::Back);
    game->Frames(1);
    input.KeyUp(kx::Key::Back);
  }

  TempDir dir;
  std::unique_ptr<TestGame> game;
};

struct WayOn {
  int stage;
  int starsEach;  // stored for every stage up to `stage`
  bool next;      // the next-stage button, else the chapter-screen button
};

class VictoryWayOn : public ResultPanels, public ::testing::WithParamInterface<WayOn> {};

TEST_P(VictoryWayOn, FollowsTheChapterRules) {
  const WayOn c = GetParam();
  Launch(c.stage, c.starsEach);
  VictoryPanel& panel = Victory(c.stage);
  EXPECT_EQ(Shown(panel.nextButton.get()), c.next);
  EXPECT_EQ(Shown(panel.levelListButton.get()), !c.next);
  // The chapter screen in place of the next stage says why, unless the game is over.
  const bool locked = !c.next && c.stage < kStages;
  EXPECT_EQ(Shown(panel.chapterLockedText), locked);
  if (locked) {
    EXPECT_NE(panel.chapterLockedText->text.find("stars in all to open the next chapter"),
              std::string::npos)
        << panel.chapterLockedText->text;
  }
  EXPECT_EQ(panel.StarText->text,
            std::to_string(c.stage * c.starsEach) + "/" + std::to_string(kStages * 3));
}

INSTANTIATE_TEST_SUITE_P(Cases, VictoryWayOn,
                         ::testing::Values(WayOn{5, 1, true},
                                           // Chapter 2 needs 18 stars.
                                           WayOn{10, 1, false}, WayOn{10, 2, true},
                                           // The last stage of the game.
                                           WayOn{kStages, 3, false}));

TEST_F(ResultPanels, TheFirstClearPaysFiftyCoinsOnce) {
  Launch(3, 2);
  const int coins = game->data().userCoins;
  VictoryPanel& first = Victory(3, true);
  EXPECT_TRUE(Shown(first.FirstClearAddCoinGameObject.get()));
  EXPECT_EQ(game->data().userCoins, coins + 50);
  EXPECT_FALSE(game->stages().currentStageFirstClear);
  game->ui().Close<VictoryPanel>();
  game->Frames(1);
  VictoryPanel& again = Victory(3, false);
  EXPECT_FALSE(Shown(again.FirstClearAddCoinGameObject.get()));
  EXPECT_EQ(game->data().userCoins, coins + 50);
}

TEST_F(ResultPanels, StarsAppearOneByOneWithTheFireworks) {
  Launch(4, 3);
  VictoryPanel& panel = Victory(4);
  EXPECT_EQ(game->data().rewardVedioScene, 2);
  game->Seconds(0.8);
  EXPECT_FALSE(Shown(panel.starsObj[0].get()));
  EXPECT_FALSE(panel._particleSystem->isPlaying());
  game->Seconds(0.1);
  EXPECT_TRUE(Shown(panel.starsObj[0].get()));
  EXPECT_FALSE(Shown(panel.starsObj[1].get()));
  EXPECT_TRUE(panel._particleSystem->isPlaying());
  game->Seconds(0.4);
  EXPECT_TRUE(Shown(panel.starsObj[2].get()));
}

TEST_F(ResultPanels, StageOneAlwaysOffersTheSpin) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    Launch(1, 3, true, seed);
    VictoryPanel& panel = Victory(1);
    EXPECT_TRUE(Shown(panel.SpinButton)) << seed;
    EXPECT_FALSE(Shown(panel.TrySkinButton)) << seed;
    EXPECT_FALSE(kx::log::Contains("can try skin"));
    game.reset();
  }
}

TEST_F(ResultPanels, LaterStagesOfferATrialAboutHalfTheTime) {
  int trials = 0;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    Launch(2, 3, true, seed);
    VictoryPanel& panel = Victory(2);
    EXPECT_NE(Shown(panel.SpinButton), Shown(panel.TrySkinButton));
    EXPECT_TRUE(kx::log::Contains("can try skin"));
    if (Shown(panel.TrySkinButton)) {
      ++trials;
      EXPECT_GE(panel.tryId, 1);
      EXPECT_NE(panel.tryCost->text, "0");
    }
    game.reset();
  }
  EXPECT_GT(trials, 0);
  EXPECT_LT(trials, 12);
}

TEST_F(ResultPanels, TheFirstVictoryLocksTheButtonsThenPointsAtTheSpin) {
  Launch(1, 2, false);
  VictoryPanel& panel = Victory(1);
  game->Frames(1);
  panel.OnClickSpin();  // locked: the fireworks would stop
  EXPECT_FALSE(panel.isClickSpin);
  game->Seconds(1.45);
  EXPECT_FALSE(game->ui().IsOpened<ToturialPanel>());
  game->Seconds(0.1);
  ToturialPanel* tutorial = game->ui().FindUI<ToturialPanel>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->id, 2);
  game->Frames(2);  // the hand follows the laid-out button
  ASSERT_TRUE(tutorial->clickFinger && tutorial->clickFinger->activeInHierarchy());
  const kx::Vec3 hand = tutorial->finger->transform().position();
  const kx::Vec3 spin = panel.SpinButton->transform().position();
  EXPECT_NEAR(hand.x, spin.x, 0.5f);
  EXPECT_NEAR(hand.y, spin.y, 1.5f);
}

// The goal takes its 2 s lock and the panel opens a second later, while it still holds.
TEST_F(ResultPanels, TheFirstVictorysLockCountsFromItsOpeningThoughTheGoalsStillHolds) {
  Launch(1, 2, false);
  ASSERT_FALSE(game->ui().LockUI(2.0f));
  game->Seconds(1.0);
  VictoryPanel& panel = Victory(1);
  game->Seconds(1.1);  // the goal's lock is over, the panel's is not
  panel.OnClickSpin();
  EXPECT_FALSE(panel.isClickSpin);
  game->Seconds(0.45);
  panel.OnClickSpin();
  EXPECT_TRUE(panel.isClickSpin);
}

// The victory panel's video pays its spin whatever panel came on top meanwhile; the video of
// the lucky spin over it is the spin's, never the victory panel's.
TEST_F(ResultPanels, TheVictoryPanelsVideoIsItsOwnEvenUnderAnotherPanel) {
  Launch(1, 3);
  VictoryPanel& panel = Victory(1);
  game->Seconds(0.5);
  panel.OnClickSpin();
  game->Frames(2);
  ASSERT_TRUE(sdk().showing());
  ASSERT_NE(game->ui().Open<DefeatPanel>(), nullptr);
  CloseAd(true);
  EXPECT_FALSE(panel.isVedioAdRewared);
  EXPECT_FALSE(panel.isClickSpin);
  game->Seconds(0.5);
  ASSERT_TRUE(game->ui().IsOpened<SpinPanel>());
  game->ui().Close<DefeatPanel>();
  SpinPanel* spin = game->ui().FindUI<SpinPanel>();
  spin->OnClickSpin();
  game->Seconds(5);
  spin->OnClickSpinAgain();
  game->Frames(2);
  ASSERT_TRUE(sdk().showing());
  sdk().FinishVideo();
  game->Frames(2);
  EXPECT_TRUE(spin->isVedioAdRewared);
  EXPECT_FALSE(panel.isVedioAdRewared);
  CloseAd(false);
  EXPECT_FALSE(spin->isVedioAdRewared);
}

// A reward the player watched for is paid though the panel that offered it closed before the
// ad ended: the store's coins, the star panel's star, the victory panel's spin.
TEST_F(ResultPanels, AWatchedRewardIsPaidThoughItsPanelClosedMeanwhile) {
  Launch(2, 1);
  const int coins = game->data().userCoins;
  StorePanel* store = game->ui().Open<StorePanel>();
  game->Seconds(0.5);
  store->OnClickAddAdsCoin();
  game->Frames(2);
  ASSERT_TRUE(sdk().showing());
  game->ui().Close<StorePanel>();
  game->Frames(1);
  CloseAd(true);
  EXPECT_EQ(game->data().userCoins, coins + 100);

  game->Seconds(1);
  game->stages().currentStageNum = 2;
  CollectStarPanel* star = game->ui().Open<CollectStarPanel>();
  game->Seconds(0.5);
  star->OnClickAds();
  game->Frames(2);
  ASSERT_TRUE(sdk().showing());
  sdk().FinishVideo();
  game->Frames(2);  // paid out while the panel was open
  game->ui().Close<CollectStarPanel>();
  game->Frames(1);
  game->stages().currentStageNum = 1;  // the player has moved on
  CloseAd(false);
  EXPECT_EQ(game->data().GetMainLevelStars(2), 2);
  EXPECT_EQ(game->data().GetMainLevelStars(1), 1);

  game->Seconds(1);
  VictoryPanel& panel = Victory(1);
  game->Seconds(0.5);
  panel.OnClickSpin();
  game->Frames(2);
  game->ui().Close<VictoryPanel>();
  game->Frames(1);
  CloseAd(true);
  game->Seconds(0.5);
  ASSERT_TRUE(game->ui().IsOpened<SpinPanel>());

  // The lucky spin's further spin: it turns on a lucky spin opened again.
  SpinPanel* spin = game->ui().FindUI<SpinPanel>();
  spin->OnClickSpin();
  game->Seconds(5);
  const int before = game->data().userCoins;
  spin->OnClickSpinAgain();
  game->Frames(2);
  ASSERT_TRUE(sdk().showing());
  game->ui().Close<SpinPanel>();
  game->Frames(1);
  CloseAd(true);
  SpinPanel* again = game->ui().FindUI<SpinPanel>();
  ASSERT_NE(again, nullptr);
  game->Seconds(5);
  EXPECT_GT(again->totalRound, 3);
  EXPECT_GT(game->data().userCoins, before);
}

TEST_F(ResultPanels, TheStarPanelFallsBackOnTheInterstitial) {
  Launch(2, 1);
  game->stages().currentStageNum = 2;
  sdk().FailNextLoads(4);
  game->data().SetMainLevelData(2, 1);
  // The video's next load and its retries fail: only the interstitial is ready.
  VLMAdmobManager::Instance()->ShowRewardedVideoAd();
  game->Frames(2);
  CloseAd(false);
  game->Seconds(1);
  ASSERT_FALSE(VLMAdmobManager::Instance()->IsRewardedVideoReady());
  ASSERT_TRUE(VLMAdmobManager::Instance()->IsInterstitialReady());
  game->TakeMessageNames();
  CollectStarPanel* panel = game->ui().Open<CollectStarPanel>();
  game->Frames(1);
  const std::vector<std::string> sent = game->TakeMessageNames();
  EXPECT_EQ(sent, (std::vector<std::string>{"InterstitaiWillShow", "InterstitiaIsReadyToShow"}));
  EXPECT_EQ(game->data().rewardVedioScene, 3);
  panel->OnClickAds();
  game->Frames(2);
  ASSERT_TRUE(sdk().showing());
  EXPECT_EQ(sdk().showing()->format, AdFormat::Interstitial);
  CloseAd(false);  // an interstitial pays on closing
  EXPECT_EQ(game->data().GetMainLevelStars(2), 2);
  game->Seconds(0.75);
  EXPECT_TRUE(Shown(panel->starsObj[1].get()));
}

TEST_F(ResultPanels, TheBackKeySkipsTheStarPanelAndLeavesTheVictoryPanel) {
  Launch(2, 1);
  game->stages().currentStageNum = 2;
  game->ui().Open<CollectStarPanel>();
  game->Seconds(0.5);
  kx::Input& input = game->session().input();
  input.KeyDown(kx::Key::Back);
  game->Frames(1);
  input.KeyUp(kx::Key::Back);
  game->Seconds(0.5);
  EXPECT_TRUE(game->ui().IsOpened<VictoryPanel>());
  game->Seconds(1);
  EXPECT_FALSE(game->ui().IsOpened<CollectStarPanel>());
  input.KeyDown(kx::Key::Back);
  game->Frames(1);
  input.KeyUp(kx::Key::Back);
  game->Seconds(1);
  EXPECT_FALSE(game->ui().IsOpened<VictoryPanel>());
  EXPECT_TRUE(game->ui().IsOpened<MainPanel>());
}

// While an ad shows, the back key is the ad's: it closes the ad as its close button does and
// never reaches the panel under it, which stays to pay what was watched.
TEST_F(ResultPanels, TheBackKeyUnderAnAdClosesTheAdNotThePanel) {
  Launch(1, 3);
  const int coins = game->data().userCoins;
  StorePanel* store = game->ui().Open<StorePanel>();
  game->Seconds(0.5);
  store->OnClickAddAdsCoin();
  game->Frames(2);
  ASSERT_TRUE(sdk().showing());
  PressBack();  // before the video's end: closed early, nothing earned
  game->Seconds(1);
  EXPECT_FALSE(sdk().showing());
  EXPECT_TRUE(game->ui().IsOpened<StorePanel>());
  EXPECT_EQ(game->data().userCoins, coins);
  store->OnClickAddAdsCoin();
  game->Frames(2);
  sdk().FinishVideo();
  PressBack();
  game->Seconds(1);
  EXPECT_FALSE(sdk().showing());
  EXPECT_TRUE(game->ui().IsOpened<StorePanel>());
  EXPECT_EQ(game->data().userCoins, coins + 100);
  game->ui().Close<StorePanel>();

  VictoryPanel& panel = Victory(1);
  game->Seconds(0.5);
  panel.OnClickSpin();
  game->Frames(2);
  sdk().FinishVideo();
  PressBack();
  game->Seconds(1);
  EXPECT_TRUE(game->ui().IsOpened<VictoryPanel>());
  EXPECT_TRUE(game->ui().IsOpened<SpinPanel>());
}

}  // namespace
}  // namespace gametest
