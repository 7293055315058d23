#include "engine/audio/audio_backend.h"

#include "engine/audio/effect_player.h"
#include "engine/audio/music_player.h"
#include "engine/base/log.h"
#include "engine/base/platform.h"
#include "engine/resources/resources.h"
#include "engine/scene/component_registry.h"

namespace kx {

std::shared_ptr<const AudioClip> AudioBackend::Clip(std::string_view path,
                                                    const Resources& resources) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;

  std::filesystem::path file;
  if (std::filesystem::path(path).has_extension() && resources.Exists(path, "")) {
    file = resources.FileOf(path, "");
  } else {
    for (const char* extension : {".ogg", ".wav"}) {
      if (resources.Exists(path, extension)) {
        file = resources.FileOf(path, extension);
        break;
      }
    }
  }
  // In the page the sounds come after the first frame: asked for before, a sound is not
  // there yet, which is no error, and it is looked for again when asked again.
  if (file.empty() && platform::ContentArriving()) return nullptr;
  std::shared_ptr<const AudioClip> clip;
  if (file.empty()) {
    log::Error("missing sound: " + resources.FileOf(path, "").string() + " (.ogg or .wav)");
  } else if (auto info = ReadAudioFileInfo(file)) {
    clip = MakeClip(std::string(path), file, *info);
  } else {
    log::Error(file.string() + ": not a sound file we can play (WAV or Ogg Vorbis)");
  }
  clips_.emplace(std::string(path), clip);  // a failure is remembered too: logged once
  return clip;
}

void RegisterAudioComponents() {
  ComponentRegistry::Add<MusicPlayer>("MusicPlayer");
  ComponentRegistry::Add<EffectPlayer>("EffectPlayer");
}

}  // namespace kx
