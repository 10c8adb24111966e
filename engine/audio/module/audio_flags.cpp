/*
 * Makes the process-wide flags on first use, with the auto-free switch's starting value from the
 * options.
 */
#include "engine/audio/module/audio_flags.h"

#include "engine/audio/module/audio_options.h"

namespace zubo::audio {

AudioFlags& GetAudioFlags() {
    static AudioFlags flags = [] {
        AudioFlags made;
        made.autoFree = AutoFreeMemoryOption();
        return made;
    }();
    return flags;
}

}  // namespace zubo::audio
