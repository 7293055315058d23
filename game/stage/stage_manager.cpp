#include "game/stage/stage_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "game/core/audio_manager.h"
#include "game/core/msg_manager.h"
#include "game/rewards/skin_manager.h"
#include "game/sdk/analytics.h"
#include "game/stage/camera_controller.h"
#include "game/stage/main_ball_controller.h"
#include "game/stage/main_wall_controller.h"
#include "game/stage/stage_screens.h"
#include "game/stage/still_picture.h"

namespace {

AnalyticsSdk* Analytics(kx::Scene& scene) { return scene.Get<AnalyticsSdk>(); }

}  // namespace

std::string StageManager::StagePath(int stageNum, int levelsPerUnit) {
  // In 64 bits: the folder numbers of a chapter near the int limits must not wrap.
  const long long c = ChapterOf(stageNum, levelsPerUnit);
  char buf[96];
  std::snprintf(buf, sizeof buf, "Prefab_Level/Level_%02lld_%lld/Level_%02d", 10 * c - 9, 10 * c,
                stageNum);
  return buf;
}

bool StageManager::CheckStage(long long stageNum, const char* op) const {
  if (stageNum >= 1 && stageNum <= mainConfig.maxLevel) return true;
  kx::log::Error(std::string("StageManager.") + op + ": there is no stage " +
                 std::to_string(stageNum) + " (the stages are 1 to " +
                 std::to_string(mainConfig.maxLevel) + "); nothing started");
  return false;
}

int StageManager::ChapterOf(int stageNum, int levelsPerUnit) {
  if (levelsPerUnit <= 0) return 0;
  return static_cast<int>(std::ceil(static_cast<double>(stageNum) / levelsPerUnit));
}

int StageManager::ChapterUnlockStars(int chapter) const {
  const std::vector<int>& thresholds = mainConfig.unlockStars;
  if (chapter < 1 || chapter > static_cast<int>(thresholds.size())) return -1;
  return thresholds[static_cast<std::size_t>(chapter - 1)];
}

bool StageManager::IsChapterUnlocked(int chapter) const {
  const int threshold = ChapterUnlockStars(chapter);
  if (threshold < 0) {
    kx::log::Error("MainConfig.unlockStars has no threshold for chapter " +
                   std::to_string(chapter) + "; the chapter stays locked");
    return false;
  }
  UserDataManager* data = UserDataManager::Instance();
  return data && data->GetMainLevelTotalStars() >= threshold;
}

int StageManager::LevelsPerUnit() const {
  const StageScreens* screens = StageScreens::Of(scene());
  return screens ? screens->LevelsPerUnit() : 10;
}

void StageManager::OnFirstTick() {
  // The player's data loads after us; by the first tick it is there to be listened to.
  if (UserDataManager* data = UserDataManager::Instance()) {
    data->onSkinsChanged.Subscribe(*this, [this] { RefreshTrySkinStatus(); });
  }
  InitStage();
  if (AnalyticsSdk* analytics = Analytics(scene())) analytics->Start();
  ChangeStageStatus(StageStatus::MainPanel);
  RefreshTrySkinStatus();
}

void StageManager::InitStage() {
  stagePool.clear();
  const UserDataManager* data = UserDataManager::Instance();
  const int won = data ? data->mainMaxLevel : 0;
  for (int l = 1; l <= won; ++l) LoadLevel(l);
}

void StageManager::LoadLevel(int level) {
  kx::Resources* resources = scene().Get<kx::Resources>();
  stagePool[level] =
      resources ? resources->LoadTemplate(StagePath(level, LevelsPerUnit())) : nullptr;
}

std::shared_ptr<const kx::Template> StageManager::GetLevel(int level) {
  // A template that failed to load is tried again on the next use.
  auto it = stagePool.find(level);
  if (it == stagePool.end() || !it->second) LoadLevel(level);
  return stagePool[level];
}

std::vector<std::shared_ptr<const kx::Template>> StageManager::GetLevels(int start, int end) {
  std::vector<std::shared_ptr<const kx::Template>> out;
  for (int l = start; l <= end; ++l) out.push_back(GetLevel(l));
  return out;
}

void StageManager::CloneAndRecolourCurrentStage() {
  // Callers leave the stage first (GameExit); one still here would go on running beside the
  // new one, so it goes.
  if (kx::GameObject* old = currentStage.get()) scene().Destroy(*old);
  auto stage = GetLevel(currentStageNum);
  currentStage = stage ? kx::Instantiate(scene(), *stage) : nullptr;
  const UserDataManager* data = UserDataManager::Instance();
  if (SkinManager* skins = SkinManager::Instance()) {
    skins->ChangeElementSkin(currentStage.get(), data ? data->themeId : 0);
  }
  stageRadius_ = 0;
  kx::GameObject* made = currentStage.get();
  if (!made) return;
  if (!lookLoaded_) {
    if (kx::Resources* resources = scene().Get<kx::Resources>())
      resources->LoadConfig("Config/StageLookConfig", look_);
    lookLoaded_ = true;
  }
  DressStage(*made, look_, ChapterOf(currentStageNum, LevelsPerUnit()), data ? data->themeId : 0);
  if (MainWallController* wall = made->GetComponentInChildren<MainWallController>())
    stageRadius_ = StageRadius(wall->gameObject());
  FrameCamera();
}

void StageManager::OnTick() { FrameCamera(); }

void StageManager::FrameCamera() {
  if (!camera_) {
    camera_ = scene().FindObjectOfType<kx::Camera>();
    if (!camera_) return;
    authoredCameraSize_ = camera_->orthographicSize();
  }
  const kx::Input* input = scene().Get<kx::Input>();
  const float size = stageRadius_ > 0 && input
                         ? FramingSize(stageRadius_, look_.margin, input->screenSize())
                         : authoredCameraSize_;
  if (size != camera_->orthographicSize()) camera_->SetOrthographicSize(size);
}

void StageManager::GameStart(int stageNum) {
  if (!CheckStage(stageNum, "GameStart")) return;
  retryPending_ = false;
  DropRetryStill();
  if (AnalyticsSdk* analytics = Analytics(scene()))
    analytics->LevelStarted(std::to_string(stageNum));
  currentStageStar = 0;
  if (AudioManager* audio = AudioManager::Instance()) audio->RandomPlayBGM();
  if (StageScreens* screens = StageScreens::Of(scene())) screens->OpenHud();
  currentStageNum = stageNum;
  currentChapter = ChapterOf(stageNum, LevelsPerUnit());
  ChangeStageStatus(StageStatus::Playing);
  CloneAndRecolourCurrentStage();
  UserDataManager* data = UserDataManager::Instance();
  currentStageFirstClear = !data || data->GetMainLevelStars(stageNum) <= 0;
}

void StageManager::GameStartNextStage() {
  if (!CheckStage(static_cast<long long>(currentStageNum) + 1, "GameStartNextStage")) return;
  retryPending_ = false;
  DropRetryStill();
  currentStageStar = 0;
  currentStageNum += 1;
  currentChapter = ChapterOf(currentStageNum, LevelsPerUnit());
  UserDataManager* data = UserDataManager::Instance();
  currentStageFirstClear = !data || data->GetMainLevelStars(currentStageNum) <= 0;
  if (AnalyticsSdk* analytics = Analytics(scene())) {
    analytics->LevelStarted(std::to_string(currentStageNum));
  }
  if (StageScreens* screens = StageScreens::Of(scene())) screens->OpenHud();
  if (data) data->RefreseGetTrySkin();
  ChangeStageStatus(StageStatus::Playing);
  CloneAndRecolourCurrentStage();
}

void StageManager::GameRetry() {
  if (currentStageNum == 0) {
    kx::log::Error("StageManager.GameRetry: no stage has been played yet; nothing to retry");
    return;
  }
  if (!CheckStage(currentStageNum, "GameRetry")) return;
  currentStageStar = 0;
  ChangeStageStatus(StageStatus::Playing);
  KeepStillOfCurrentStage();
  scene().Destroy(currentStage.get());
  currentStage.reset();
  if (AnalyticsSdk* analytics = Analytics(scene())) {
    analytics->LevelStarted(std::to_string(currentStageNum));
  }
  Message stars("RefreshHudStars");
  stars.AddArg("star", currentStageStar);
  MsgManager::Send(stars);
  StopAllCoroutines();
  retryPending_ = true;
  if (CameraController* camera = CameraController::Instance()) {
    camera->PlayCameraBrightness(0.8f, 0.2f, [self = kx::Handle<StageManager>(this)] {
      if (self && self->retryPending_) self->Instant();
    });
  }
}

void StageManager::KeepStillOfCurrentStage() {
  DropRetryStill();
  kx::GameObject* live = currentStage.get();
  if (!live) return;
  // Copied under an inactive holder and its ball and wall switched off there: active, they
  // would meet the live stage's as duplicates and destroy their objects.
  kx::GameObject& holder = scene().CreateObject("RetryStill", live->transform().parent());
  holder.SetActive(false);
  kx::GameObject* still = kx::Instantiate(scene(), *live, &holder.transform());
  for (auto* ball : still->GetComponentsInChildren<MainBallController>(true)) {
    ball->SetEnabled(false);
  }
  for (auto* wall : still->GetComponentsInChildren<MainWallController>(true)) {
    wall->SetEnabled(false);
  }
  holder.SetActive(true);
  MakeStill(*still);
  retryStill_ = &holder;
}

void StageManager::DropRetryStill() {
  if (kx::GameObject* still = retryStill_.get()) scene().Destroy(*still);
  retryStill_.reset();
}

void StageManager::Instant() {
  retryPending_ = false;
  DropRetryStill();
  CloneAndRecolourCurrentStage();
  // Paused while the screen was dark: the new stage starts frozen (its elements freeze
  // themselves when made in a pause; the ball is told).
  if (currentStageStatus == StageStatus::Pause) {
    if (MainBallController* ball = MainBallController::Instance()) ball->FreezeBall();
  }
}

void StageManager::GamePause() {
  // No ball while a retry's darkening runs: pausing then must not fail.
  if (MainBallController* ball = MainBallController::Instance()) ball->FreezeBall();
  ChangeStageStatus(StageStatus::Pause);
  OnStagePause.Raise();
}

void StageManager::GameResume() {
  if (MainBallController* ball = MainBallController::Instance()) ball->ResumeFreezeBall();
  ChangeStageStatus(StageStatus::Playing);
  OnStageResume.Raise();
}

void StageManager::GameDefeat() {
  MsgManager::Send("LevelDefeat");
  if (AnalyticsSdk* analytics = Analytics(scene())) {
    analytics->LevelFailed(std::to_string(currentStageNum));
  }
  ChangeStageStatus(StageStatus::Defeat);
}

void StageManager::GameVictory() {
  MsgManager::Send("LevelVictory");
  ChangeStageStatus(StageStatus::Victory);
  AnalyticsSdk* analytics = Analytics(scene());
  if (analytics) {
    analytics->LevelFinished(std::to_string(currentStageNum));
    analytics->CountedEvent("get_star", {{"level_num", std::to_string(currentStageNum)}},
                            currentStageStar);
  }
  UserDataManager* data = UserDataManager::Instance();
  if (!data) return;
  data->SetMainLevelData(currentStageNum, currentStageStar);
  if (analytics) analytics->UserLevel(data->GetMainLevelTotalStars());
  data->SaveUserData();
}

void StageManager::GameExit() {
  retryPending_ = false;
  DropRetryStill();
  if (StageScreens* screens = StageScreens::Of(scene())) screens->CloseHud();
  scene().Destroy(currentStage.get());
  currentStage.reset();
  stageRadius_ = 0;
  FrameCamera();
  ChangeStageStatus(StageStatus::MainPanel);
}

void StageManager::ChangeStageStatus(StageStatus status) {
  currentStageStatus = status;
  OnStageStatusChanged.Raise();
}

void StageManager::AddStar() {
  currentStageStar += 1;
  static constexpr AudioType kStarSounds[] = {AudioType::Star_1, AudioType::Star_2,
                                              AudioType::Star_3};
  if (currentStageStar >= 1 && currentStageStar <= 3) {
    if (AudioManager* audio = AudioManager::Instance()) {
      audio->PlayAudio(kStarSounds[currentStageStar - 1], 1.0f);
    }
  }
  StartCoroutine(DelayRefreshHud());
}

kx::Coroutine StageManager::DelayRefreshHud() {
  co_await kx::WaitForSeconds(1.4f);
  MsgManager::Send("RefreshHudStars_Animation");
}

// --- Skin trial candidates ---------------------------------------------------------------

void StageManager::RefreshTrySkinStatus() {
  TryBallSkin.clear();
  TryTrailingSkin.clear();
  TryButtonSkin.clear();
  UserDataManager* data = UserDataManager::Instance();
  if (!data) return;
  // A candidate may be offered, is not in a running trial and is not owned.
  auto collect = [](std::vector<int>& out, const std::vector<bool>& flags, auto running,
                    auto owned) {
    for (int id = 1; id <= static_cast<int>(flags.size()); ++id) {
      if (flags[id - 1] && !running(id) && !owned(id)) out.push_back(id);
    }
  };
  collect(
      TryBallSkin, ballSkinConfig.ballSkinTry, [&](int id) { return data->CanTryBallSkin(id); },
      [&](int id) { return data->IsGetBallSkin(id); });
  collect(
      TryTrailingSkin, trailingConfig.trailingSkinTry,
      [&](int id) { return data->CanTryTrailingSkin(id); },
      [&](int id) { return data->IsGetTrailing(id); });
  collect(
      TryButtonSkin, buttonSkinConfig.ballSkinTry,
      [&](int id) { return data->CanTryButtonSkin(id); },
      [&](int id) { return data->IsGetButtonSkin(id); });
}

std::optional<int> StageManager::SkinPrice(ETrySkinType type, int id) const {
  const std::vector<int>& prices = type == ETrySkinType::button ? buttonSkinConfig.buttonSkinPrices
                                   : type == ETrySkinType::trailing ? trailingConfig.trailingPrices
                                                                    : ballSkinConfig.ballSkinPrices;
  if (id < 1 || id > static_cast<int>(prices.size())) return std::nullopt;
  return prices[static_cast<std::size_t>(id - 1)];
}

bool StageManager::CanTrySkin() {
  return !TryBallSkin.empty() || !TryTrailingSkin.empty() || !TryButtonSkin.empty();
}

int StageManager::GetTryType(ETrySkinType& type) {
  kx::Random& random = scene().random();
  const int b = static_cast<int>(TryBallSkin.size());
  const int t = static_cast<int>(TryTrailingSkin.size());
  const int n = static_cast<int>(TryButtonSkin.size());
  const int a = random.Range(0, b + t + n);
  if (b > 0 && a < b) {
    type = ETrySkinType::ball;
    return TryBallSkin[random.Range(0, b)];
  }
  if (b + t > 0 && a < b + t) {
    type = ETrySkinType::trailing;
    return TryTrailingSkin[random.Range(b, b + t) - b];
  }
  if (b + t + n > 0 && a < b + t + n) {
    type = ETrySkinType::button;
    return TryButtonSkin[random.Range(b + t, b + t + n) - b - t];
  }
  type = ETrySkinType::ball;
  return 1;
}

void StageManager::VisitFields(kx::FieldVisitor& v) {
  v("mainConfig", mainConfig);
  v("trailingConfig", trailingConfig);
  v("ballSkinConfig", ballSkinConfig);
  v("buttonSkinConfig", buttonSkinConfig);
  v("currentStageStatus", currentStageStatus);
  v("currentStage", currentStage);
  v("currentStageNum", currentStageNum);
  v("currentStageStar", currentStageStar);
  v("currentChapter", currentChapter);
  v("currentStageFirstClear", currentStageFirstClear);
  v("TryBallSkin", TryBallSkin);
  v("TryButtonSkin", TryButtonSkin);
  v("TryTrailingSkin", TryTrailingSkin);
  v.Op("GameStart", this, &StageManager::GameStart);
  v.Op("GameStartNextStage", this, &StageManager::GameStartNextStage);
  v.Op("GameRetry", this, &StageManager::GameRetry);
  v.Op("GamePause", this, &StageManager::GamePause);
  v.Op("GameResume", this, &StageManager::GameResume);
  v.Op("GameDefeat", this, &StageManager::GameDefeat);
  v.Op("GameVictory", this, &StageManager::GameVictory);
  v.Op("GameExit", this, &StageManager::GameExit);
  v.Op("ChangeStageStatus", this, &StageManager::ChangeStageStatus);
  v.Op("AddStar", this, &StageManager::AddStar);
  v.Op("SetStage", this, &StageManager::SetStage);
  v.Op("IsChapterUnlocked", this, &StageManager::IsChapterUnlocked);
  v.Op("RefreshTrySkinStatus", this, &StageManager::RefreshTrySkinStatus);
  v.Op("CanTrySkin", this, &StageManager::CanTrySkin);
}
