// The window's sound: SDL2_mixer, with music streamed from its file and effects decoded into
// memory once and mixed on a pool of channels.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/base/log.h"

namespace kx {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms: short enough for a button click
constexpr int kEffectChannels = 16;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A clip loads its music stream or its decoded samples the first time it is used as either.
class SdlClip final : public AudioClip {
 public:
  using AudioClip::AudioClip;
  ~SdlClip() override {
    if (music_) Mix_FreeMusic(music_);
    if (chunk_) Mix_FreeChunk(chunk_);
  }

  Mix_Music* music() const {
    if (!music_ && !musicFailed_) {
      music_ = Mix_LoadMUS(file().string().c_str());
      if (!music_) {
        musicFailed_ = true;
        log::Error("audio: cannot stream " + file().string() + ": " + Mix_GetError());
      }
    }
    return music_;
  }
  Mix_Chunk* chunk() const {
    if (!chunk_ && !chunkFailed_) {
      chunk_ = Mix_LoadWAV(file().string().c_str());
      if (!chunk_) {
        chunkFailed_ = true;
        log::Error("audio: cannot decode " + file().string() + ": " + Mix_GetError());
      }
    }
    return chunk_;
  }

 private:
  // Loaded on first use; a clip is shared as const, its loading is not part of its value.
  mutable Mix_Music* music_ = nullptr;
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable bool musicFailed_ = false;
  mutable bool chunkFailed_ = false;
};

class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Silent(SDL_GetError());
      return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
      Silent(Mix_GetError());
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystem_ = false;
      return;
    }
    Mix_AllocateChannels(kEffectChannels);
    open_ = true;
  }

  ~SdlAudioBackend() override {
    if (open_) {
      Mix_HaltMusic();
      Mix_HaltChannel(-1);
    }
    DropClips();  // free the streams and samples while the mixer is still open
    if (open_) Mix_CloseAudio();
    if (subsystem_) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  std::string_view name() const override { return "sdl"; }
  bool silent() const override { return !open_; }

  void PlayMusic(const AudioClip& clip, bool loop, float volume) override {
    if (!open_) return;
    auto* sdl = Own(clip);
    Mix_Music* music = sdl ? sdl->music() : nullptr;
    if (!music) return;
    // Halting first also clears a paused state, so the new track is heard at once.
    Mix_HaltMusic();
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
      log::Error("audio: cannot play " + clip.file().string() + ": " + Mix_GetError());
    }
  }
  void PauseMusic() override {
    if (open_) Mix_PauseMusic();
  }
  void ResumeMusic() override {
    if (open_) Mix_ResumeMusic();
  }
  void StopMusic() override {
    if (open_) Mix_HaltMusic();
  }
  void SetMusicVolume(float volume) override {
    if (open_) Mix_VolumeMusic(MixVolume(volume));
  }
  bool IsMusicPlaying() const override {
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
  }

  void PlayEffect(const AudioClip& clip, float volume) override {
    if (!open_) return;
    auto* sdl = Own(clip);
    Mix_Chunk* chunk = sdl ? sdl->chunk() : nullptr;
    if (!chunk) return;
    // Set the volume on a free channel before it starts, so no sample sounds at the old one.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return;  // every channel busy: this one-shot is dropped, as on any mixer
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
  }
  void StopEffects() override {
    if (open_) Mix_HaltChannel(-1);
  }

 protected:
  std::shared_ptr<AudioClip> MakeClip(std::string path, std::filesystem::path file,
                                      const AudioFileInfo& info) override {
    return std::make_shared<SdlClip>(std::move(path), std::move(file), info);
  }

 private:
  static void Silent(const char* why) {
    log::Warning(std::string("audio: no sound device (") + why + "); the game runs silent");
  }
  static const SdlClip* Own(const AudioClip& clip) { return dynamic_cast<const SdlClip*>(&clip); }

  bool subsystem_ = false;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudioBackend() { return std::make_unique<SdlAudioBackend>(); }

}  // namespace kx
