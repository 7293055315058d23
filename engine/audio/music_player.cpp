#include "engine/audio/music_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_lookup.h"
#include "engine/base/log.h"
#include "engine/base/platform.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"

namespace kx {

namespace audio_detail {

AudioBackend* BackendOf(const Scene& scene) {
  AudioBackend* backend = scene.Get<AudioBackend>();
  static bool reported = false;
  if (!backend && !reported) {
    reported = true;
    log::Error("audio: the scene has no audio backend; sounds are not played");
  }
  return backend;
}

std::shared_ptr<const AudioClip> ClipOf(const Scene& scene, std::string_view path) {
  AudioBackend* backend = BackendOf(scene);
  const Resources* resources = scene.Get<Resources>();
  if (!backend) return nullptr;
  if (!resources) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      log::Error("audio: the scene has no resources; sounds cannot be loaded");
    }
    return nullptr;
  }
  return backend->Clip(path, *resources);
}

}  // namespace audio_detail

AudioBackend* MusicPlayer::Backend() const { return audio_detail::BackendOf(scene()); }

void MusicPlayer::Play() {
  auto loaded = audio_detail::ClipOf(scene(), clip);
  // The page's sounds come after its first frame: the first screen's music starts when
  // they are there.
  waiting_ = !loaded && platform::ContentArriving();
  if (!loaded) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  Backend()->PlayMusic(*loaded, loop, volume);
  state_ = MusicState::Playing;
  track_ = loaded->path();
  length_ = loaded->length();
  position_ = 0;
}

void MusicPlayer::Play(const std::string& clipPath) {
  clip = clipPath;
  Play();
}

void MusicPlayer::Pause() {
  if (state_ != MusicState::Playing) return;
  state_ = MusicState::Paused;
  if (AudioBackend* b = Backend()) b->PauseMusic();
}

void MusicPlayer::Resume() {
  if (state_ != MusicState::Paused) return;
  state_ = MusicState::Playing;
  if (AudioBackend* b = Backend()) b->ResumeMusic();
}

void MusicPlayer::Stop() {
  waiting_ = false;
  if (state_ == MusicState::Stopped) return;
  state_ = MusicState::Stopped;
  track_.clear();
  position_ = 0;
  if (AudioBackend* b = Backend()) b->StopMusic();
}

void MusicPlayer::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  if (state_ == MusicState::Stopped) return;
  if (AudioBackend* b = Backend()) b->SetMusicVolume(volume);
}

void MusicPlayer::OnTick() {
  if (waiting_ && !platform::ContentArriving()) Play();
  if (state_ != MusicState::Playing) return;
  position_ += time().deltaTime;
  if (length_ <= 0 || position_ < length_) return;
  if (loop) {
    position_ = std::fmod(position_, length_);
  } else {
    // The device has played it to its end by now; nothing to tell the backend.
    state_ = MusicState::Stopped;
    track_.clear();
    position_ = 0;
  }
}

void MusicPlayer::OnDestroy() { Stop(); }

void MusicPlayer::VisitFields(FieldVisitor& v) {
  v("clip", clip);
  v("loop", loop);
  v("volume", volume);
  v.Op("Play", this, static_cast<void (MusicPlayer::*)()>(&MusicPlayer::Play));
  v.Op("Pause", this, &MusicPlayer::Pause);
  v.Op("Resume", this, &MusicPlayer::Resume);
  v.Op("Stop", this, &MusicPlayer::Stop);
  v.Op("SetVolume", this, &MusicPlayer::SetVolume);
}

}  // namespace kx
