/*
 * Passes 16-bit samples to the owner's callback unchanged and builds the RIFF header separately,
 * once the size of the data is known. The Put helpers each return the position after what they
 * wrote, so the header fields must be written in file order.
 */
#include "engine/audio/codecs/wav_encoder.h"

#include <algorithm>
#include <cstring>

namespace zubo::audio {
namespace {

uint8_t* Put(uint8_t* at, const char* text) {
    std::memcpy(at, text, 4);
    return at + 4;
}

uint8_t* Put32(uint8_t* at, uint32_t value) {
    // Lowest byte first, as RIFF demands on any host: 0x0000BB80 becomes 80 BB 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        *at++ = static_cast<uint8_t>(value >> shift);
    return at;
}

uint8_t* Put16(uint8_t* at, uint32_t value) {
    *at++ = static_cast<uint8_t>(value);
    *at++ = static_cast<uint8_t>(value >> 8);
    return at;
}

}  // namespace

int32_t WavEncoder::Encode(const Chunk& frame) {
    // The smaller of the two keeps a count beyond the buffer from reading past its end.
    const uint32_t count = std::min<uint32_t>(frame.count, static_cast<uint32_t>(frame.samples.size()));
    Emit(frame.samples.data(), count * 2);
    return 0;
}

void WavEncoder::WriteHeader(uint8_t* buffer, uint32_t dataBytes) {
    const uint32_t channels = static_cast<uint32_t>(GetChannels());
    const uint32_t rate = static_cast<uint32_t>(GetSampleRate());
    const uint32_t bits = static_cast<uint32_t>(GetBitsPerSample());
    uint8_t* at = Put(buffer, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 1000 data bytes give 1036.
    at = Put32(at, kHeaderSize - 8 + dataBytes);
    at = Put(at, "WAVE");
    at = Put(at, "fmt ");
    at = Put32(at, 16);
    at = Put16(at, 1);
    at = Put16(at, channels);
    at = Put32(at, rate);
    // Bytes per second: 16 bits at 48000 Hz in 2 channels give 192000, and 4 bytes per sample
    // block below.
    at = Put32(at, bits * rate * channels / 8);
    at = Put16(at, bits * channels / 8);
    at = Put16(at, bits);
    at = Put(at, "data");
    Put32(at, dataBytes);
}

}  // namespace zubo::audio
