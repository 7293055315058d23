#pragma once
// The life of a stage: its templates, the live instance, the status every stage component
// consults, the stars of the current attempt, the stage events, and recording a won stage.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/signal.h"
#include "game/core/mono_singleton.h"
#include "game/core/user_data_manager.h"
#include "game/rewards/skin_configs.h"
#include "game/stage/main_config.h"
#include "game/stage/stage_look.h"

namespace kx {
class Camera;
class Template;
}  // namespace kx

enum class StageStatus {
  MainPanel = 0,
  PreStart = 1,
  Playing = 2,
  Victory = 3,
  Defeat = 4,
  Pause = 5
};

class StageManager : public MonoSingleton<StageManager> {
 public:
  void OnFirstTick() override;
  void OnTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  void InitStage();
  void LoadLevel(int level);
  std::shared_ptr<const kx::Template> GetLevel(int level);
  std::vector<std::shared_ptr<const kx::Template>> GetLevels(int start, int end);
  void GameStart(int stageNum);
  void GameStartNextStage();
  void GameRetry();
  void Instant();
  void GamePause();
  void GameResume();
  void GameDefeat();
  void GameVictory();
  void GameExit();
  void ChangeStageStatus(StageStatus status);
  void AddStar();
  void SetStage(int stage) {
    if (CheckStage(stage, "SetStage")) currentStageNum = stage;
  }
  kx::Coroutine DelayRefreshHud();

  void RefreshTrySkinStatus();
  bool CanTrySkin();
  int GetTryType(ETrySkinType& type);
  /// The price of skin `id` (from 1) of `type`; none when the catalogue lists no price for it.
  std::optional<int> SkinPrice(ETrySkinType type, int id) const;

  /// "Prefab_Level/Level_01_10/Level_05" for stage 5.
  static std::string StagePath(int stageNum, int levelsPerUnit);
  /// The chapter of stage n: the ceiling of n / levelsPerUnit.
  static int ChapterOf(int stageNum, int levelsPerUnit);
  /// The total stars that open `chapter` (from 1): `MainConfig.unlockStars` entry chapter − 1,
  /// or −1 when the table has none for it.
  int ChapterUnlockStars(int chapter) const;
  /// Whether the player's total stars (stages 1 to the highest won) open `chapter`, from 1. A
  /// chapter the table has no threshold for stays locked, with an error in the log.
  bool IsChapterUnlocked(int chapter) const;
  /// True for a stage of the content (1 to `mainConfig.maxLevel`); otherwise logs an error
  /// naming the operation `op` and the stages there are.
  bool CheckStage(long long stageNum, const char* op) const;

  MainConfig mainConfig;
  TrailingConfig trailingConfig;
  BallSkinConfig ballSkinConfig;
  ButtonSkinConfig buttonSkinConfig;
  kx::Signal<> OnStageStatusChanged;
  kx::Signal<> OnStagePause;
  kx::Signal<> OnStageResume;
  kx::Signal<> OnStagePreStart;
  StageStatus currentStageStatus = StageStatus::MainPanel;
  std::map<int, std::shared_ptr<const kx::Template>> stagePool;
  kx::Handle<kx::GameObject> currentStage;
  int currentStageNum = 0;
  int currentStageStar = 0;
  int currentChapter = 0;
  bool currentStageFirstClear = false;
  std::vector<int> TryBallSkin;
  std::vector<int> TryButtonSkin;
  std::vector<int> TryTrailingSkin;

 private:
  int LevelsPerUnit() const;
  /// A new instance of the current stage, recoloured for the stored theme and its chapter.
  void CloneAndRecolourCurrentStage();
  /// A still of the live stage in its place, kept while a retry darkens the screen.
  void KeepStillOfCurrentStage();
  void DropRetryStill();
  /// Frames the stage camera on the current stage, or gives it back its authored size.
  void FrameCamera();

  /// A retry's darkening will make the stage again at its darkest point; leaving the stage or
  /// starting another one cancels that.
  bool retryPending_ = false;
  /// The stage's last picture, on screen from a retry until its darkest point.
  kx::Handle<kx::GameObject> retryStill_;
  StageLookConfig look_;  // loaded with the first stage
  bool lookLoaded_ = false;
  float stageRadius_ = 0;  // the current stage frame's; 0 while no stage is played
  kx::Handle<kx::Camera> camera_;
  float authoredCameraSize_ = 0;
};
