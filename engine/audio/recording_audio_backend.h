#pragma once
// The backend of headless runs and tests: it plays nothing and keeps the newest calls, in order,
// so a test can assert exactly what was heard: which track started, when it paused, which
// effects sounded at which volume.

#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace kx {

struct AudioEvent {
  enum class Kind {
    PlayMusic,
    PauseMusic,
    ResumeMusic,
    StopMusic,
    MusicVolume,
    PlayEffect,
    StopEffects
  };
  Kind kind;
  /// Resource path of the clip (PlayMusic, PlayEffect).
  std::string clip;
  /// PlayMusic, MusicVolume, PlayEffect.
  float volume = 0;
  /// PlayMusic.
  bool loop = false;

  bool operator==(const AudioEvent&) const = default;
};

/// One line per event, for readable test failures and the automation driver:
/// "music play Audio/Bgm_1 loop volume 1", "music pause", "music resume", "music stop",
/// "music volume 0.5", "effect Audio/Star_1 volume 0.5", "effects stop".
std::string ToString(const AudioEvent& event);

class RecordingAudioBackend final : public AudioBackend {
 public:
  /// Only the newest events are kept, as the log keeps its newest lines: a headless run that
  /// nobody listens to (a soak, the driver) must not grow for ever.
  static constexpr std::size_t kKeptEvents = 1000;

  /// The newest events, oldest first.
  const std::deque<AudioEvent>& events() const { return events_; }
  /// Events recorded so far, the ones no longer kept included.
  std::size_t recorded() const { return dropped_ + events_.size(); }
  /// The events as `ToString` lines.
  std::vector<std::string> Lines() const;
  void ClearEvents() {
    events_.clear();
    dropped_ = 0;
  }

  std::string_view name() const override { return "recording"; }
  bool silent() const override { return true; }
  void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
  void PauseMusic() override;
  void ResumeMusic() override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  bool IsMusicPlaying() const override { return musicStarted_ && !musicPaused_; }
  void PlayEffect(const AudioClip& clip, float volume) override;
  void StopEffects() override;

 protected:
  std::shared_ptr<AudioClip> MakeClip(std::string path, std::filesystem::path file,
                                      const AudioFileInfo& info) override;

 private:
  void Record(AudioEvent event);

  std::deque<AudioEvent> events_;
  std::size_t dropped_ = 0;
  bool musicStarted_ = false;
  bool musicPaused_ = false;
};

}  // namespace kx
