/*
 * Picks an encoder class by exact, case-sensitive comparison of the codec name and gives the
 * caller sole ownership of it, not yet initialised; "AMR" in capitals therefore yields WAV.
 */
#include "engine/audio/codecs/voice_encoders.h"

#include <cstring>

#include "engine/audio/codecs/amr_encoder.h"
#include "engine/audio/codecs/amr_wb_encoder.h"
#include "engine/audio/codecs/wav_encoder.h"

namespace zubo::audio {

std::unique_ptr<AudioEncoder> MakeVoiceEncoder(const char* codec) {
    if (codec != nullptr && std::strcmp(codec, "amr-wb") == 0)
        return std::make_unique<AmrWBEncoder>();
    if (codec != nullptr && std::strcmp(codec, "amr") == 0)
        return std::make_unique<AmrEncoder>();
    return std::make_unique<WavEncoder>();
}

}  // namespace zubo::audio
