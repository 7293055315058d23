#include "game/core/audio_manager.h"

#include "engine/base/log.h"

void AudioManager::OnCreate() {
  if (!bgmAudio) {
    bgmAudio = gameObject().GetComponent<kx::MusicPlayer>();
    if (!bgmAudio) bgmAudio = &gameObject().AddComponent<kx::MusicPlayer>();  // loops
  }
  if (!audioSource) {
    audioSource = gameObject().GetComponent<kx::EffectPlayer>();
    if (!audioSource) audioSource = &gameObject().AddComponent<kx::EffectPlayer>();
  }
}

void AudioManager::RandomPlayBGM() {
  if (!isBgmOn) return;
  if (bgmClips.empty() || !bgmAudio) {
    kx::log::Error("AudioManager: no music track or no music player to play it on");
    return;
  }
  const int index = scene().random().Range(0, static_cast<int>(bgmClips.size()));
  bgmAudio->Play(bgmClips[static_cast<std::size_t>(index)]);
}

void AudioManager::PauseBgm() {
  if (bgmAudio) bgmAudio->Pause();
}

void AudioManager::ResumeBgm() {
  if (bgmAudio) bgmAudio->Resume();
}

void AudioManager::PlayAudio(AudioType audioType, float volume) {
  if (!isAudioOn) return;
  const auto index = static_cast<std::size_t>(audioType);
  if (index >= audioClips.size() || !audioSource) {
    kx::log::Error("AudioManager: no effect clip for AudioType " +
                   std::to_string(static_cast<int>(audioType)));
    return;
  }
  audioSource->PlayOneShot(audioClips[index], volume);
}

void AudioManager::VisitFields(kx::FieldVisitor& v) {
  v("audioSource", audioSource);
  v("bgmAudio", bgmAudio);
  v("audioClips", audioClips);
  v("bgmClips", bgmClips);
  v("isBgmOn", isBgmOn);
  v("isAudioOn", isAudioOn);
  v.Op("RandomPlayBGM", this, &AudioManager::RandomPlayBGM);
  v.Op("PauseBgm", this, &AudioManager::PauseBgm);
  v.Op("ResumeBgm", this, &AudioManager::ResumeBgm);
  v.Op("PlayAudio", this, &AudioManager::PlayAudio);
}
