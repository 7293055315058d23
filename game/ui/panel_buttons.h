#pragma once
// The two steps every panel button starts with: the click lock and the click sound.

#include "game/core/audio_manager.h"
#include "game/ui/ui_manager.h"

/// Takes the click lock for `seconds`; true when it is already held and the press is dropped.
inline bool ButtonLocked(float seconds = 0.4f) {
  UIManager* ui = UIManager::Instance();
  return !ui || ui->LockUI(seconds);
}

/// The click of a panel button, at full volume.
inline void PlayButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::ButtonClick, 1);
}
