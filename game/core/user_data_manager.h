#pragma once
// Everything the player accumulates: progress and stars, coins, owned and current skins and
// theme, skin trials, tutorial marks. Loaded once on creation; every change is written
// through to the key-value store at once.

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/signal.h"
#include "engine/storage/key_value_store.h"
#include "game/core/mono_singleton.h"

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

  // Changes that span keys. Each is one write of the store: it lands whole or not at all, so
  // a kill or a refused write never leaves coins paid for nothing, and nothing changes in
  // memory when the store refuses it.
  /// Pays `price` coins for skin `id` of `type`, marks it owned and puts it in use. False,
  /// with nothing changed, when the balance is short, the skin is owned already, the id or
  /// price is not valid, or the store refused the write.
  bool BuySkin(ETrySkinType type, int id, int price);
  /// The same for theme `id`: the coins, its ownership and the theme in use.
  bool BuyTheme(int id, int price);
  /// Starts a trial of skin `id` of `type` now and puts the skin in use; false when the store
  /// refused the write (nothing started).
  bool StartTrySkin(ETrySkinType type, int id);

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
  /// A skin became owned or a trial started: what is offered for a trial is drawn anew.
  kx::Signal<> onSkinsChanged;

 private:
  void InitData();
  /// Writes one value to the store; false (logged by the store) when it did not commit, and
  /// then the caller leaves its in-memory value as it was, so the two agree.
  bool Write(const std::string& key, int value);
  bool Write(const std::string& key, float value);
  bool Write(const std::string& key, const std::string& value);
  bool WriteAll(const std::vector<std::pair<std::string, kx::StoreValue>>& values);
  /// What one kind of skin keeps: its ownership list and keys, its trial key, its skin in use.
  struct SkinSlots {
    std::vector<int>* owned = nullptr;
    const char* ownedKey = nullptr;
    const char* tryKey = nullptr;
    int* current = nullptr;
    const char* currentKey = nullptr;
  };
  /// The slots of `type`; all none for a type outside the three.
  SkinSlots Slots(ETrySkinType type);
  /// After a trial started: the trial lists, then the offer candidates, are rebuilt.
  void TrialStarted();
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
  /// The start of the trial of `id` when one is running, else 0: a start long past, so a
  /// countdown from it reads as over (never a made-up start that would count to midnight).
  std::time_t TrialStart(const char* tryKey, int id) const;
  /// Marks skin `id` (from 1) of `owned` as owned, stores it and rebuilds the trials.
  void SetOwnedSkin(std::vector<int>& owned, const char* key, int id);
  /// A skin became owned: the trials are rebuilt, and it is no longer offered for a trial.
  void SkinOwned();
  void RebuildTrialsAndCheckCurrent();
  std::time_t Now() const;

  static constexpr int kMaxStars = 3;

  kx::KeyValueStore* store_ = nullptr;
  int maxLevel_ = 0;  // MainConfig.maxLevel: the last stage number there is
};
