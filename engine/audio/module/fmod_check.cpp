/*
 * Returns an FMOD result unchanged after logging a warning for a failure; invalid handles and
 * failed events pass without a log line, so callers still have to test the result.
 */
#include "engine/audio/module/fmod_check.h"

#include "engine/utils/log_front.h"

namespace zubo::audio {

FMOD_RESULT CheckFmod(const char* label, FMOD_RESULT result, const char* eventPath) {
    if (result == FMOD_OK || result == FMOD_ERR_INVALID_HANDLE || result == FMOD_ERR_EVENT_FAILED)
        return result;
    if (eventPath != nullptr)
        common::LogWarning("AudioEvent %s %s: [FMOD] (%d) %s", eventPath, label, result, FMOD_ErrorString(result));
    else
        common::LogWarning("%s: [FMOD] (%d) %s", label, result, FMOD_ErrorString(result));
    return result;
}

}  // namespace zubo::audio
