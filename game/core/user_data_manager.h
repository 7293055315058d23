#pragma once
// Everything the player accumulates: progress and stars, coins, owned and current skins and
// theme, skin trials, tutorial marks. Loaded once on creation; every change is written
// through to the key-value store at once.

#include <ctime>
#include <string>
#include <vector>

#include "game/core/mono_singleton.h"

namespace kx {
class KeyValueStore;
}

enum class ETrySkinType { ball = 0, trailing = 1, button = 2 };

/// The store's key names; list entries append the stage number or skin id in decimal.
struct UserDataKey {
  static constexpr const char* IS_NOT_FIRST_PLAY = "is_not_first_play";
  static constexpr const char* IS_NOT_FIRST_VICTORY = "is_not_first_victory";
  static constexpr const char* IS_NOT_FIRST_PLAY_2 = "is_not_first_play_2";
  static constexpr const char* MAIN_LEVEL_DATA = "main_level_data";
  static constexpr const char* MAIN_LEVEL_STARS = "main_level_stars";
  static constexpr const char* MAIN_MAX_LEVEL = "main_max_level";
  static constexpr const char* GET_TRAILING_DATA = "get_trailing_data";
  static constexpr const char* GET_BALL_SKIN_DATA = "get_ball_skin_data";
  static constexpr const char* GET_BUTTON_SKIN_DATA = "get_button_skin_data";
  static constexpr const char* GET_THEME_DATA = "get_theme_data";
  static constexpr const char* TRY_TRAILING_SKIN_DATA = "try_trailing_data";
  static constexpr const char* TRY_BALL_SKIN_DATA = "try_ball_skin_data";
  static constexpr const char* TRY_BUTTON_SKIN_DATA = "try_button_skin_data";
  static constexpr const char* CURRENT_TRAILING = "current_trailing";
  static constexpr const char* CURRENT_BALL_SKIN = "current_ball_skin";
  static constexpr const char* CURRENT_BUTTON_SKIN = "current_button_skin";
  static constexpr const char* USER_COIN = "user_coin";
  static constexpr const char* USER_LANGUAGE_KEY = "user_language_setkey";
  static constexpr const char* CURRENT_THEMEID = "current_theme";
};

class UserDataManager : public MonoSingleton<UserDataManager> {
 public:
  void OnCreate() override;
  void OnTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  // Progress
  void SetMainLevelData(int level, int stars);
  void SetMainLevelStars(int level, int stars);
  void SetMaxLevel(int level);
  int GetMainLevelStars(int level);
  int GetMainLevelTotalStars();
  int GetMainLevelTotalStars(int start, int end);
  int GetChapterMaxLevel(int chapter);

  // Ownership and use
  void SetGetTrailingData(int id);
  void SetGetBallSkinData(int id);
  void SetGetButtonData(int id);
  void SetGetThemeData(int id);
  bool IsGetTrailing(int id);
  bool IsGetBallSkin(int id);
  bool IsGetButtonSkin(int id);
  bool IsGetTheme(int id);
  void SetCurrentTrailing(int id);
  void SetCurrentBallSkin(int id);
  void SetCurrentButtonSkin(int id);
  void SetCurrentTheme(int id);

  // Trials
  bool CanTryTrailingSkin(int id);
  bool CanTryBallSkin(int id);
  bool CanTryButtonSkin(int id);
  std::time_t GetTryBallSkinTime(int id);
  std::time_t GetTryTrailingSkinTime(int id);
  std::time_t GetTryButtonSkinTime(int id);
  void SetGetTrySkin(ETrySkinType type, int id);
  void RefreseGetTrySkin();

  // Coins
  int AddCoins(int amount);
  bool CostCoins(int amount);

  // Language
  void SetLanguage(int code);
  bool GetLanguage(int& code);

  // Generic writers and flushing
  void SetUserData(const std::string& key, int value);
  void SetUserData(const std::string& key, float value);
  void SetUserData(const std::string& key, const std::string& value);
  void SaveUserData();

  bool isNotFirstPlay = false;
  bool isNotFirstVictory = false;
  bool isNotFirstPlay_2 = false;
  std::vector<int> mainLevelData;
  std::vector<int> mainLevelStars;
  int mainMaxLevel = 0;
  std::vector<int> getTrailingData;
  std::vector<int> getBallSkinData;
  std::vector<int> getButtonSkinData;
  std::vector<int> getThemeData;
  std::vector<int> tryTrailingData;
  std::vector<int> tryBallSkinData;
  std::vector<int> tryButtonSkinData;
  int currentTrailing = 0;
  int currentBallSkin = 0;
  int currentButtonSkin = 0;
  int userCoins = 0;
  int levelPlayStartTime = 0;
  int rewardVedioScene = 0;
  int themeId = 0;
  /// The store keeps what is written (false: a read-only or unusable save file this run).
  bool KeepsProgress() const;
  /// The player has been told this run that progress will not be kept.
  bool toldProgressNotKept = false;

 private:
  void InitData();
  /// Writes one value to the store; false (logged by the store) when it did not commit, and
  /// then the caller leaves its in-memory value as it was, so the two agree.
  bool Write(const std::string& key, int value);
  bool Write(const std::string& key, float value);
  bool Write(const std::string& key, const std::string& value);
  int StoredInt(const std::string& key) const;
  /// The stored int clamped to [low, high], with a warning line when it was outside.
  int StoredIntIn(const std::string& key, int low, int high) const;
  /// The stored skin or theme id when it is one of 0 to `last`; otherwise 0 (the default every
  /// player owns), with a warning line.
  int StoredId(const std::string& key, int last) const;
  /// False (with an error line naming `op`) for a stage or a star count the content lacks.
  bool ValidLevel(int level, const char* op) const;
  bool ValidStars(int stars, const char* op) const;
  std::string StoredText(const std::string& key) const;
  /// A trial of `id` is running: its start parses, the skin is not owned, and the start is
  /// later than now minus 24 hours.
  bool TrialRunning(const char* tryKey, const std::vector<int>& owned, int id) const;
  std::time_t TrialStart(const char* tryKey, int id) const;
  /// The trial's start, or today's local midnight when none is running.
  std::time_t TrialStartOrToday(const char* tryKey, int id) const;
  /// Marks skin `id` (from 1) of `owned` as owned, stores it and rebuilds the trials.
  void SetOwnedSkin(std::vector<int>& owned, const char* key, int id);
  void RebuildTrialsAndCheckCurrent();
  std::time_t Now() const;

  static constexpr int kMaxStars = 3;

  kx::KeyValueStore* store_ = nullptr;
  int maxLevel_ = 0;  // MainConfig.maxLevel: the last stage number there is
};
