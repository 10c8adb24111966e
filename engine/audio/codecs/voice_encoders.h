#pragma once

#include <memory>

#include "engine/audio/codecs/audio_encoder.h"

namespace zubo::audio {

// The encoder of a codec name: "amr-wb", "amr", and WAV for anything else (null too).
std::unique_ptr<AudioEncoder> MakeVoiceEncoder(const char* codec);

}  // namespace zubo::audio
