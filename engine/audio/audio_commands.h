#pragma once
// The automation driver's view of the sound: {"cmd":"audio"} answers what was heard since the
// previous "audio" command, as the recording backend's lines ("music play Audio/Bgm_2 loop
// volume 1", "effect Audio/ButtonClick volume 1", …), with the backend's name and whether
// music is sounding now.

namespace kx {

class Automation;
class AudioBackend;

/// `backend` must outlive `automation`; the SDL backend answers no lines.
void AddAudioCommands(Automation& automation, AudioBackend& backend);

}  // namespace kx
