#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/codecs/audio_encoder.h"

namespace zubo::testing {

// A voice file made by an encoder: its header, then the bytes of every frame.
struct EncodedFile {
    std::string bytes;
    // The byte count of each callback.
    std::vector<uint32_t> outputs;
};

// Initialises the encoder and codes every full frame of the samples.
EncodedFile EncodeWhole(audio::AudioEncoder& encoder, const std::vector<int16_t>& samples);

}  // namespace zubo::testing
