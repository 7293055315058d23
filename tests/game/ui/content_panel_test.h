#pragma once
// A later launch of the game on the real content, its main menu open, and the driver's click:
// for panels whose templates, stages and texts are the shipped ones.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/automation/automation.h"
#include "engine/storage/key_value_store.h"
#include "tests/game/support/test_game.h"

namespace gametest {

class ContentPanelTest : public ::testing::Test {
 protected:
  /// Boots on the real content with the first-play mark (and what `prepare` stores) and runs
  /// until the main menu is open.
  void Launch(const std::function<void(kx::KeyValueStore&)>& prepare = {});
  /// The driver's click on an interface object by scene path.
  nlohmann::json Click(const std::string& path);
  /// A click that must land on `path`, then 0.5 s: the screen change and the lock are over.
  void ClickThrough(const std::string& path);

  TempDir dir;
  std::unique_ptr<TestGame> game;
  std::unique_ptr<kx::Automation> automation;
};

}  // namespace gametest
