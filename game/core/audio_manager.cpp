#include "game/core/audio_manager.h"

void AudioManager::RandomPlayBGM() {}
void AudioManager::PauseBgm() {}
void AudioManager::ResumeBgm() {}
void AudioManager::PlayAudio(AudioType, float) {}

void AudioManager::VisitFields(kx::FieldVisitor& v) {
  v("isBgmOn", isBgmOn);
  v("isAudioOn", isAudioOn);
  v.Op("RandomPlayBGM", this, &AudioManager::RandomPlayBGM);
  v.Op("PauseBgm", this, &AudioManager::PauseBgm);
  v.Op("ResumeBgm", this, &AudioManager::ResumeBgm);
  v.Op("PlayAudio", this, &AudioManager::PlayAudio);
}
