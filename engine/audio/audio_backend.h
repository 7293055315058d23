#pragma once
// Where sound goes. The sound players (`MusicPlayer`, `EffectPlayer`) reach the scene's
// backend through `scene.Get<kx::AudioBackend>()`. Two backends exist: one that records every
// call (headless runs and tests) and SDL2_mixer for the window. A backend has one music track
// at a time and any number of overlapping effects.
//
// Boot: make one backend, keep it alive longer than the scene (players stop their sound when
// the scene shuts down), `scene.Provide<kx::AudioBackend>(backend.get())`, and call
// `RegisterAudioComponents()` once before templates name the players.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace kx {

class Resources;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// The clip of a resource path ("Audio/Bgm_1" → content/Audio/Bgm_1.ogg, else .wav; a path
  /// that names its extension is taken as it is), loaded once for the run. Null when the file
  /// is missing or unreadable; that is logged once per path.
  std::shared_ptr<const AudioClip> Clip(std::string_view path, const Resources& resources);

  /// "recording" or "sdl".
  virtual std::string_view name() const = 0;
  /// True when sound goes nowhere (no device); the players behave the same either way.
  virtual bool silent() const = 0;

  // --- Music: one track at a time ------------------------------------------------------
  /// Starts `clip` from its beginning at once, replacing whatever track plays or is paused.
  virtual void PlayMusic(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void PauseMusic() = 0;
  /// Continues a paused track where it was paused.
  virtual void ResumeMusic() = 0;
  virtual void StopMusic() = 0;
  /// 0 … 1, for the current and later tracks.
  virtual void SetMusicVolume(float volume) = 0;
  /// A track is sounding (started, not paused, not over).
  virtual bool IsMusicPlaying() const = 0;

  // --- Effects: one-shots that overlap -------------------------------------------------
  /// Plays `clip` once at `volume` (0 … 1), over the effects still sounding.
  virtual void PlayEffect(const AudioClip& clip, float volume) = 0;
  /// Cuts every sounding effect short.
  virtual void StopEffects() = 0;

 protected:
  /// The backend's clip for a file whose header was read.
  virtual std::shared_ptr<AudioClip> MakeClip(std::string path, std::filesystem::path file,
                                              const AudioFileInfo& info) = 0;
  /// Forgets every loaded clip; a backend that frees device memory calls it before closing.
  void DropClips() { clips_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

/// Records every call, for headless runs and tests (see recording_audio_backend.h).
std::unique_ptr<AudioBackend> MakeRecordingAudioBackend();
/// Plays through SDL2_mixer. Without a sound device it logs one line and stays silent. The
/// device opens on a thread of its own (in the page: once its sound files have arrived), in
/// SDL's sound subsystem that `SdlSound` started and when it allows; made without an
/// SdlSound, the backend starts the subsystem on the calling thread and opens at once.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend();

/// SDL's sound subsystem, for the life of this object once started. SDL must not start two
/// subsystems at once, and its hint table (which opening a window or a sound device reads
/// and writes) has no lock: start the sound on the thread that starts the video, before
/// other threads call SDL, and allow the device to open once the window is open.
class SdlSound {
 public:
  SdlSound() = default;
  ~SdlSound();
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;
  /// Starts the subsystem; a failure (no sound driver) leaves the game silent, and the
  /// backend logs why.
  void Start();
  /// The window and its renderer are made: a backend's device may open now, beside the
  /// frames.
  void AllowDevice();

 private:
  bool started_ = false;
};

/// Registers "MusicPlayer" and "EffectPlayer" for templates and automation.
void RegisterAudioComponents();

}  // namespace kx
