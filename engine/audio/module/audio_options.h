#pragma once

namespace zubo::audio {

// The audio options read when the audio object is made; only profiling changes anything.
struct AudioSettings {
    bool profiling = false;
    bool modifyDspBuffer = false;
    bool fmodThread = true;
};

AudioSettings ReadAudioSettings();
// audio/"EnableAutoFreeMemory": the auto-free switch's starting value.
bool AutoFreeMemoryOption();

}  // namespace zubo::audio
