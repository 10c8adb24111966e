/*
 * Carries out the calls on a sound: its length and format, its defaults for playing, its mode, and
 * direct access to its bytes. The state holds either decoded samples or a stream, and methods that
 * depend on the kind test which pointer is set. Apart from getSystemObject, the calls hold the
 * library lock while they touch the state. Voices, the recorder and the core's list refer to a
 * sound by plain pointer, so release clears those references before it deletes the object.
 */
#include "platform/fmod/fmod_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/fmod/fmod_system.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/recorder.h"
#include "platform/fmod/system_core.h"

namespace FMOD {

using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;

Sound::Sound(std::unique_ptr<fmodstandin::SoundState> state) : state(std::move(state)) {}

// Needs the complete SoundState, which the header only declares.
Sound::~Sound() = default;

FMOD_RESULT Sound::release() {
    LibraryGuard guard(LibraryLock());
    fmodstandin::SystemCore& core = *state->core;
    // Voices point straight at this state, so those playing it stop before it is freed. The
    // recorder is null once System::close has taken it away.
    for (fmodstandin::Voice& voice : core.voices)
        if (voice.handle != nullptr && voice.sound == state.get())
            fmodstandin::StopVoice(voice);
    if (core.recorder != nullptr)
        core.recorder->Forget(*state);
    core.sounds.erase(std::remove(core.sounds.begin(), core.sounds.end(), this), core.sounds.end());
    // Waits for a fill under way on the stream thread, then closes the file on this thread.
    if (state->stream != nullptr)
        state->stream->Close();
    delete this;
    return FMOD_OK;
}

FMOD_RESULT Sound::getSystemObject(System** system) {
    // No lock is taken: the core pointer is set before the Sound exists, and its api pointer in
    // the System constructor.
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = state->core->api;
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT unit) {
    LibraryGuard guard(LibraryLock());
    if (length == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // A negative frame count means the length is unknown, and the largest unsigned value reports
    // that. Known lengths are capped one below it, so the two cannot be confused.
    if (state->frames < 0) {
        *length = 0xffffffffu;
        return FMOD_OK;
    }
    const uint64_t frames = static_cast<uint64_t>(state->frames);
    uint64_t value;
    // The sums use 64 bits because frames times 1000 soon passes 32 bits. For example, 66150
    // frames at 44100 Hz give 1500 ms; 1000 frames of 16-bit stereo give 4000 bytes.
    switch (unit) {
        case FMOD_TIMEUNIT_MS:
            value = frames * 1000 / static_cast<uint64_t>(state->rate);
            break;
        case FMOD_TIMEUNIT_PCM:
            value = frames;
            break;
        case FMOD_TIMEUNIT_PCMBYTES:
            value = frames * static_cast<uint64_t>(state->channels * fmodstandin::BytesPerSample(state->format));
            break;
        default:
            return FMOD_ERR_FORMAT;
    }
    *length = static_cast<unsigned int>(std::min<uint64_t>(value, 0xfffffffeu));
    return FMOD_OK;
}

FMOD_RESULT Sound::getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits) {
    LibraryGuard guard(LibraryLock());
    if (type != nullptr)
        *type = state->type;
    if (format != nullptr)
        *format = state->format;
    if (channels != nullptr)
        *channels = state->channels;
    if (bits != nullptr)
        *bits = fmodstandin::BytesPerSample(state->format) * 8;
    return FMOD_OK;
}

FMOD_RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority) {
    LibraryGuard guard(LibraryLock());
    if (frequency != nullptr)
        *frequency = static_cast<float>(state->rate);
    if (volume != nullptr)
        *volume = state->volume;
    if (pan != nullptr)
        *pan = 0.0f;
    if (priority != nullptr)
        *priority = state->priority;
    return FMOD_OK;
}

FMOD_RESULT Sound::setDefaults(float frequency, float volume, float, int priority) {
    LibraryGuard guard(LibraryLock());
    // All values are checked before one is stored, so a refused call changes nothing. A volume out
    // of range is clamped, not refused: 1.7 becomes 1.0. The pan is ignored, and getDefaults
    // reports 0.
    if (!std::isfinite(frequency) || !std::isfinite(volume) || priority < 0 || priority > 256)
        return FMOD_ERR_INVALID_PARAM;
    if (frequency > 0.0f)
        state->rate = static_cast<int>(frequency);
    state->volume = std::clamp(volume, 0.0f, 1.0f);
    state->priority = priority;
    return FMOD_OK;
}

FMOD_RESULT Sound::set3DMinMaxDistance(float minimum, float maximum) {
    LibraryGuard guard(LibraryLock());
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum < 0.0f || maximum < minimum)
        return FMOD_ERR_INVALID_PARAM;
    state->minDistance = minimum;
    state->maxDistance = maximum;
    return FMOD_OK;
}

FMOD_RESULT Sound::get3DMinMaxDistance(float* minimum, float* maximum) {
    LibraryGuard guard(LibraryLock());
    if (minimum != nullptr)
        *minimum = state->minDistance;
    if (maximum != nullptr)
        *maximum = state->maxDistance;
    return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* mode) {
    LibraryGuard guard(LibraryLock());
    if (mode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mode = state->mode;
    return FMOD_OK;
}

FMOD_RESULT Sound::setMode(FMOD_MODE mode) {
    LibraryGuard guard(LibraryLock());
    constexpr FMOD_MODE kLoops = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
    constexpr FMOD_MODE kSpace = FMOD_2D | FMOD_3D | FMOD_3D_HEADRELATIVE | FMOD_3D_WORLDRELATIVE;
    // The loop bits and the 2D/3D bits are replaced as separate sets, each only if the call names
    // a bit of it. FMOD_LOOP_NORMAL alone thus leaves a 3D sound 3D, and bits outside both sets
    // are ignored.
    if ((mode & kLoops) != 0)
        state->mode = (state->mode & ~kLoops) | (mode & kLoops);
    if ((mode & kSpace) != 0)
        state->mode = (state->mode & ~kSpace) | (mode & kSpace);
    // The stream got its loop setting when it was made, so it has to be told of a change.
    if (state->stream != nullptr)
        state->stream->SetLoop(state->Loops());
    return FMOD_OK;
}

FMOD_RESULT Sound::getOpenState(FMOD_OPENSTATE* openstate, unsigned int* percentbuffered, bool* starving) {
    LibraryGuard guard(LibraryLock());
    // createSound returns a sound only once it is open, so the state is always ready.
    if (openstate != nullptr)
        *openstate = FMOD_OPENSTATE_READY;
    if (percentbuffered != nullptr)
        *percentbuffered = 100;
    if (starving != nullptr)
        *starving = state->stream != nullptr && state->stream->AvailableFrames() == 0 && !state->stream->Finished();
    return FMOD_OK;
}

FMOD_RESULT Sound::lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                        unsigned int* len2) {
    LibraryGuard guard(LibraryLock());
    if (ptr1 == nullptr || len1 == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Only sounds with samples in memory can be locked; a stream has none.
    if (state->samples == nullptr)
        return FMOD_ERR_BADCOMMAND;
    if (state->locked)
        return FMOD_ERR_ALREADYLOCKED;
    std::vector<uint8_t>& bytes = state->samples->bytes;
    if (offset >= bytes.size() || length == 0)
        return FMOD_ERR_INVALID_PARAM;
    // With 1000 bytes, offset 800 and length 500, the first region is the 200 bytes up to the end
    // and the second the 300 bytes from the start.
    const size_t first = std::min<size_t>(length, bytes.size() - offset);
    *ptr1 = bytes.data() + offset;
    *len1 = static_cast<unsigned int>(first);
    // Capped at the offset so that the regions never overlap: in the same buffer a length of 5000
    // gives 200 and 800 bytes, the whole buffer once.
    const size_t second = std::min<size_t>(length - first, offset);
    if (ptr2 != nullptr)
        *ptr2 = second > 0 ? bytes.data() : nullptr;
    if (len2 != nullptr)
        *len2 = static_cast<unsigned int>(second);
    state->locked = true;
    return FMOD_OK;
}

// lock hands out pointers into the samples themselves, so there is nothing to copy back and the
// arguments are not needed.
FMOD_RESULT Sound::unlock(void*, void*, unsigned int, unsigned int) {
    LibraryGuard guard(LibraryLock());
    if (!state->locked)
        return FMOD_ERR_INVALID_PARAM;
    state->locked = false;
    return FMOD_OK;
}

FMOD_RESULT Sound::setUserData(void* userdata) {
    LibraryGuard guard(LibraryLock());
    state->userData = userdata;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** userdata) {
    LibraryGuard guard(LibraryLock());
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = state->userData;
    return FMOD_OK;
}

}  // namespace FMOD
