#pragma once
// The main menu: the coin balance, Start (behind the dark-and-bright transition) and the
// buttons to the chapter screen, the skin shop, the coin store and the settings.

#include <string>

#include "engine/physics/rigidbody2d.h"
#include "engine/ui/label.h"
#include "game/core/message.h"
#include "game/ui/ui_type.h"

class MainPanel : public UIType {
 public:
  kx::Handle<kx::Label> LabelCoins;
  kx::Handle<kx::GameObject> levelRoot;
  std::string levelPrefab;
  int currentCoinInt = 0;
  /// Shown once a run when the save file cannot be written: progress will not be kept.
  kx::Handle<kx::GameObject> saveNotice;

  void OnFirstTick() override;
  void OnMessage(Message& msg);
  void SetCoins(int number);

  void OnClickStart();
  void OnClickLevleList();
  void OnClickSkins();
  void OnClickStore();
  void OnClickSetting();
  void OnClickAds();
  /// At the darkest point of Start's transition.
  void BeginGame();
  /// After `delay`, the decorative ball starts to fall.
  kx::Coroutine DelaySetDyn(kx::Handle<kx::Rigidbody2D> rig, float delay);
  /// After 0.1 s, every sprite of the menu draws over the panel's own pictures.
  kx::Coroutine SetSortingOrder();

  void VisitFields(kx::FieldVisitor& v) override;

 private:
  /// Opens `T` and closes the menu, each 0.4 s from now.
  template <class T>
  void LeaveFor();
  /// A live miniature of a level whose frame does not turn and whose goal does nothing.
  void BuildDecorativeLevel();
};
