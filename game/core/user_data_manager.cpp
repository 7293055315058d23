#include "game/core/user_data_manager.h"

#include <algorithm>
#include <climits>

#include "engine/storage/key_value_store.h"
#include "engine/time/wall_clock.h"
#include "game/core/content_limits.h"
#include "game/core/msg_manager.h"

namespace {

constexpr std::time_t kTrialSeconds = 24 * 60 * 60;

std::string Key(const char* base, int n) { return base + std::to_string(n); }

bool Owned(const std::vector<int>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) && list[index] == 1;
}

// Skin ids count from 1; checked before the subtraction, which would overflow at INT_MIN.
bool OwnedSkin(const std::vector<int>& list, int id) { return id >= 1 && Owned(list, id - 1); }

// Sums and balances saturate at the int limits instead of wrapping.
int Saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

bool Contains(const std::vector<int>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void SendCoins(int balance) {
  Message message("RefreshUserCoins");
  message.AddArg("coin", balance);
  MsgManager::Send(message);
}

}  // namespace

void UserDataManager::OnCreate() {
  // One scene for the whole run: nothing to keep alive across scene loads.
  store_ = scene().Get<kx::KeyValueStore>();
  if (!store_) kx::log::Error("UserDataManager: no key-value store; progress will not be kept");
  InitData();
}

std::time_t UserDataManager::Now() const {
  const kx::WallClock* clock = scene().Get<kx::WallClock>();
  return clock ? clock->Now() : std::time(nullptr);
}

bool UserDataManager::KeepsProgress() const { return store_ && !store_->path().empty(); }

int UserDataManager::StoredInt(const std::string& key) const {
  return store_ ? store_->GetInt(key) : 0;
}

int UserDataManager::StoredIntIn(const std::string& key, int low, int high) const {
  const int stored = StoredInt(key);
  if (stored >= low && stored <= high) return stored;
  // An edited or damaged save, or one of a build with more content: what this content allows.
  const int clamped = std::clamp(stored, low, high);
  kx::log::Warning("player data: stored \"" + key + "\" = " + std::to_string(stored) +
                   " is outside " + std::to_string(low) + " to " + std::to_string(high) +
                   "; using " + std::to_string(clamped));
  return clamped;
}

int UserDataManager::StoredId(const std::string& key, int last) const {
  const int stored = StoredInt(key);
  if (stored >= 0 && stored <= last) return stored;
  // The nearest end of the range would name a skin or theme that may not be owned; 0, the one
  // every player has, is what the content allows.
  kx::log::Warning("player data: stored \"" + key + "\" = " + std::to_string(stored) +
                   " is not one of 0 to " + std::to_string(last) + "; using 0");
  return 0;
}

std::string UserDataManager::StoredText(const std::string& key) const {
  return store_ ? store_->GetString(key) : std::string();
}

void UserDataManager::InitData() {
  const ContentLimitsSource* source = scene().Get<ContentLimitsSource>();
  const ContentLimits limits = source ? source->Limits() : ContentLimits{};
  maxLevel_ = std::max(0, limits.maxLevel);
  const int maxTrailing = limits.maxTrailing, maxBallSkin = limits.maxBallSkin,
            maxButtonSkin = limits.maxButtonSkin, themes = limits.themes;

  levelPlayStartTime = 0;
  // A balance never goes below 0, whatever an older build or an edited file left.
  userCoins = StoredIntIn(UserDataKey::USER_COIN, 0, INT_MAX);
  mainMaxLevel = StoredIntIn(UserDataKey::MAIN_MAX_LEVEL, 0, maxLevel_);
  mainLevelData.clear();
  mainLevelStars.clear();
  getTrailingData.clear();
  getBallSkinData.clear();
  getButtonSkinData.clear();
  getThemeData.clear();
  currentTrailing = StoredId(UserDataKey::CURRENT_TRAILING, maxTrailing);
  currentBallSkin = StoredId(UserDataKey::CURRENT_BALL_SKIN, maxBallSkin);
  currentButtonSkin = StoredId(UserDataKey::CURRENT_BUTTON_SKIN, maxButtonSkin);
  isNotFirstPlay = StoredInt(UserDataKey::IS_NOT_FIRST_PLAY) == 1;
  isNotFirstVictory = StoredInt(UserDataKey::IS_NOT_FIRST_VICTORY) == 1;
  isNotFirstPlay_2 = StoredInt(UserDataKey::IS_NOT_FIRST_PLAY_2) == 1;
  // The stored values of keys base<first> .. base<last>.
  auto load = [&](std::vector<int>& list, const char* base, int first, int last) {
    for (int n = first; n <= last; ++n) list.push_back(StoredInt(Key(base, n)));
  };
  load(mainLevelData, UserDataKey::MAIN_LEVEL_DATA, 1, mainMaxLevel);
  for (int n = 1; n <= mainMaxLevel; ++n) {
    mainLevelStars.push_back(StoredIntIn(Key(UserDataKey::MAIN_LEVEL_STARS, n), 0, kMaxStars));
  }
  load(getTrailingData, UserDataKey::GET_TRAILING_DATA, 1, maxTrailing);
  load(getBallSkinData, UserDataKey::GET_BALL_SKIN_DATA, 1, maxBallSkin);
  load(getButtonSkinData, UserDataKey::GET_BUTTON_SKIN_DATA, 1, maxButtonSkin);
  load(getThemeData, UserDataKey::GET_THEME_DATA, 0, themes - 1);
  if (themes == 0) getThemeData.push_back(0);  // theme 0 exists even without a catalogue
  SetGetThemeData(0);
  themeId = StoredId(UserDataKey::CURRENT_THEMEID, std::max(0, themes - 1));
  RebuildTrialsAndCheckCurrent();
}

// --- Progress --------------------------------------------------------------------------

bool UserDataManager::ValidLevel(int level, const char* op) const {
  if (level >= 1 && level <= maxLevel_) return true;
  kx::log::Error(std::string("UserDataManager.") + op + ": stage " + std::to_string(level) +
                 " is not one of 1 to " + std::to_string(maxLevel_) + "; nothing changed");
  return false;
}

void UserDataManager::SetMainLevelData(int level, int stars) {
  if (!ValidLevel(level, "SetMainLevelData") || !ValidStars(stars, "SetMainLevelData")) return;
  SetMaxLevel(level);
  SetMainLevelStars(level, stars);
  if (mainMaxLevel < level) return;  // the store refused the new highest stage
  if (mainLevelData[level - 1] != 1 && Write(Key(UserDataKey::MAIN_LEVEL_DATA, level), 1)) {
    mainLevelData[level - 1] = 1;
  }
}

void UserDataManager::SetMaxLevel(int level) {
  if (mainMaxLevel >= level) return;
  if (!ValidLevel(level, "SetMaxLevel")) return;
  if (!Write(UserDataKey::MAIN_MAX_LEVEL, level)) return;
  mainMaxLevel = level;
  mainLevelData.resize(static_cast<std::size_t>(mainMaxLevel), 0);
  mainLevelStars.resize(static_cast<std::size_t>(mainMaxLevel), 0);
}

bool UserDataManager::ValidStars(int stars, const char* op) const {
  if (stars >= 0 && stars <= kMaxStars) return true;
  kx::log::Error(std::string("UserDataManager.") + op + ": " + std::to_string(stars) +
                 " stars is not one of 0 to " + std::to_string(kMaxStars) + "; nothing changed");
  return false;
}

void UserDataManager::SetMainLevelStars(int level, int stars) {
  if (level < 1 || level > static_cast<int>(mainLevelStars.size())) return;
  if (!ValidStars(stars, "SetMainLevelStars")) return;
  if (stars <= mainLevelStars[level - 1]) return;
  if (!Write(Key(UserDataKey::MAIN_LEVEL_STARS, level), stars)) return;
  mainLevelStars[level - 1] = stars;
}

int UserDataManager::GetMainLevelStars(int level) {
  if (level < 1 || level > mainMaxLevel || level > static_cast<int>(mainLevelStars.size())) {
    return 0;
  }
  return mainLevelStars[level - 1];
}

int UserDataManager::GetMainLevelTotalStars() { return GetMainLevelTotalStars(1, mainMaxLevel); }

int UserDataManager::GetMainLevelTotalStars(int start, int end) {
  // Only stages 1 to mainMaxLevel have stars: a range reaching past them (up to INT_MAX) ends
  // there instead of counting up to an overflow.
  const int last = std::min(end, mainMaxLevel);
  long long total = 0;
  for (int l = std::max(start, 1); l <= last; ++l) total += GetMainLevelStars(l);
  return Saturate(total);
}

int UserDataManager::GetChapterMaxLevel(int chapter) {
  const ContentLimitsSource* source = scene().Get<ContentLimitsSource>();
  const int perUnit = source ? source->LevelsPerUnit() : 10;
  // In 64 bits: a chapter number near the int limits must not wrap the stage numbers.
  const long long first = (static_cast<long long>(chapter) - 1) * perUnit;
  const long long end = static_cast<long long>(chapter) * perUnit;
  const long long length = static_cast<long long>(mainLevelData.size());
  auto won = [&](long long s) { return s >= 1 && s <= length && mainLevelData[s - 1] == 1; };
  if (length < first + 1 || !won(first + 1)) return Saturate(first);
  if (length < end) return Saturate(length);
  for (long long s = first + 1; s <= end - 1; ++s) {
    if (won(s) && !won(s + 1)) return Saturate(s);
  }
  return Saturate(end);
}

// --- Ownership and use -----------------------------------------------------------------

void UserDataManager::SetOwnedSkin(std::vector<int>& owned, const char* key, int id) {
  if (id < 1 || id > static_cast<int>(owned.size())) return;
  if (!Write(Key(key, id), 1)) return;
  owned[id - 1] = 1;
  SkinOwned();
}

void UserDataManager::SkinOwned() {
  RefreseGetTrySkin();
  // An owned skin offered for a trial would cost the player a video for nothing.
  onSkinsChanged.Raise();
}

UserDataManager::SkinSlots UserDataManager::Slots(ETrySkinType type) {
  switch (type) {
    case ETrySkinType::ball:
      return {&getBallSkinData, UserDataKey::GET_BALL_SKIN_DATA, UserDataKey::TRY_BALL_SKIN_DATA,
              &currentBallSkin, UserDataKey::CURRENT_BALL_SKIN};
    case ETrySkinType::trailing:
      return {&getTrailingData, UserDataKey::GET_TRAILING_DATA, UserDataKey::TRY_TRAILING_SKIN_DATA,
              &currentTrailing, UserDataKey::CURRENT_TRAILING};
    case ETrySkinType::button:
      return {&getButtonSkinData, UserDataKey::GET_BUTTON_SKIN_DATA,
              UserDataKey::TRY_BUTTON_SKIN_DATA, &currentButtonSkin,
              UserDataKey::CURRENT_BUTTON_SKIN};
  }
  return {};
}

bool UserDataManager::BuySkin(ETrySkinType type, int id, int price) {
  const SkinSlots slots = Slots(type);
  if (!slots.owned || id < 1 || id > static_cast<int>(slots.owned->size()) || price < 0) {
    kx::log::Error("UserDataManager.BuySkin: no skin " + std::to_string(id) + " of kind " +
                   std::to_string(static_cast<int>(type)) + " at " + std::to_string(price) +
                   " coins; nothing paid");
    return false;
  }
  if (userCoins < price || Owned(*slots.owned, id - 1)) return false;
  const int balance = userCoins - price;
  if (!WriteAll({{UserDataKey::USER_COIN, balance},
                 {Key(slots.ownedKey, id), 1},
                 {slots.currentKey, id}})) {
    return false;
  }
  userCoins = balance;
  (*slots.owned)[static_cast<std::size_t>(id - 1)] = 1;
  *slots.current = id;
  SendCoins(userCoins);
  SkinOwned();
  return true;
}

bool UserDataManager::BuyTheme(int id, int price) {
  if (id < 0 || id >= static_cast<int>(getThemeData.size()) || price < 0) {
    kx::log::Error("UserDataManager.BuyTheme: no theme " + std::to_string(id) + " at " +
                   std::to_string(price) + " coins; nothing paid");
    return false;
  }
  if (userCoins < price || Owned(getThemeData, id)) return false;
  const int balance = userCoins - price;
  if (!WriteAll({{UserDataKey::USER_COIN, balance},
                 {Key(UserDataKey::GET_THEME_DATA, id), 1},
                 {UserDataKey::CURRENT_THEMEID, id}})) {
    return false;
  }
  userCoins = balance;
  getThemeData[static_cast<std::size_t>(id)] = 1;
  themeId = id;
  SendCoins(userCoins);
  return true;
}

void UserDataManager::SetGetTrailingData(int id) {
  SetOwnedSkin(getTrailingData, UserDataKey::GET_TRAILING_DATA, id);
}
void UserDataManager::SetGetBallSkinData(int id) {
  SetOwnedSkin(getBallSkinData, UserDataKey::GET_BALL_SKIN_DATA, id);
}
void UserDataManager::SetGetButtonData(int id) {
  SetOwnedSkin(getButtonSkinData, UserDataKey::GET_BUTTON_SKIN_DATA, id);
}

void UserDataManager::SetGetThemeData(int id) {
  if (id < 0 || id >= static_cast<int>(getThemeData.size())) return;
  if (Write(Key(UserDataKey::GET_THEME_DATA, id), 1)) getThemeData[id] = 1;
}

bool UserDataManager::IsGetTrailing(int id) { return OwnedSkin(getTrailingData, id); }
bool UserDataManager::IsGetBallSkin(int id) { return OwnedSkin(getBallSkinData, id); }
bool UserDataManager::IsGetButtonSkin(int id) { return OwnedSkin(getButtonSkinData, id); }
bool UserDataManager::IsGetTheme(int id) { return Owned(getThemeData, id); }

void UserDataManager::SetCurrentTrailing(int id) {
  if (Write(UserDataKey::CURRENT_TRAILING, id)) currentTrailing = id;
}

void UserDataManager::SetCurrentBallSkin(int id) {
  if (Write(UserDataKey::CURRENT_BALL_SKIN, id)) currentBallSkin = id;
}

void UserDataManager::SetCurrentButtonSkin(int id) {
  if (Write(UserDataKey::CURRENT_BUTTON_SKIN, id)) currentButtonSkin = id;
}

void UserDataManager::SetCurrentTheme(int id) {
  if (Write(UserDataKey::CURRENT_THEMEID, id)) themeId = id;
}

// --- Trials ----------------------------------------------------------------------------

std::time_t UserDataManager::TrialStart(const char* tryKey, int id) const {
  const auto start = kx::WallClock::Parse(StoredText(Key(tryKey, id)));
  if (start && *start > Now() - kTrialSeconds) return *start;
  return 0;
}

bool UserDataManager::TrialRunning(const char* tryKey, const std::vector<int>& owned,
                                   int id) const {
  return !Owned(owned, id - 1) && TrialStart(tryKey, id) != 0;
}

bool UserDataManager::CanTryTrailingSkin(int id) { return Contains(tryTrailingData, id); }
bool UserDataManager::CanTryBallSkin(int id) { return Contains(tryBallSkinData, id); }
bool UserDataManager::CanTryButtonSkin(int id) { return Contains(tryButtonSkinData, id); }

std::time_t UserDataManager::GetTryBallSkinTime(int id) {
  return TrialStart(UserDataKey::TRY_BALL_SKIN_DATA, id);
}
std::time_t UserDataManager::GetTryTrailingSkinTime(int id) {
  return TrialStart(UserDataKey::TRY_TRAILING_SKIN_DATA, id);
}
std::time_t UserDataManager::GetTryButtonSkinTime(int id) {
  return TrialStart(UserDataKey::TRY_BUTTON_SKIN_DATA, id);
}

void UserDataManager::SetGetTrySkin(ETrySkinType type, int id) {
  if (const char* key = Slots(type).tryKey) {
    SetUserData(Key(key, id), kx::WallClock::Format(Now()));
  }
  TrialStarted();
}

bool UserDataManager::StartTrySkin(ETrySkinType type, int id) {
  const SkinSlots slots = Slots(type);
  if (!slots.tryKey) return false;
  if (!WriteAll({{Key(slots.tryKey, id), kx::WallClock::Format(Now())}, {slots.currentKey, id}})) {
    return false;
  }
  *slots.current = id;
  TrialStarted();
  return true;
}

void UserDataManager::TrialStarted() {
  RefreseGetTrySkin();
  onSkinsChanged.Raise();
}

void UserDataManager::RefreseGetTrySkin() { RebuildTrialsAndCheckCurrent(); }

void UserDataManager::RebuildTrialsAndCheckCurrent() {
  auto rebuild = [&](std::vector<int>& trials, const char* key, const std::vector<int>& owned) {
    trials.clear();
    for (int id = 1; id <= static_cast<int>(owned.size()); ++id) {
      if (TrialRunning(key, owned, id)) trials.push_back(id);
    }
  };
  rebuild(tryTrailingData, UserDataKey::TRY_TRAILING_SKIN_DATA, getTrailingData);
  rebuild(tryBallSkinData, UserDataKey::TRY_BALL_SKIN_DATA, getBallSkinData);
  rebuild(tryButtonSkinData, UserDataKey::TRY_BUTTON_SKIN_DATA, getButtonSkinData);

  if (currentBallSkin != 0 && !IsGetBallSkin(currentBallSkin) && !CanTryBallSkin(currentBallSkin)) {
    SetCurrentBallSkin(0);
  }
  if (currentTrailing != 0 && !IsGetTrailing(currentTrailing) &&
      !CanTryTrailingSkin(currentTrailing)) {
    SetCurrentTrailing(0);
  }
  if (currentButtonSkin != 0 && !IsGetButtonSkin(currentButtonSkin) &&
      !CanTryButtonSkin(currentButtonSkin)) {
    SetCurrentButtonSkin(0);
  }
}

// --- Coins -----------------------------------------------------------------------------

int UserDataManager::AddCoins(int amount) {
  const long long wanted = static_cast<long long>(userCoins) + amount;
  if (amount < 0 && wanted < 0) {
    kx::log::Error("UserDataManager.AddCoins: " + std::to_string(amount) +
                   " coins would take the balance of " + std::to_string(userCoins) +
                   " below 0; nothing changed");
    return userCoins;
  }
  const int balance = Saturate(wanted);
  if (!Write(UserDataKey::USER_COIN, balance)) return userCoins;
  userCoins = balance;
  SendCoins(userCoins);
  return userCoins;
}

bool UserDataManager::CostCoins(int amount) {
  if (amount < 0) {
    kx::log::Error("UserDataManager.CostCoins: a price of " + std::to_string(amount) +
                   " coins is negative; nothing paid");
    return false;
  }
  if (userCoins < amount) return false;
  if (!Write(UserDataKey::USER_COIN, userCoins - amount)) return false;
  userCoins -= amount;
  SendCoins(userCoins);
  return true;
}

// --- Language --------------------------------------------------------------------------

void UserDataManager::SetLanguage(int code) { SetUserData(UserDataKey::USER_LANGUAGE_KEY, code); }

bool UserDataManager::GetLanguage(int& code) {
  if (!store_ || !store_->HasKey(UserDataKey::USER_LANGUAGE_KEY)) {
    code = 0;
    return false;
  }
  code = store_->GetInt(UserDataKey::USER_LANGUAGE_KEY);
  return true;
}

// --- Store -----------------------------------------------------------------------------

// Without a store (logged at creation) the run goes on in memory alone.
bool UserDataManager::Write(const std::string& key, int value) {
  return !store_ || store_->SetInt(key, value);
}
bool UserDataManager::Write(const std::string& key, float value) {
  return !store_ || store_->SetFloat(key, value);
}
bool UserDataManager::Write(const std::string& key, const std::string& value) {
  return !store_ || store_->SetString(key, value);
}

bool UserDataManager::WriteAll(const std::vector<std::pair<std::string, kx::StoreValue>>& values) {
  return !store_ || store_->SetMany(values);
}

void UserDataManager::SetUserData(const std::string& key, int value) { Write(key, value); }
void UserDataManager::SetUserData(const std::string& key, float value) { Write(key, value); }
void UserDataManager::SetUserData(const std::string& key, const std::string& value) {
  Write(key, value);
}

void UserDataManager::OnTick() {
  // Acknowledged writes leave the -wal file for the main file within a second or so.
  if (store_) store_->CheckpointIfDue();
}
void UserDataManager::SaveUserData() {
  if (store_) store_->Save();
}

void UserDataManager::VisitFields(kx::FieldVisitor& v) {
  v("isNotFirstPlay", isNotFirstPlay);
  v("isNotFirstVictory", isNotFirstVictory);
  v("isNotFirstPlay_2", isNotFirstPlay_2);
  v("mainLevelData", mainLevelData);
  v("mainLevelStars", mainLevelStars);
  v("mainMaxLevel", mainMaxLevel);
  v("getTrailingData", getTrailingData);
  v("getBallSkinData", getBallSkinData);
  v("getButtonSkinData", getButtonSkinData);
  v("getThemeData", getThemeData);
  v("tryTrailingData", tryTrailingData);
  v("tryBallSkinData", tryBallSkinData);
  v("tryButtonSkinData", tryButtonSkinData);
  v("currentTrailing", currentTrailing);
  v("currentBallSkin", currentBallSkin);
  v("currentButtonSkin", currentButtonSkin);
  v("userCoins", userCoins);
  v("levelPlayStartTime", levelPlayStartTime);
  v("rewardVedioScene", rewardVedioScene);
  v("themeId", themeId);
  v.Op("SetMainLevelData", this, &UserDataManager::SetMainLevelData);
  v.Op("SetMainLevelStars", this, &UserDataManager::SetMainLevelStars);
  v.Op("SetMaxLevel", this, &UserDataManager::SetMaxLevel);
  v.Op("GetMainLevelStars", this, &UserDataManager::GetMainLevelStars);
  v.Op("GetMainLevelTotalStars", this,
       static_cast<int (UserDataManager::*)()>(&UserDataManager::GetMainLevelTotalStars));
  v.Op("GetMainLevelTotalStars", this,
       static_cast<int (UserDataManager::*)(int, int)>(&UserDataManager::GetMainLevelTotalStars));
  v.Op("GetChapterMaxLevel", this, &UserDataManager::GetChapterMaxLevel);
  v.Op("SetGetTrailingData", this, &UserDataManager::SetGetTrailingData);
  v.Op("SetGetBallSkinData", this, &UserDataManager::SetGetBallSkinData);
  v.Op("SetGetButtonData", this, &UserDataManager::SetGetButtonData);
  v.Op("SetGetThemeData", this, &UserDataManager::SetGetThemeData);
  v.Op("IsGetTrailing", this, &UserDataManager::IsGetTrailing);
  v.Op("IsGetBallSkin", this, &UserDataManager::IsGetBallSkin);
  v.Op("IsGetButtonSkin", this, &UserDataManager::IsGetButtonSkin);
  v.Op("IsGetTheme", this, &UserDataManager::IsGetTheme);
  v.Op("SetCurrentTrailing", this, &UserDataManager::SetCurrentTrailing);
  v.Op("SetCurrentBallSkin", this, &UserDataManager::SetCurrentBallSkin);
  v.Op("SetCurrentButtonSkin", this, &UserDataManager::SetCurrentButtonSkin);
  v.Op("SetCurrentTheme", this, &UserDataManager::SetCurrentTheme);
  v.Op("CanTryTrailingSkin", this, &UserDataManager::CanTryTrailingSkin);
  v.Op("CanTryBallSkin", this, &UserDataManager::CanTryBallSkin);
  v.Op("CanTryButtonSkin", this, &UserDataManager::CanTryButtonSkin);
  v.Op("SetGetTrySkin", this, &UserDataManager::SetGetTrySkin);
  v.Op("RefreseGetTrySkin", this, &UserDataManager::RefreseGetTrySkin);
  v.Op("BuySkin", this, &UserDataManager::BuySkin);
  v.Op("BuyTheme", this, &UserDataManager::BuyTheme);
  v.Op("StartTrySkin", this, &UserDataManager::StartTrySkin);
  v.Op("AddCoins", this, &UserDataManager::AddCoins);
  v.Op("CostCoins", this, &UserDataManager::CostCoins);
  v.Op("SetLanguage", this, &UserDataManager::SetLanguage);
  // The generic writers are overloaded by value kind; the driver picks one by the JSON type.
  using SetInt = void (UserDataManager::*)(const std::string&, int);
  using SetFloat = void (UserDataManager::*)(const std::string&, float);
  using SetText = void (UserDataManager::*)(const std::string&, const std::string&);
  v.Op("SetUserData", this, static_cast<SetInt>(&UserDataManager::SetUserData));
  v.Op("SetUserData", this, static_cast<SetFloat>(&UserDataManager::SetUserData));
  v.Op("SetUserData", this, static_cast<SetText>(&UserDataManager::SetUserData));
  v.Op("SaveUserData", this, &UserDataManager::SaveUserData);
}
