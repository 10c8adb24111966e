#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

// Where the mix goes: SDL2's audio device (SDL_AUDIODRIVER picks it), or, without one, a clock
// of its own that mixes in real time into nothing; the non-real-time kind mixes only when asked.
class AudioOutput {
public:
    using Render = std::function<void(float* out, size_t frames)>;

    virtual ~AudioOutput() = default;
    // The output devices there are (for the device-list notice); 0 without a device.
    virtual int DeviceCount() const = 0;

    // The output of the kind asked for; autodetect falls back to the clock.
    static std::unique_ptr<AudioOutput> Open(FMOD_OUTPUTTYPE type, Render render);
};

}  // namespace fmodstandin
