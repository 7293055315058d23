#pragma once
// The effect player: one-shots at a volume that overlap freely; a new one never cuts off one
// still sounding.

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kx {

class AudioBackend;

class EffectPlayer : public Component {
 public:
  /// Plays the clip at `clipPath` once, at `volume` × `volumeScale` (each clamped to 0 … 1).
  /// A clip that cannot be loaded is logged once and plays nothing.
  void PlayOneShot(const std::string& clipPath, float volumeScale = 1);
  /// Cuts every effect still sounding short.
  void StopAll();
  /// Effects still sounding, by their lengths and the game clock.
  int SoundingCount() const;

  void OnDestroy() override;
  void VisitFields(FieldVisitor& v) override;

  /// The player's own level; each one-shot is scaled by it.
  float volume = 1;

 private:
  AudioBackend* Backend() const;

  std::vector<double> endTimes_;  // game time at which each sounding effect ends
};

}  // namespace kx
