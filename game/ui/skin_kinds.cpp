#include "game/ui/skin_kinds.h"

const std::array<SkinKind, 3> kSkinKinds{{
    {"RefreshBallSkinUseFlag", &UserDataManager::currentBallSkin,
     &UserDataManager::SetCurrentBallSkin, &UserDataManager::IsGetBallSkin, ETrySkinType::ball,
     &UserDataManager::CanTryBallSkin, &UserDataManager::GetTryBallSkinTime, "SkinSprite/Ball/"},
    {"RefreshTrailingUseFlag", &UserDataManager::currentTrailing,
     &UserDataManager::SetCurrentTrailing, &UserDataManager::IsGetTrailing, ETrySkinType::trailing,
     &UserDataManager::CanTryTrailingSkin, &UserDataManager::GetTryTrailingSkinTime,
     "SkinSprite/Trailing/"},
    {"RefreshButtonSkinUseFlag", &UserDataManager::currentButtonSkin,
     &UserDataManager::SetCurrentButtonSkin, &UserDataManager::IsGetButtonSkin,
     ETrySkinType::button, &UserDataManager::CanTryButtonSkin,
     &UserDataManager::GetTryButtonSkinTime, "SkinSprite/Button/"},
}};

const SkinKind& SkinKindOf(ETrySkinType type) {
  for (const SkinKind& kind : kSkinKinds) {
    if (kind.type == type) return kind;
  }
  return kSkinKinds[0];
}
