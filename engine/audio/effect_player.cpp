#include "engine/audio/effect_player.h"

#include <algorithm>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_lookup.h"
#include "engine/scene/scene.h"

namespace kx {

AudioBackend* EffectPlayer::Backend() const { return audio_detail::BackendOf(scene()); }

void EffectPlayer::PlayOneShot(const std::string& clipPath, float volumeScale) {
  auto loaded = audio_detail::ClipOf(scene(), clipPath);
  if (!loaded) return;
  const float level = std::clamp(volume, 0.0f, 1.0f) * std::clamp(volumeScale, 0.0f, 1.0f);
  Backend()->PlayEffect(*loaded, level);
  const double now = time().time;
  std::erase_if(endTimes_, [now](double end) { return end <= now; });
  endTimes_.push_back(now + loaded->length());
}

void EffectPlayer::StopAll() {
  endTimes_.clear();
  if (AudioBackend* b = Backend()) b->StopEffects();
}

int EffectPlayer::SoundingCount() const {
  const double now = time().time;
  return static_cast<int>(
      std::count_if(endTimes_.begin(), endTimes_.end(), [now](double end) { return end > now; }));
}

void EffectPlayer::OnDestroy() {
  if (SoundingCount() > 0) StopAll();
}

void EffectPlayer::VisitFields(FieldVisitor& v) {
  v("volume", volume);
  v.Op("PlayOneShot", this, &EffectPlayer::PlayOneShot);
  v.Op("StopAll", this, &EffectPlayer::StopAll);
}

}  // namespace kx
