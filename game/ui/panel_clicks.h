#pragma once
// The two steps most button handlers begin with: the click lock, then the click sound.

#include "game/core/audio_manager.h"
#include "game/ui/ui_manager.h"

/// Takes the 0.4 s click lock; true when it was already held (or there is no panel manager)
/// and the handler must drop its action.
inline bool ClickLocked() {
  UIManager* ui = UIManager::Instance();
  return !ui || ui->LockUI(0.4f);
}

inline void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::ButtonClick, 1);
}
