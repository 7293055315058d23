#pragma once
// The skin shop: four category toggles over one scrolling list of entries, the rolling coin
// counter at the top, and the way back to where the player came from.

#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/core/message.h"
#include "game/ui/coin_counter.h"
#include "game/ui/ui_type.h"

class SkinPanel : public UIType {
 public:
  enum class ESkinCategory { Ball = 0, Trailing = 1, Button = 2, Theme = 3 };

  void OnCreate() override;
  void OnTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  void SetToggleDefault(int id);
  void OnToggleChanged();
  void OnClickReturn();
  void CreateItems();
  void DestoryCurrentList();
  /// The rolling counter.
  void SetCoins(int number);
  void OnMessage(Message& msg);

  kx::Handle<kx::Label> LabelCoins;
  /// "Not enough coins", shown a moment before the coin store opens over the shop.
  kx::Handle<kx::GameObject> notice;
  ESkinCategory currentCategory = ESkinCategory::Ball;
  std::vector<kx::Handle<kx::Toggle>> toggles;
  // The entry templates (resource paths), in the order ball, trailing, button, theme.
  std::string ballItem;
  std::string trailingItem;
  std::string buttonItem;
  std::string themeItem;
  kx::Handle<kx::ScrollRect> scrollView;
  std::vector<kx::Handle<kx::GameObject>> itemList;
  int currentCoinInt = 0;

 private:
  CoinCounter counter_;
  float trialCheck_ = 0;  // seconds since the last check for trials that ran out
};
