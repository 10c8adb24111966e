#pragma once

#include "engine/audio/codecs/audio_encoder.h"

namespace zubo::audio {

// PCM frames as they come, under a 44-byte RIFF header.
class WavEncoder final : public AudioEncoder {
public:
    static constexpr uint32_t kHeaderSize = 44;

    const char* GetName() override { return "wav"; }
    // Hands the frame's samples over; answers 0.
    int32_t Encode(const Chunk& frame) override;
    uint32_t GetHeaderSize() override { return kHeaderSize; }
    void WriteHeader(uint8_t* buffer, uint32_t dataBytes) override;
};

}  // namespace zubo::audio
