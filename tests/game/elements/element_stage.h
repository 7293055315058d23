#pragma once
// A whole game on the element test stages (tests/data/elements): the real boot, a real Box2D
// world, stage n started through the stage lifecycle. Stage n holds a wall frame, the ball and
// the element kind under test; tests may move objects or change fields after `Play` and before
// the first frame, since the stage's first ticks and physics run only from the next frame on.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/physics/rigidbody2d.h"
#include "game/core/user_data_manager.h"
#include "game/stage/stage_manager.h"
#include "tests/game/support/test_game.h"

namespace elementtest {

inline std::filesystem::path ElementContent() {
  return std::filesystem::path(KX_TEST_DATA_DIR) / "elements";
}

class ElementStage : public ::testing::Test {
 protected:
  void SetUp() override { kx::log::Clear(); }
  void TearDown() override { game.reset(); }

  /// A later launch (the first-play mark stored), booted and through its first frame.
  gametest::TestGame& Launch() { return Launch(dir.path()); }
  /// The same on a data folder of its own, for a case that needs an empty store.
  gametest::TestGame& FreshLaunch() {
    moreDirs.push_back(std::make_unique<gametest::TempDir>());
    return Launch(moreDirs.back()->path());
  }
  gametest::TestGame& Launch(const std::filesystem::path& data) {
    game = std::make_unique<gametest::TestGame>(data, 1, ElementContent());
    game->store().SetInt(UserDataKey::IS_NOT_FIRST_PLAY, 1);
    game->Start();
    return *game;
  }

  /// Starts stage `n` as the stage selection does: status Playing, then the instance.
  kx::GameObject& Play(int n) {
    if (!game) Launch();
    game->stages().GameStart(n);
    kx::GameObject* stage = game->stages().currentStage.get();
    EXPECT_NE(stage, nullptr) << "stage " << n;
    return *stage;
  }

  /// An object of the current stage by path ("Wall/Fan", "Ball").
  kx::GameObject& Object(const std::string& path) {
    kx::GameObject* stage = game->stages().currentStage.get();
    kx::Transform* t = stage ? stage->transform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  kx::Rigidbody2D& Body(const std::string& path) { return Get<kx::Rigidbody2D>(path); }
  kx::Vec2 Position(const std::string& path) { return Object(path).transform().position().xy(); }

  /// Frames of exactly one physics step each (0.02 s).
  void Steps(int n) { game->Steps(n); }
  void Seconds(double s) { Steps(static_cast<int>(s / kx::Time::kFixedStep + 0.5)); }
  /// The highest upward speed of `body` over the next `n` steps.
  float MaxUpSpeed(kx::Rigidbody2D& body, int n) {
    float best = -1e9f;
    for (int i = 0; i < n; ++i) {
      Steps(1);
      best = std::max(best, body.velocity().y);
    }
    return best;
  }
  StageManager& stages() { return game->stages(); }

  gametest::TempDir dir;
  std::vector<std::unique_ptr<gametest::TempDir>> moreDirs;
  std::unique_ptr<gametest::TestGame> game;
};

}  // namespace elementtest
