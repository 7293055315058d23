#include "engine/audio/audio_commands.h"

#include "engine/automation/automation.h"
#include "engine/audio/recording_audio_backend.h"

namespace kx {

void AddAudioCommands(Automation& automation, AudioBackend& backend) {
  automation.AddCommand("audio", [&backend, seen = std::size_t{0}](const nlohmann::json&) mutable {
    nlohmann::json lines = nlohmann::json::array();
    if (auto* recording = dynamic_cast<RecordingAudioBackend*>(&backend)) {
      const auto& events = recording->events();
      if (seen > events.size()) seen = 0;  // a test cleared them
      for (std::size_t i = seen; i < events.size(); ++i) lines.push_back(ToString(events[i]));
      seen = events.size();
    }
    return AutomationOk({{"backend", std::string(backend.name())},
                         {"musicPlaying", backend.IsMusicPlaying()},
                         {"heard", std::move(lines)}});
  });
}

}  // namespace kx
