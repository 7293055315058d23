// The rolling counter: a fifteenth of the way per frame while far, the rest at once within
// 15, one sequence per screen; and the balance read from the coin message.

#include "game/ui/coin_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "engine/scene/scene.h"
#include "game/ui/skin_panel.h"
#include "tests/game/ui/rewards_game.h"

namespace gametest {
namespace {

struct Screen : kx::Component {};

/// What a counter on a screen shows, frame by frame, rolling from `from` to `to`.
std::vector<int> Roll(int from, int to) {
  kx::Scene scene;
  kx::GameObject& object = scene.CreateObject("Screen");
  Screen& screen = object.AddComponent<Screen>();
  kx::Label& label = object.AddComponent<kx::Label>();
  CoinCounter counter;
  int shown = from;
  counter.SetCoins(screen, shown, &label, to);
  std::vector<int> seen;
  for (int frame = 0; frame < 100000; ++frame) {
    if (seen.empty() ? shown != from : shown != seen.back()) {
      seen.push_back(shown);
      EXPECT_EQ(label.text, std::to_string(shown));
    }
    if (shown == to) break;
    scene.RunFrame(kx::Time::kFixedStep);
  }
  return seen;
}

TEST(CoinCounter, RollsFastFarAwayAndLandsExactly) {
  EXPECT_EQ(Roll(0, 20), (std::vector<int>{1, 2, 3, 4, 5, 20}));
  EXPECT_EQ(Roll(0, 100).size(), 35u);
  EXPECT_EQ(Roll(0, 100)[0], 6);
  EXPECT_EQ(Roll(0, 15), std::vector<int>{15});
  EXPECT_EQ(Roll(0, -15), std::vector<int>{-15});
  EXPECT_EQ(Roll(0, 16), (std::vector<int>{1, 16}));
  EXPECT_EQ(Roll(300, 0).back(), 0);  // a fall counts down the same way
  EXPECT_EQ(Roll(300, 0)[0], 280);
  // A swing wider than an int still rolls the right way and lands exactly.
  for (const auto& [from, to] : {std::pair{INT_MIN, INT_MAX}, std::pair{INT_MAX, INT_MIN}}) {
    const std::vector<int> shown = Roll(from, to);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), to);
    EXPECT_TRUE(from < to ? std::is_sorted(shown.begin(), shown.end())
                          : std::is_sorted(shown.rbegin(), shown.rend()));
  }
}

TEST(CoinsOf, ReadsTheArgumentsTextAsAWholeNumber) {
  Message number("RefreshUserCoins");
  number.AddArg("coin", 250);
  EXPECT_EQ(CoinsOf(number), 250);
  Message text("RefreshUserCoins");
  text.AddArg("coin", std::string("-40"));
  EXPECT_EQ(CoinsOf(text), -40);
  for (MsgValue bad : {MsgValue(std::string("12x")), MsgValue(true), MsgValue(std::string())}) {
    Message msg("RefreshUserCoins");
    msg.AddArg("coin", bad);
    EXPECT_EQ(CoinsOf(msg), std::nullopt);
  }
  EXPECT_EQ(CoinsOf(Message("RefreshUserCoins")), std::nullopt);
}

class ShopCounterTest : public RewardsTest {};

TEST_F(ShopCounterTest, ASecondChangeTakesOverFromTheValueOnScreen) {
  Launch(1000);
  SkinPanel& shop = Open<SkinPanel>();
  EXPECT_EQ(Text(shop, "Top/CoinBar/Value"), "1000");
  data().CostCoins(400);  // 600: starts rolling down by 26 a frame
  game->Frames(3);
  const int midway = shop.currentCoinInt;
  EXPECT_LT(midway, 1000);
  EXPECT_GT(midway, 600);
  data().CostCoins(100);  // 500: the first sequence ends, the new one rolls from `midway`
  game->Frames(1);
  EXPECT_EQ(shop.currentCoinInt, midway + CoinRollStep(500 - midway) +
                                     CoinRollStep(500 - midway - CoinRollStep(500 - midway)));
  game->Frames(60);
  EXPECT_EQ(shop.currentCoinInt, 500);
  EXPECT_EQ(Text(shop, "Top/CoinBar/Value"), "500");
}

}  // namespace
}  // namespace gametest
