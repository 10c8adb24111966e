#include "platform/fmod/fmod_channel.h"

#include <algorithm>
#include <cmath>

#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/system_core.h"

namespace FMOD {
namespace {

using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;
using fmodstandin::Voice;

constexpr float kMaxFrequency = 768000.0f;

// Runs the operation on the channel's voice under the library lock; a gone channel answers
// FMOD_ERR_INVALID_HANDLE.
template <typename Operation>
FMOD_RESULT OnVoice(const Channel* channel, Operation operation) {
    LibraryGuard guard(LibraryLock());
    Voice* voice = fmodstandin::ResolveChannel(channel);
    if (voice == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    return operation(*voice);
}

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

FMOD_RESULT Channel::setVolume(float volume) {
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_FLOAT;
    return OnVoice(this, [volume](Voice& voice) {
        voice.volume = std::clamp(volume, 0.0f, 1.0f);
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getVolume(float* volume) { return Read(this, volume, &Voice::volume); }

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

FMOD_RESULT Channel::setPriority(int priority) {
    if (priority < 0 || priority > 256)
        return FMOD_ERR_INVALID_PARAM;
    return OnVoice(this, [priority](Voice& voice) {
        voice.priority = priority;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getPriority(int* priority) { return Read(this, priority, &Voice::priority); }

FMOD_RESULT Channel::isPlaying(bool* playing) {
    if (playing == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *playing = false;
    return OnVoice(this, [playing](Voice&) {
        *playing = true;
        return FMOD_OK;
    });
}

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

FMOD_RESULT Channel::set3DMinMaxDistance(float minimum, float maximum) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum < 0.0f || maximum < minimum)
        return FMOD_ERR_INVALID_PARAM;
    return OnVoice(this, [minimum, maximum](Voice& voice) {
        voice.minDistance = minimum;
        voice.maxDistance = maximum;
        return FMOD_OK;
    });
}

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
        if (voice.sound->stream != nullptr)
            voice.sound->stream->SetLoop(voice.loop);
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT unit) {
    if (position == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnVoice(this, [position, unit](Voice& voice) {
        const double frames = voice.position;
        if (unit == FMOD_TIMEUNIT_MS)
            *position = static_cast<unsigned int>(frames * 1000.0 / voice.sound->rate);
        else if (unit == FMOD_TIMEUNIT_PCM)
            *position = static_cast<unsigned int>(frames);
        else
            return FMOD_ERR_FORMAT;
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
