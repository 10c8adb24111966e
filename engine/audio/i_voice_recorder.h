#pragma once

#include <cstdint>

namespace zubo::audio {

class IAudioEncoder;

// Records the default recording device into frames for its encoder (IAudio::CreateVoiceRecorder).
// The owner calls every operation on one thread: Init, Start, then Update regularly, Stop, Release.
class IVoiceRecorder {
public:
    // channels 1 or 2; codec "wav", "amr" or "amr-wb" (anything else is WAV). False, with a
    // warning, when the capture sound, the encoder or the frame buffer cannot be made.
    virtual bool Init(int32_t channels, int32_t sampleRate, const char* codec) = 0;
    // Stops, then destroys the recorder.
    virtual void Release() = 0;
    virtual bool Start() = 0;
    // Releases what Init made: a new Init comes before recording again.
    virtual void Stop() = 0;
    virtual bool IsRecording() = 0;
    // Encodes what was captured since the last call.
    virtual void Update() = 0;
    // Null outside Init and Stop; the owner sets its callback and user data there.
    virtual IAudioEncoder* GetEncoder() = 0;
    // The amplifier, lowered per frame so that no sample clips.
    virtual void SetGain(float gain) = 0;
    virtual float GetGain() = 0;

protected:
    ~IVoiceRecorder() = default;
};

}  // namespace zubo::audio
