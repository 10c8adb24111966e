#pragma once

#include <memory>

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {
struct SoundState;
}

namespace FMOD {

class System;

// A sound made by System::createSound: samples in memory, a stream read as it plays, or a user
// sound the program fills (recording).
class Sound {
public:
    FMOD_RESULT release();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT unit);
    FMOD_RESULT getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits);
    FMOD_RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority);
    FMOD_RESULT setDefaults(float frequency, float volume, float pan, int priority);
    FMOD_RESULT set3DMinMaxDistance(float minimum, float maximum);
    FMOD_RESULT get3DMinMaxDistance(float* minimum, float* maximum);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getOpenState(FMOD_OPENSTATE* state, unsigned int* percentbuffered, bool* starving);
    // Samples of a sample or user sound, from a byte offset: the second region is the wrap to the start.
    FMOD_RESULT lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                     unsigned int* len2);
    FMOD_RESULT unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

    // The stand-in's own: the sound's state.
    explicit Sound(std::unique_ptr<fmodstandin::SoundState> state);
    ~Sound();
    fmodstandin::SoundState& State() { return *state; }

private:
    std::unique_ptr<fmodstandin::SoundState> state;
};

}  // namespace FMOD
