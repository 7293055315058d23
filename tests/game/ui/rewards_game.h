#pragma once
// The shipped content with coins in the purse and the main menu up: the shop, the spin and the
// store are tested on the templates the player sees.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/storage/key_value_store.h"
#include "game/core/user_data_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/ui/content_panel_test.h"

namespace gametest {

class RewardsTest : public ContentPanelTest {
 protected:
  /// Boots with `coins` and whatever `prepare` stores, then lets the main menu open.
  void Launch(int coins, const std::function<void(kx::KeyValueStore&)>& prepare = {}) {
    ContentPanelTest::Launch([&](kx::KeyValueStore& store) {
      store.SetInt(UserDataKey::USER_COIN, coins);
      if (prepare) prepare(store);
    });
  }
  /// Opens panel `T` at once over what is open and runs its first frame.
  template <class T>
  T& Open() {
    T* panel = game->ui().Open<T>();
    EXPECT_NE(panel, nullptr);
    game->Frames(1);
    return *panel;
  }
  /// The label text of the object at `path` under `root`.
  static std::string Text(kx::Component& root, const std::string& path) {
    kx::Transform* t = root.transform().Find(path);
    kx::Label* label = t ? t->gameObject().GetComponent<kx::Label>() : nullptr;
    return label ? label->text : "<none>";
  }
  static bool Shown(kx::Component& root, const std::string& path) {
    kx::Transform* t = root.transform().Find(path);
    return t && t->gameObject().activeInHierarchy();
  }
  UserDataManager& data() { return game->data(); }
  UIManager& ui() { return game->ui(); }
};

}  // namespace gametest
