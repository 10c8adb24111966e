#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/i_voice_recorder.h"
#include "engine/audio/module/voice_frames.h"
#include "platform/fmod/fmod_common.h"

namespace FMOD {
class Sound;
}

namespace zubo::audio {

class Audio;
class AudioEncoder;

// Records driver 0 into a looping four-second 16-bit sound and encodes the first channel in
// frames of the encoder's size (VoiceFrames), each lowered in gain so that no sample clips. AMR and AMR-WB are
// captured at their codec's rate, WAV at the rate asked for; the encoder is told one channel,
// since the frames hold one. Start, Stop and the reads of the capture hold the audio lock, under
// which a purge of the sound system forgets the capture sound; each Encode holds the encoder lock.
class VoiceRecorder final : public IVoiceRecorder {
public:
    static constexpr int32_t kHighestRate = 192000;

    explicit VoiceRecorder(Audio& audio);
    VoiceRecorder(const VoiceRecorder&) = delete;
    VoiceRecorder& operator=(const VoiceRecorder&) = delete;

    bool Init(int32_t channels, int32_t sampleRate, const char* codec) override;
    void Release() override;
    bool Start() override;
    void Stop() override;
    bool IsRecording() override { return recording; }
    void Update() override;
    IAudioEncoder* GetEncoder() override;
    // A gain that is not finite is refused with a warning.
    void SetGain(float value) override;
    float GetGain() override { return gain; }

    // The sound system went, and the capture sound with it; under the audio lock.
    void ForgetSystem();

private:
    ~VoiceRecorder();
    // What Init made: the capture sound, the encoder (closed first) and the frame buffer.
    void ReleaseCapture();

    Audio& audio;
    FMOD_CREATESOUNDEXINFO captureInfo{};
    FMOD::Sound* capture = nullptr;
    // In sample frames.
    uint32_t captureLength = 0;
    uint32_t lastPosition = 0;
    bool recording = false;
    std::unique_ptr<AudioEncoder> encoder;
    std::unique_ptr<VoiceFrames> frames;
    float gain = 1.0f;
};

}  // namespace zubo::audio
