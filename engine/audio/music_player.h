#pragma once
// The music player: one track at a time, Stopped, Playing or Paused. A new track replaces the
// old one at once (no fade); whether it loops is the player's authored `loop`. The player keeps
// its own position on the game clock, so headless runs know where a paused track stands and
// when a track that does not loop is over.

#include <string>

#include "engine/scene/component.h"

namespace kx {

class AudioBackend;

enum class MusicState { Stopped = 0, Playing = 1, Paused = 2 };

class MusicPlayer : public Component {
 public:
  /// Starts `clip` from its beginning, replacing whatever plays or is paused. A clip that
  /// cannot be loaded (logged once) leaves the player as it was; in the page, one that has
  /// not arrived yet starts when it arrives, unless `Stop()` or another `Play` comes first.
  void Play();
  /// Sets `clip`, then `Play()`.
  void Play(const std::string& clipPath);
  /// Playing → Paused; in any other state nothing happens.
  void Pause();
  /// Paused → Playing, from where it was paused; a stopped player stays silent.
  void Resume();
  void Stop();
  /// Sets `volume` (clamped to 0 … 1) and applies it to the sounding track.
  void SetVolume(float value);

  MusicState state() const { return state_; }
  /// Resource path of the track that plays or is paused; empty when stopped.
  const std::string& track() const { return track_; }
  /// Seconds into the track.
  double position() const { return position_; }

  void OnTick() override;
  void OnDestroy() override;
  void VisitFields(FieldVisitor& v) override;

  /// Resource path of the track to play ("Audio/Bgm_1").
  std::string clip;
  bool loop = true;
  float volume = 1;

 private:
  AudioBackend* Backend() const;

  MusicState state_ = MusicState::Stopped;
  bool waiting_ = false;  // asked to play before the page's sounds arrived
  std::string track_;
  double length_ = 0;
  double position_ = 0;
};

}  // namespace kx
