#include "engine/audio/audio_commands.h"

#include <algorithm>

#include "engine/automation/automation.h"
#include "engine/audio/recording_audio_backend.h"

namespace kx {

void AddAudioCommands(Automation& automation, AudioBackend& backend) {
  automation.AddCommand("audio", [&backend, seen = std::size_t{0}](const nlohmann::json&) mutable {
    nlohmann::json lines = nlohmann::json::array();
    if (auto* recording = dynamic_cast<RecordingAudioBackend*>(&backend)) {
      // `seen` counts every event recorded; the oldest are no longer kept.
      const auto& events = recording->events();
      const std::size_t recorded = recording->recorded(), first = recorded - events.size();
      if (seen > recorded) seen = 0;  // a test cleared them
      for (std::size_t i = std::max(seen, first); i < recorded; ++i) {
        lines.push_back(ToString(events[i - first]));
      }
      seen = recorded;
    }
    return AutomationOk({{"backend", std::string(backend.name())},
                         {"musicPlaying", backend.IsMusicPlaying()},
                         {"heard", std::move(lines)}});
  });
}

}  // namespace kx
