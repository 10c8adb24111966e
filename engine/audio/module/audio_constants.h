#pragma once

#include <cstdint>

#include "platform/fmod/fmod_common.h"

namespace zubo::audio {

// Log levels of the module's lines: set-up and loading, per-event lines, the memory report.
inline constexpr int32_t kAudioSetUpLevel = 20;
inline constexpr int32_t kAudioEventLevel = 0;
inline constexpr int32_t kAudioMemoryLevel = 0x20000;

inline constexpr const char* kSoundSystemMissing = "FMOD is not initialized, unable to print fmod memory status!";

inline FMOD_VECTOR ToFmodVector(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace zubo::audio
