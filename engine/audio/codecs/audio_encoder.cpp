/*
 * Holds the base encoder's one-time start and its frame length in milliseconds.
 */
#include "engine/audio/codecs/audio_encoder.h"

namespace zubo::audio {

bool AudioEncoder::Init() {
    if (initialised)
        return false;
    initialised = true;
    return true;
}

uint32_t AudioEncoder::GetFrameDuration() {
    const int64_t codingRate = NativeRate() != 0 ? NativeRate() : rate;
    if (codingRate <= 0 || channels <= 0)
        return 0;
    // 1024 mono samples at 16000 Hz give 64 ms.
    return static_cast<uint32_t>(int64_t{frameSize} * 1000 / (int64_t{channels} * codingRate));
}

}  // namespace zubo::audio
