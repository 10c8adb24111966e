#pragma once

#include "platform/fmod/fmod_result.h"

namespace zubo::audio {

// The one check every sound-library result passes: success, a gone handle (36) and a failed event
// (83) are quiet; anything else is a warning naming the caller (and the audio event's path).
FMOD_RESULT CheckFmod(const char* label, FMOD_RESULT result, const char* eventPath = nullptr);

inline bool FmodOk(const char* label, FMOD_RESULT result, const char* eventPath = nullptr) {
    return CheckFmod(label, result, eventPath) == FMOD_OK;
}

}  // namespace zubo::audio
