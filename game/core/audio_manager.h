#pragma once
// Music and sound effects. (Sound players arrive with the audio layer; until then the calls
// only keep the switches.)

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
  void RandomPlayBGM();  // no sound players yet
  void PauseBgm();       // no sound players yet
  void ResumeBgm();      // no sound players yet
  void PlayAudio(AudioType audioType, float volume);  // no sound players yet

  void VisitFields(kx::FieldVisitor& v) override;

  bool isBgmOn = true;
  bool isAudioOn = true;
};
