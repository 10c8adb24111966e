#pragma once

#include <cstdint>

namespace zubo::voice {

// The voice module ("IVoice_1_0") as the client reaches it.
class IVoice {
public:
    // Takes a voice event's value and a second value the client passes as 0.
    using EventHandler = void (*)(int32_t value, int32_t extra);

    virtual ~IVoice() = default;
    // The handler the scripts registered; null while there is none.
    virtual EventHandler GetEventHandler() = 0;
};

}  // namespace zubo::voice
