#include "tests/game/support/test_game.h"

#include <fstream>
#include <random>

#include "engine/base/log.h"
#include "engine/render/brightness.h"
#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"
#include "game/stage/camera_controller.h"
#include "game/stage/stage_manager.h"
#include "game/ui/ui_manager.h"

namespace gametest {

std::filesystem::path TestContent() { return std::filesystem::path(KX_TEST_DATA_DIR) / "game"; }

int ContentMaxLevel() {
  std::ifstream in(std::filesystem::path(KX_CONTENT_DIR) / "Config" / "MainConfig.json");
  return nlohmann::json::parse(in).at("maxLevel").get<int>();
}

TestGame::TestGame(const std::filesystem::path& dataDir, std::uint64_t seed,
                   std::filesystem::path content)
    : dataDir_(dataDir) {
  BootOptions options;
  options.contentDir = std::move(content);
  options.dataDir = dataDir;
  options.seed = seed;
  session_ = std::make_unique<GameSession>(std::move(options));
  scene().Provide<kx::AudioBackend>(&audio_);
  MsgManager::observer = [sent = sent_](const Message& m) {
    if (m.Name != "HudControlButton") sent->push_back(m);
  };
}

TestGame::~TestGame() {
  session_.reset();
  MsgManager::observer = nullptr;
}

void TestGame::Boot() { ASSERT_TRUE(session_->Boot()); }

void TestGame::Start() {
  Boot();
  Frames(1);
}

void TestGame::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) session_->RunFrame(dt);
}

void TestGame::Seconds(double seconds) {
  const double until = scene().time().time + seconds - 1e-6;
  while (scene().time().time < until) session_->RunFrame(kFrame);
}

StageManager& TestGame::stages() {
  StageManager* s = StageManager::Instance();
  EXPECT_NE(s, nullptr);
  return *s;
}

UserDataManager& TestGame::data() {
  UserDataManager* d = UserDataManager::Instance();
  EXPECT_NE(d, nullptr);
  return *d;
}

UIManager& TestGame::ui() {
  UIManager* u = UIManager::Instance();
  EXPECT_NE(u, nullptr);
  return *u;
}

CameraController& TestGame::camera() {
  CameraController* c = CameraController::Instance();
  EXPECT_NE(c, nullptr);
  return *c;
}

float TestGame::brightness() const {
  const kx::Brightness* b = session_->scene().Get<kx::Brightness>();
  return b ? b->factor : -1;
}

std::vector<Message> TestGame::TakeMessages() {
  std::vector<Message> out = std::move(*sent_);
  sent_->clear();
  return out;
}

std::vector<std::string> TestGame::TakeMessageNames() {
  std::vector<std::string> names;
  for (const Message& m : TakeMessages()) names.push_back(m.Name);
  return names;
}

std::vector<nlohmann::json> TestGame::Analytics() const {
  std::vector<nlohmann::json> lines;
  std::ifstream in(dataDir_ / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

StageEvents::StageEvents(StageManager& stages) {
  StageManager* s = &stages;
  stages.OnStageStatusChanged.Subscribe(*this, [this, s] {
    lines_.push_back("status " + std::to_string(static_cast<int>(s->currentStageStatus)));
  });
  stages.OnStagePause.Subscribe(*this, [this] { lines_.push_back("pause"); });
  stages.OnStageResume.Subscribe(*this, [this] { lines_.push_back("resume"); });
}

std::vector<std::string> StageEvents::Take() {
  std::vector<std::string> out = std::move(lines_);
  lines_.clear();
  return out;
}

void GameTest::SetUp() { kx::log::Clear(); }

TestGame& GameTest::FirstLaunch() {
  game = std::make_unique<TestGame>(dir.path());
  game->Start();
  return *game;
}

TestGame& GameTest::LaterLaunch(const std::function<void(kx::KeyValueStore&)>& prepare) {
  game = std::make_unique<TestGame>(dir.path());
  game->store().SetInt(UserDataKey::IS_NOT_FIRST_PLAY, 1);
  if (prepare) prepare(game->store());
  game->Start();
  return *game;
}

TestGame& GameTest::Relaunch() {
  game.reset();
  game = std::make_unique<TestGame>(dir.path());
  game->Start();
  return *game;
}

}  // namespace gametest
