#pragma once
// The coin store: 100 coins for every rewarded video watched to its reward, shown as ten
// coins flying from the video button to the counter.

#include "game/core/message.h"
#include "game/ui/coin_counter.h"

class StorePanel : public CoinFlightPanel {
 public:
  void OnFirstTick() override;
  void OnTick() override;
  void OnDestroy() override;
  void VisitFields(kx::FieldVisitor& v) override;

  void OnClickAddAdsCoin();
  void OnClickReturn();
  /// Launches `count` coins from the position of `pos`.
  void CreateFlyItem(int count, kx::Transform& pos);
  void OnMessage(Message& msg);

  kx::Handle<kx::GameObject> coinImage;
  kx::Handle<kx::GameObject> adButton;
  kx::Handle<kx::Label> LabelCoins;
  bool isVedioAdRewared = false;

  static constexpr int kVideoCoins = 100;
  static constexpr int kVideoFlyCoins = 10;

 protected:
  kx::Handle<kx::Label> CounterLabel() const override { return LabelCoins; }
  kx::GameObject* CoinTemplate() const override { return coinImage.get(); }

 private:
  bool videoOut_ = false;  // a video shown from here has not closed yet
};
