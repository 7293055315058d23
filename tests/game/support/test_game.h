#pragma once
// A whole game on the small test content (tests/data/game) and a data folder of its own:
// the real boot, the real store on disk, the bus and the analytics file recorded, sounds
// going to a recording backend. Tests drive it by frames and read what happened.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/recording_audio_backend.h"
#include "engine/scene/handle.h"
#include "game/boot/game_session.h"
#include "game/core/message.h"
#include "tests/support/temp_dir.h"

class StageManager;
class UserDataManager;
class UIManager;
class CameraController;

namespace gametest {

/// The test content folder.
std::filesystem::path TestContent();

/// The real content's `MainConfig.maxLevel`: the last stage of the game as shipped.
int ContentMaxLevel();

using kxtest::TempDir;

/// One run of the game. The session is made at once; `Boot` instantiates the scene (every
/// on-creation step runs), and the first frame runs the first ticks.
class TestGame {
 public:
  explicit TestGame(const std::filesystem::path& dataDir, std::uint64_t seed = 1,
                    std::filesystem::path content = TestContent());
  ~TestGame();

  /// The store before boot, to prepare a later launch; the wall clock, to pin it.
  kx::KeyValueStore& store() { return session_->store(); }
  kx::WallClock& wallClock() { return session_->wallClock(); }
  kx::Scene& scene() { return session_->scene(); }
  GameSession& session() { return *session_; }
  kx::RecordingAudioBackend& audio() { return audio_; }

  void Boot();
  /// Boots and runs the first frame.
  void Start();
  /// Runs `n` frames of `dt` seconds (default 1/60 s).
  void Frames(int n, float dt = kFrame);
  /// Runs frames of 1/60 s until `seconds` more of game time have passed.
  void Seconds(double seconds);
  /// Runs `n` frames of one physics step each.
  void Steps(int n) { Frames(n, kx::Time::kFixedStep); }

  StageManager& stages();
  UserDataManager& data();
  UIManager& ui();
  CameraController& camera();
  float brightness() const;

  /// Every bus message sent since the last `TakeMessages`, listened to or not, except the
  /// wall's per-step "HudControlButton", which would bury everything else.
  std::vector<Message> TakeMessages();
  /// Their names alone.
  std::vector<std::string> TakeMessageNames();
  /// The lines of analytics.jsonl so far.
  std::vector<nlohmann::json> Analytics() const;

  static constexpr float kFrame = 1.0f / 60.0f;

 private:
  std::filesystem::path dataDir_;
  kx::RecordingAudioBackend audio_;  // outlives the scene: players stop their sound at shutdown
  std::unique_ptr<GameSession> session_;
  std::shared_ptr<std::vector<Message>> sent_ = std::make_shared<std::vector<Message>>();
};

/// Records the stage events in order: "status <n>" for OnStageStatusChanged (with the status
/// at that moment), "pause", "resume".
class StageEvents : public kx::Living {
 public:
  explicit StageEvents(StageManager& stages);
  std::vector<std::string> Take();

 private:
  std::vector<std::string> lines_;
};

/// A game booted per test on its own data folder.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { game.reset(); }

  /// A first launch (empty store), booted and through its first frame.
  TestGame& FirstLaunch();
  /// A later launch: the first-play mark is stored (and `prepare` may store more) before boot.
  TestGame& LaterLaunch(const std::function<void(kx::KeyValueStore&)>& prepare = {});
  /// A new session on the same data folder (the previous one is shut down first).
  TestGame& Relaunch();

  TempDir dir;
  std::unique_ptr<TestGame> game;
};

}  // namespace gametest
