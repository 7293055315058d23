#pragma once
// The kinds of skin that can be tried and bought (ball, trailing, goal button): what each
// reads and writes of the player's data, and where its pictures are. The shop's entries and
// the victory screen's trial offer both draw on this one table; prices are the stage
// manager's (`StageManager::SkinPrice`).

#include <array>
#include <ctime>
#include <string>

#include "game/core/user_data_manager.h"

struct SkinKind {
  const char* message;  // the kind's use-flag message
  int UserDataManager::*current;
  void (UserDataManager::*SetCurrent)(int);
  bool (UserDataManager::*IsGet)(int);
  ETrySkinType type;  // what `UserDataManager::BuySkin` buys
  bool (UserDataManager::*CanTry)(int);
  std::time_t (UserDataManager::*TryTime)(int);
  const char* sprites;  // the folder of its pictures, one per id ("_top", "_botton" for a button)

  /// The picture of skin `id` (a goal button's two halves append "_top" and "_botton").
  std::string Sprite(int id) const { return sprites + std::to_string(id); }
};

/// Every kind: ball, trailing, goal button.
extern const std::array<SkinKind, 3> kSkinKinds;
/// The kind of `type`.
const SkinKind& SkinKindOf(ETrySkinType type);
