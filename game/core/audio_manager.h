#pragma once
// Music and sound effects: a random track on the music player whenever the menu opens or a
// stage starts, and one-shot effects by `AudioType`. The two switches belong to the settings
// panel and are not stored: every launch starts with both on.

#include <string>
#include <vector>

#include "engine/audio/effect_player.h"
#include "engine/audio/music_player.h"
#include "game/core/mono_singleton.h"

enum class AudioType {
  ButtonClick = 0,
  Victory = 1,
  VictoryButton = 2,
  Spring = 3,
  Star_1 = 4,
  Star_2 = 5,
  Star_3 = 6,
  VictoryButtonClick = 7,
};

class AudioManager : public MonoSingleton<AudioManager> {
 public:
  /// With music on: a track drawn uniformly from `bgmClips`, from its start (it may be the
  /// track already playing; it starts again). With music off: nothing.
  void RandomPlayBGM();
  /// Pauses a playing track; nothing otherwise.
  void PauseBgm();
  /// Continues a paused track where it stopped; a player never started stays silent.
  void ResumeBgm();
  /// With effects on: `audioClips[audioType]` once at `volume` (0 … 1), over the effects
  /// still sounding. With effects off: nothing.
  void PlayAudio(AudioType audioType, float volume);

  /// Players not set in the template are found on this object, or added to it.
  void OnCreate() override;
  void VisitFields(kx::FieldVisitor& v) override;

  kx::Handle<kx::EffectPlayer> audioSource;
  kx::Handle<kx::MusicPlayer> bgmAudio;
  /// Resource paths of the effects, indexed by `AudioType`.
  std::vector<std::string> audioClips = {
      "Audio/ButtonClick", "Audio/Victory", "Audio/VictoryButton", "Audio/Spring",
      "Audio/Star_1",      "Audio/Star_2",  "Audio/Star_3",        "Audio/VictoryButtonClick"};
  /// Resource paths of the music tracks.
  std::vector<std::string> bgmClips = {"Audio/Bgm_1", "Audio/Bgm_2", "Audio/Bgm_3"};
  bool isBgmOn = true;
  bool isAudioOn = true;
};
