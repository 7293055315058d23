#pragma once
// The rolling coin counter of the shop, the lucky spin and the coin store, and the coins that
// fly to it on the two screens that pay coins out.

#include <optional>
#include <vector>

#include "engine/ui/label.h"
#include "game/core/message.h"
#include "game/ui/ui_type.h"

/// The balance a "RefreshUserCoins" carries: its "coin" argument's text read as an int; none
/// (logged) when it is missing or not a whole number.
std::optional<int> CoinsOf(const Message& msg);

/// The step the counter takes when `diff` coins away: a fifteenth (truncated) while 16 or more
/// away, the rest at once within 15, so it runs fast at first and lands exactly. `diff` is
/// 64-bit: between two int balances it can exceed an int.
int CoinRollStep(long long diff);

/// One rolling sequence per screen: starting it ends the one still running.
class CoinCounter {
 public:
  /// Rolls `shown` (and `label`) one step per frame toward `number`, starting now.
  void SetCoins(kx::Component& screen, int& shown, kx::Handle<kx::Label> label, int number);

 private:
  kx::Coroutine Roll(int& shown, kx::Handle<kx::Label> label, int number, unsigned run);
  unsigned run_ = 0;  // the running sequence's number; an older one stops at its next step
};

/// A screen that pays coins: they fly from a start point to its coin picture along bent
/// curves; 1.2 s after each launch they are removed and the counter rolls to the balance.
class CoinFlightPanel : public UIType {
 public:
  /// The rolling counter (fields `currentCoinInt` and the screen's label).
  void SetCoins(int number);
  /// Sends one coin from `selfPos` to `targetPos` through a random bend above the start.
  void ChooseRandomWayLineToFly(kx::GameObject& flyItem, kx::Vec3 selfPos, kx::Vec3 targetPos);
  /// Settles a launch: waits out the longest flight, rolls the counter, removes the coins.
  kx::Coroutine OnAnimationCompleteCallBack();

  int currentCoinInt = 0;
  std::vector<kx::Handle<kx::GameObject>> flyItems;

 protected:
  /// Launches `count` coins from the world point `from` (none for 0 or less), then settles.
  void LaunchCoins(int count, kx::Vec3 from);
  /// Shows the stored balance at once (the screen was just built).
  void ShowStoredCoins();
  virtual kx::Handle<kx::Label> CounterLabel() const = 0;
  /// The coin picture beside the counter: template and target of the coins.
  virtual kx::GameObject* CoinTemplate() const = 0;

 private:
  CoinCounter counter_;
};
