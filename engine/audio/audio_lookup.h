#pragma once
// How the sound players find the scene's backend and content. Private to engine/audio.

#include <memory>
#include <string_view>

namespace kx {

class AudioBackend;
class AudioClip;
class Scene;

namespace audio_detail {

/// The scene's backend, or null (logged once per run: the game then plays without sound).
AudioBackend* BackendOf(const Scene& scene);
/// The clip of a resource path through the scene's backend and resources; null when either
/// is missing or the clip cannot be loaded.
std::shared_ptr<const AudioClip> ClipOf(const Scene& scene, std::string_view path);

}  // namespace audio_detail
}  // namespace kx
