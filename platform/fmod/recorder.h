#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

struct SoundState;

// Recording from SDL2's capture device (driver 0) into a user sound, looping or once. SDL calls
// back on its own thread, which copies under the recorder's own lock (closing the device waits for
// that callback, so it must not need a lock the closing caller holds).
class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    int DriverCount();
    FMOD_RESULT Start(int driver, SoundState& sound, bool loop);
    FMOD_RESULT Stop(int driver);
    bool IsRecording();
    // In PCM samples into the sound.
    unsigned int Position();
    // The sound is going: recording into it stops.
    void Forget(const SoundState& sound);

private:
    static void Capture(void* user, uint8_t* stream, int length);
    bool EnsureSubsystem();

    std::mutex lock;
    bool subsystem = false;
    uint32_t device = 0;
    SoundState* target = nullptr;
    bool loop = false;
    size_t position = 0;
};

}  // namespace fmodstandin
