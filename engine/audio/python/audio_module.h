#pragma once

namespace zubo::python {

// Creates the audio script module with its types and constants, links the host's sound-end
// events to the audio service and registers the volume-state trampoline with the service.
void InitAudioModule();

}  // namespace zubo::python
