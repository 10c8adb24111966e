/*
 * Turns a channel handle into its live voice and reads or changes that voice's fields. Control
 * goes through OnVoice, which holds the library lock across both the lookup and the operation;
 * getters of plain fields reach it through Read. Checks that need no voice come before the lock,
 * so there a bad argument is reported ahead of a dead handle. Positions are converted to and from
 * frames, and a streamed sound needs its stream, window and counters moved together.
 */
#include "platform/fmod/fmod_channel.h"

#include <algorithm>
#include <cmath>

#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/stream_feeder.h"
#include "platform/fmod/system_core.h"

namespace FMOD {
namespace {

using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;
using fmodstandin::SoundState;
using fmodstandin::Voice;

constexpr float kMaxFrequency = 768000.0f;

// One frame holds a sample for each channel, so 16-bit stereo gives 2 * 2 = 4. A format without a
// fixed sample size can give 0, which must be ruled out before dividing by it.
uint64_t FrameBytes(const SoundState& sound) {
    return static_cast<uint64_t>(fmodstandin::BytesPerSample(sound.format)) * static_cast<uint64_t>(sound.channels);
}

// A position in a unit as the sound's frame; a byte position falls back to the start of its frame.
bool ToFrame(const SoundState& sound, unsigned int position, FMOD_TIMEUNIT unit, int64_t* frame) {
    switch (unit) {
        // The product needs 64 bits, since at 44100 Hz it passes 32 bits after about 97 seconds.
        // 1500 ms at that rate is frame 66150; fractions are dropped.
        case FMOD_TIMEUNIT_MS:
            *frame = static_cast<int64_t>(static_cast<uint64_t>(position) * static_cast<uint64_t>(sound.rate) / 1000);
            return true;
        case FMOD_TIMEUNIT_PCM:
            *frame = static_cast<int64_t>(position);
            return true;
        // With 4-byte frames, byte 10 lies in frame 2.
        case FMOD_TIMEUNIT_PCMBYTES:
            if (FrameBytes(sound) == 0)
                return false;
            *frame = static_cast<int64_t>(position / FrameBytes(sound));
            return true;
        default:
            return false;
    }
}

// Runs the operation on the channel's voice under the library lock; a gone channel answers
// FMOD_ERR_INVALID_HANDLE.
template <typename Operation>
FMOD_RESULT OnVoice(const Channel* channel, Operation operation) {
    // The guard lives until the operation has returned. The operation must not keep the voice
    // reference beyond that, as the slot may then change hands.
    LibraryGuard guard(LibraryLock());
    Voice* voice = fmodstandin::ResolveChannel(channel);
    if (voice == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    return operation(*voice);
}

// The pointer to member picks the field, and its type must match the output exactly. A dead handle
// leaves the caller's value untouched.
template <typename T>
FMOD_RESULT Read(const Channel* channel, T* out, T Voice::*field) {
    if (out == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnVoice(channel, [&](Voice& voice) {
        *out = voice.*field;
        return FMOD_OK;
    });
}

}  // namespace

FMOD_RESULT Channel::stop() {
    return OnVoice(this, [](Voice& voice) {
        fmodstandin::StopVoice(voice);
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::setPaused(bool paused) {
    return OnVoice(this, [paused](Voice& voice) {
        voice.paused = paused;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getPaused(bool* paused) { return Read(this, paused, &Voice::paused); }

// NaN is refused before the clamp, because its comparisons are all false and it would pass through
// unchanged. A finite value out of range is no error: 1.5 is stored as 1.
FMOD_RESULT Channel::setVolume(float volume) {
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_FLOAT;
    return OnVoice(this, [volume](Voice& voice) {
        voice.volume = std::clamp(volume, 0.0f, 1.0f);
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getVolume(float* volume) { return Read(this, volume, &Voice::volume); }

// A negative request becomes 0, and one above the limit becomes the limit; both answer FMOD_OK.
FMOD_RESULT Channel::setFrequency(float frequency) {
    if (!std::isfinite(frequency))
        return FMOD_ERR_INVALID_FLOAT;
    return OnVoice(this, [frequency](Voice& voice) {
        voice.frequency = std::clamp(frequency, 0.0f, kMaxFrequency);
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getFrequency(float* frequency) { return Read(this, frequency, &Voice::frequency); }

FMOD_RESULT Channel::setMute(bool mute) {
    return OnVoice(this, [mute](Voice& voice) {
        voice.mute = mute;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getMute(bool* mute) { return Read(this, mute, &Voice::mute); }

// Both ends of the range are valid, and a value outside it is refused rather than clamped as
// volume is.
FMOD_RESULT Channel::setPriority(int priority) {
    if (priority < 0 || priority > 256)
        return FMOD_ERR_INVALID_PARAM;
    return OnVoice(this, [priority](Voice& voice) {
        voice.priority = priority;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getPriority(int* priority) { return Read(this, priority, &Voice::priority); }

// A gone channel answers twice over: false in the output and FMOD_ERR_INVALID_HANDLE as the
// result. A paused voice still counts as playing, since only its existence is tested.
FMOD_RESULT Channel::isPlaying(bool* playing) {
    if (playing == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *playing = false;
    return OnVoice(this, [playing](Voice&) {
        *playing = true;
        return FMOD_OK;
    });
}

// Null puts the voice back below the master group. A group of another system is refused, because
// groups find their voices by scanning only their own core.
FMOD_RESULT Channel::setChannelGroup(ChannelGroup* group) {
    return OnVoice(this, [group](Voice& voice) {
        fmodstandin::SystemCore& core = *voice.sound->core;
        if (group == nullptr) {
            voice.group = &core.master->State();
            return FMOD_OK;
        }
        if (group->State().core != &core)
            return FMOD_ERR_INVALID_PARAM;
        voice.group = &group->State();
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getChannelGroup(ChannelGroup** group) {
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = nullptr;
    return OnVoice(this, [group](Voice& voice) {
        *group = voice.group->api;
        return FMOD_OK;
    });
}

// A null pointer leaves that attribute as it was. The position is checked whole before anything is
// stored, so a refused one changes neither position nor velocity.
FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity) {
    return OnVoice(this, [position, velocity](Voice& voice) {
        if (!voice.is3D)
            return FMOD_ERR_NEEDS3D;
        if (position != nullptr) {
            if (!std::isfinite(position->x) || !std::isfinite(position->y) || !std::isfinite(position->z))
                return FMOD_ERR_INVALID_FLOAT;
            voice.position3D = *position;
        }
        if (velocity != nullptr)
            voice.velocity3D = *velocity;
        return FMOD_OK;
    });
}

// Unlike the setter this does not ask for a 3D voice; a 2D one answers with whatever values it
// holds.
FMOD_RESULT Channel::get3DAttributes(FMOD_VECTOR* position, FMOD_VECTOR* velocity) {
    return OnVoice(this, [position, velocity](Voice& voice) {
        if (position != nullptr)
            *position = voice.position3D;
        if (velocity != nullptr)
            *velocity = voice.velocity3D;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::set3DConeOrientation(FMOD_VECTOR* orientation) {
    if (orientation == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnVoice(this, [orientation](Voice& voice) {
        voice.cone = *orientation;
        return FMOD_OK;
    });
}

// Equal distances are allowed. Both values are checked before either is stored, so a refused pair
// leaves the old one complete.
FMOD_RESULT Channel::set3DMinMaxDistance(float minimum, float maximum) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum < 0.0f || maximum < minimum)
        return FMOD_ERR_INVALID_PARAM;
    return OnVoice(this, [minimum, maximum](Voice& voice) {
        voice.minDistance = minimum;
        voice.maxDistance = maximum;
        return FMOD_OK;
    });
}

// Each pair of settings is handled on its own, and a pair with no flag given stays as it was, so
// FMOD_DEFAULT changes nothing. If opposing flags are both given, looping, 3D and head-relative
// win. FMOD_LOOP_BIDI switches on the same loop flag as FMOD_LOOP_NORMAL.
FMOD_RESULT Channel::setMode(FMOD_MODE mode) {
    return OnVoice(this, [mode](Voice& voice) {
        if ((mode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)) != 0)
            voice.loop = true;
        else if ((mode & FMOD_LOOP_OFF) != 0)
            voice.loop = false;
        if ((mode & FMOD_3D) != 0)
            voice.is3D = true;
        else if ((mode & FMOD_2D) != 0)
            voice.is3D = false;
        if ((mode & FMOD_3D_HEADRELATIVE) != 0)
            voice.headRelative = true;
        else if ((mode & FMOD_3D_WORLDRELATIVE) != 0)
            voice.headRelative = false;
        // The stream has a loop setting of its own, which must follow the voice's.
        if (voice.sound->stream != nullptr)
            voice.sound->stream->SetLoop(voice.loop);
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT unit) {
    return OnVoice(this, [position, unit](Voice& voice) {
        SoundState& sound = *voice.sound;
        int64_t frame = 0;
        if (!ToFrame(sound, position, unit, &frame))
            return FMOD_ERR_FORMAT;
        // The length itself is already past the end: 1000 frames allow 0 to 999. A negative length
        // skips the test, leaving a stream's Seek to decide.
        if (sound.frames >= 0 && frame >= sound.frames)
            return FMOD_ERR_INVALID_POSITION;
        if (sound.stream == nullptr) {
            voice.position = static_cast<double>(frame);
            return FMOD_OK;
        }
        // Seeking comes before any change to the voice, so a refusal leaves its window and
        // counters intact.
        if (!sound.stream->Seek(frame))
            return FMOD_ERR_INVALID_POSITION;
        // The window holds samples from before the jump. It is emptied together with the position
        // inside it and the count of frames taken, because getPosition combines all three.
        voice.window.clear();
        voice.position = 0.0;
        voice.streamTaken = 0;
        sound.core->feeder->Wake();
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT unit) {
    if (position == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnVoice(this, [position, unit](Voice& voice) {
        SoundState& sound = *voice.sound;
        int64_t frame = static_cast<int64_t>(voice.position);
        if (sound.stream != nullptr) {
            // The frame being played: what the channel took from the ring, less what it still holds.
            const uint64_t held = voice.window.size() / static_cast<size_t>(sound.stream->Channels());
            // With 4096 frames taken, 1000 still held and position 10, this asks for frame 4096 -
            // 1000 + 10 = 3106 of the stream's output. The minimum keeps the subtraction from
            // wrapping below zero.
            frame = sound.stream->FrameOf(voice.streamTaken - std::min<uint64_t>(held, voice.streamTaken) +
                                          static_cast<uint64_t>(voice.position));
        }
        // Worked out in 64 bits and then capped, not wrapped: 1.2 billion frames of 4 bytes answer
        // 4294967295.
        uint64_t value = 0;
        switch (unit) {
            case FMOD_TIMEUNIT_MS:
                value = static_cast<uint64_t>(frame) * 1000 / static_cast<uint64_t>(sound.rate);
                break;
            case FMOD_TIMEUNIT_PCM:
                value = static_cast<uint64_t>(frame);
                break;
            case FMOD_TIMEUNIT_PCMBYTES:
                value = static_cast<uint64_t>(frame) * FrameBytes(sound);
                break;
            // An unknown unit leaves the caller's position unwritten.
            default:
                return FMOD_ERR_FORMAT;
        }
        *position = static_cast<unsigned int>(std::min<uint64_t>(value, 0xffffffffu));
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getCurrentSound(Sound** sound) {
    if (sound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    return OnVoice(this, [sound](Voice& voice) {
        *sound = voice.sound->api;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::setUserData(void* userdata) {
    return OnVoice(this, [userdata](Voice& voice) {
        voice.userData = userdata;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getUserData(void** userdata) { return Read(this, userdata, &Voice::userData); }

}  // namespace FMOD
