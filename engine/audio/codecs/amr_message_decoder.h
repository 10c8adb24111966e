#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::audio {

// A voice message decoded to 16-bit mono samples.
struct DecodedVoice {
    int32_t sampleRate = 0;
    std::vector<int16_t> samples;
};

// Decodes a whole AMR (8 kHz) or AMR-WB (16 kHz) message, frame by frame, up to the first frame
// whose type has no payload or that the data cuts short. Anything else, and data no longer than
// the wide-band magic, gives no samples.
DecodedVoice DecodeAmrMessage(const uint8_t* bytes, size_t size);

}  // namespace zubo::audio
