#include "engine/audio/recording_audio_backend.h"

#include <cstdio>

namespace kx {
namespace {
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

std::string ToString(const AudioEvent& e) {
  using K = AudioEvent::Kind;
  switch (e.kind) {
    case K::PlayMusic:
      return "music play " + e.clip + (e.loop ? " loop" : " once") + " volume " + Number(e.volume);
    case K::PauseMusic:
      return "music pause";
    case K::ResumeMusic:
      return "music resume";
    case K::StopMusic:
      return "music stop";
    case K::MusicVolume:
      return "music volume " + Number(e.volume);
    case K::PlayEffect:
      return "effect " + e.clip + " volume " + Number(e.volume);
    case K::StopEffects:
      return "effects stop";
  }
  return "?";
}

void RecordingAudioBackend::Record(AudioEvent event) {
  events_.push_back(std::move(event));
  if (events_.size() > kKeptEvents) {
    events_.pop_front();
    ++dropped_;
  }
}

std::vector<std::string> RecordingAudioBackend::Lines() const {
  std::vector<std::string> out;
  out.reserve(events_.size());
  for (const AudioEvent& e : events_) out.push_back(ToString(e));
  return out;
}

void RecordingAudioBackend::PlayMusic(const AudioClip& clip, bool loop, float volume) {
  Record({AudioEvent::Kind::PlayMusic, clip.path(), volume, loop});
  musicStarted_ = true;
  musicPaused_ = false;
}

void RecordingAudioBackend::PauseMusic() {
  Record({AudioEvent::Kind::PauseMusic, {}, 0, false});
  musicPaused_ = true;
}

void RecordingAudioBackend::ResumeMusic() {
  Record({AudioEvent::Kind::ResumeMusic, {}, 0, false});
  musicPaused_ = false;
}

void RecordingAudioBackend::StopMusic() {
  Record({AudioEvent::Kind::StopMusic, {}, 0, false});
  musicStarted_ = false;
  musicPaused_ = false;
}

void RecordingAudioBackend::SetMusicVolume(float volume) {
  Record({AudioEvent::Kind::MusicVolume, {}, volume, false});
}

void RecordingAudioBackend::PlayEffect(const AudioClip& clip, float volume) {
  Record({AudioEvent::Kind::PlayEffect, clip.path(), volume, false});
}

void RecordingAudioBackend::StopEffects() { Record({AudioEvent::Kind::StopEffects, {}, 0, false}); }

std::shared_ptr<AudioClip> RecordingAudioBackend::MakeClip(std::string path,
                                                           std::filesystem::path file,
                                                           const AudioFileInfo& info) {
  return std::make_shared<AudioClip>(std::move(path), std::move(file), info);
}

std::unique_ptr<AudioBackend> MakeRecordingAudioBackend() {
  return std::make_unique<RecordingAudioBackend>();
}

}  // namespace kx
