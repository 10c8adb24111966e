#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/audio/i_audio_encoder.h"

namespace zubo::audio {

// The voice recorder's frames: the first channel of captured samples gathered into frames of the
// encoder's size, each full frame lowered in gain so that its peak does not clip and then encoded
// under the encoder lock.
class VoiceFrames {
public:
    explicit VoiceFrames(uint32_t frameSize) : frame(frameSize) {}

    // Interleaved samples of `channels` channels.
    void Feed(const int16_t* samples, size_t count, int32_t channels, float gain, IAudioEncoder& encoder);
    // The lock each Encode holds; the owner holds it too while it closes the encoder.
    std::mutex& EncoderLock() { return encoderLock; }

private:
    void EncodeFrame(float gain, IAudioEncoder& encoder);

    Chunk frame;
    // 32 bits: the magnitude of -32768 does not fit in 16.
    int32_t peak = 0;
    std::mutex encoderLock;
};

}  // namespace zubo::audio
