/*
 * Carries out calls on event handles and event parameters by reading and changing the EventRecord
 * behind them, under the library lock. An Event has no fields, so its methods pass their this
 * pointer to a lookup: OnRecord for what the info-only event may do too, OnInstance for what needs
 * a playable instance. The Event methods refuse a null required pointer before that lookup, so a
 * stale handle with a bad pointer reports the pointer. Setters that affect the sound store the
 * value in the record and then pass it on, which lets the getters answer from the record alone. An
 * EventParameter owns its state instead and reaches its record through the owner pointer.
 */
#include "platform/fmod/event/fmod_event.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/fmod/event/event_core.h"
#include "platform/fmod/event/fmod_event_category.h"
#include "platform/fmod/event/fmod_event_project.h"
#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/library_lock.h"

namespace FMOD {
namespace {

using fmodstandin::EventRecord;
using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;

// Runs the operation on the record behind the handle, or returns FMOD_ERR_INVALID_HANDLE when that
// record is gone. The guard lives until the operation has returned, so lookup and use form one
// step under the lock; a reference to the record must not be kept beyond the operation.
template <typename Operation>
FMOD_RESULT OnRecord(const Event* event, Operation operation) {
    LibraryGuard guard(LibraryLock());
    EventRecord* record = fmodstandin::ResolveEvent(event);
    if (record == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    return operation(*record);
}

// The same, for what only an instance can do.
template <typename Operation>
FMOD_RESULT OnInstance(const Event* event, Operation operation) {
    return OnRecord(event, [&operation](EventRecord& record) {
        // Tested after the handle is resolved, so a stale handle reports FMOD_ERR_INVALID_HANDLE,
        // and a live info-only event reports FMOD_ERR_EVENT_INFOONLY without running the
        // operation.
        if (record.infoOnly)
            return FMOD_ERR_EVENT_INFOONLY;
        return operation(record);
    });
}

// A null vector passes, because to set3DAttributes null means that the stored value stays as it
// is.
bool Finite(const FMOD_VECTOR* v) {
    return v == nullptr || (std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z));
}

}  // namespace

FMOD_RESULT Event::start() {
    return OnInstance(this, [](EventRecord& r) { return fmodstandin::StartInstance(r); });
}

FMOD_RESULT Event::stop(bool) {
    return OnInstance(this, [](EventRecord& record) {
        fmodstandin::StopInstance(record);
        return FMOD_OK;
    });
}

FMOD_RESULT Event::setPaused(bool paused) {
    return OnInstance(this, [paused](EventRecord& record) {
        // Stored even when no channel exists, so getPaused and getState answer with the last value
        // set and not with what the channel does.
        record.paused = paused;
        if (record.channel != nullptr)
            record.channel->setPaused(paused);
        return FMOD_OK;
    });
}

FMOD_RESULT Event::getPaused(bool* paused) {
    if (paused == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnRecord(this, [paused](EventRecord& record) {
        *paused = record.paused;
        return FMOD_OK;
    });
}

FMOD_RESULT Event::setVolume(float volume) {
    // Infinity and NaN are refused here because the clamp below would turn infinity into 1 and let
    // NaN through. Finite values out of range are accepted and held at the ends: 1.5 is stored as
    // 1.0 and -0.2 as 0.0.
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_FLOAT;
    return OnInstance(this, [volume](EventRecord& record) {
        record.volume = std::clamp(volume, 0.0f, 1.0f);
        fmodstandin::ApplyToChannel(record);
        return FMOD_OK;
    });
}

FMOD_RESULT Event::getVolume(float* volume) {
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnRecord(this, [volume](EventRecord& record) {
        *volume = record.volume;
        return FMOD_OK;
    });
}

FMOD_RESULT Event::setMute(bool mute) {
    return OnInstance(this, [mute](EventRecord& record) {
        record.mute = mute;
        // Mute goes to the instance's channel group and not to its channel, so it does not depend
        // on a sound playing. The group must be set for an instance. The flag above is stored
        // first and stays changed even if the group returns an error.
        return record.group->setMute(mute);
    });
}

FMOD_RESULT Event::getMute(bool* mute) {
    if (mute == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnRecord(this, [mute](EventRecord& record) {
        *mute = record.mute;
        return FMOD_OK;
    });
}

FMOD_RESULT Event::set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity,
                                   const FMOD_VECTOR* orientation) {
    // All three vectors are checked before the first is stored, so one bad component leaves the
    // whole record unchanged.
    if (!Finite(position) || !Finite(velocity) || !Finite(orientation))
        return FMOD_ERR_INVALID_FLOAT;
    // Allowed on the info-only event as well, where it changes that event's own record.
    return OnRecord(this, [=](EventRecord& record) {
        if (position != nullptr)
            record.position = *position;
        if (velocity != nullptr)
            record.velocity = *velocity;
        if (orientation != nullptr)
            record.orientation = *orientation;
        // The channel gets the attributes only in 3D mode; in 2D they are just kept in the record.
        // Both record fields are sent, so a call that gives only a position sends the last stored
        // velocity again. The orientation is not sent here, only kept for get3DAttributes.
        if ((record.mode & FMOD_3D) != 0 && record.channel != nullptr)
            record.channel->set3DAttributes(&record.position, &record.velocity);
        return FMOD_OK;
    });
}

FMOD_RESULT Event::get3DAttributes(FMOD_VECTOR* position, FMOD_VECTOR* velocity, FMOD_VECTOR* orientation) {
    return OnRecord(this, [=](EventRecord& record) {
        if (position != nullptr)
            *position = record.position;
        if (velocity != nullptr)
            *velocity = record.velocity;
        if (orientation != nullptr)
            *orientation = record.orientation;
        return FMOD_OK;
    });
}

FMOD_RESULT Event::getState(FMOD_EVENT_STATE* state) {
    if (state == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnRecord(this, [state](EventRecord& record) {
        // The info-only event is answered before the refresh, since it is not a playable instance
        // and has no playing state to report.
        if (record.infoOnly) {
            *state = FMOD_EVENT_STATE_READY | FMOD_EVENT_STATE_INFOONLY;
            return FMOD_OK;
        }
        // The playing flag can be out of date when a sound has ended by itself, so it is brought
        // up to date before it is read. A playing but paused instance then reports READY and
        // PLAYING without CHANNELSACTIVE.
        fmodstandin::RefreshInstance(record);
        *state = FMOD_EVENT_STATE_READY;
        if (record.playing) {
            *state |= FMOD_EVENT_STATE_PLAYING;
            if (!record.paused)
                *state |= FMOD_EVENT_STATE_CHANNELSACTIVE;
        }
        return FMOD_OK;
    });
}

// Each of the three outputs may be null and is then skipped. The name points into the project
// model's own string: the caller must neither write to it nor free it, and it lasts no longer than
// the model.
FMOD_RESULT Event::getInfo(int* index, char** name, FMOD_EVENT_INFO* info) {
    return OnRecord(this, [=](EventRecord& record) {
        fmodstandin::EventDefinition& definition = *record.definition;
        if (index != nullptr)
            *index = definition.projectIndex;
        if (name != nullptr)
            *name = const_cast<char*>(definition.model->name.c_str());
        if (info != nullptr) {
            int active = 0;
            int channels = 0;
            for (const auto& instance : definition.instances) {
                // Refreshed first so that instances whose sound has ended are not counted as
                // active.
                fmodstandin::RefreshInstance(*instance);
                active += instance->playing ? 1 : 0;
                channels += instance->channel != nullptr ? 1 : 0;
            }
            info->memoryused = 0;
            info->positionms = 0;
            info->lengthms = fmodstandin::EventLength(definition);
            // The info-only event reports the channels of the whole definition, an instance only
            // its own, while instancesactive covers the definition for both. With one of two
            // instances playing on a channel, the info-only event gives 1 channel and the idle
            // instance 0, and both give 1 active instance.
            info->channelsplaying = record.infoOnly ? channels : (record.channel != nullptr ? 1 : 0);
            info->instancesactive = active;
            info->projectid = static_cast<unsigned int>(definition.projectIndex);
            info->systemid = 0;
            info->audibility = 1.0f;
        }
        return FMOD_OK;
    });
}

// The caller's pointer must fit the property: a float for volume, pitch and the two distances, an
// int for the others. Nothing is written for an unknown index.
FMOD_RESULT Event::getPropertyByIndex(int propertyindex, void* value, bool) {
    if (value == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnRecord(this, [propertyindex, value](EventRecord& record) {
        switch (propertyindex) {
            case FMOD_EVENTPROPERTY_VOLUME:
                *static_cast<float*>(value) = record.propertyVolume;
                return FMOD_OK;
            case FMOD_EVENTPROPERTY_PITCH:
                *static_cast<float*>(value) = record.propertyPitch;
                return FMOD_OK;
            case FMOD_EVENTPROPERTY_PRIORITY:
                *static_cast<int*>(value) = record.priority;
                return FMOD_OK;
            // Read from the shared model, unlike the other properties here, which come from the
            // record and so can differ between instances. setPropertyByIndex has no case for it
            // and answers FMOD_ERR_INVALID_PARAM.
            case FMOD_EVENTPROPERTY_MAX_PLAYBACKS:
                *static_cast<int*>(value) = record.definition->model->maxPlaybacks;
                return FMOD_OK;
            case FMOD_EVENTPROPERTY_MODE:
                *static_cast<int*>(value) = record.mode;
                return FMOD_OK;
            case FMOD_EVENTPROPERTY_3D_MINDISTANCE:
                *static_cast<float*>(value) = record.minDistance;
                return FMOD_OK;
            case FMOD_EVENTPROPERTY_3D_MAXDISTANCE:
                *static_cast<float*>(value) = record.maxDistance;
                return FMOD_OK;
            case FMOD_EVENTPROPERTY_3D_POSITION:
                *static_cast<int*>(value) = record.positionMode;
                return FMOD_OK;
            case FMOD_EVENTPROPERTY_ONESHOT:
                *static_cast<int*>(value) = record.oneShot;
                return FMOD_OK;
            default:
                return FMOD_ERR_INVALID_PARAM;
        }
    });
}

FMOD_RESULT Event::setPropertyByIndex(int propertyindex, void* value, bool) {
    if (value == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnRecord(this, [propertyindex, value](EventRecord& record) {
        const float number = *static_cast<const float*>(value);
        const int integer = *static_cast<const int*>(value);
        switch (propertyindex) {
            case FMOD_EVENTPROPERTY_VOLUME:
                // Unlike setVolume, this has no upper limit: 2.0 is stored as 2.0.
                if (!std::isfinite(number) || number < 0.0f)
                    return FMOD_ERR_INVALID_PARAM;
                record.propertyVolume = number;
                break;
            case FMOD_EVENTPROPERTY_PITCH:
                if (!std::isfinite(number) || number < 0.0f)
                    return FMOD_ERR_INVALID_PARAM;
                record.propertyPitch = number;
                break;
            case FMOD_EVENTPROPERTY_PRIORITY:
                // Out-of-range priorities are held at the ends and not refused, so 300 becomes 256
                // and -5 becomes 0.
                record.priority = std::clamp(integer, 0, 256);
                break;
            case FMOD_EVENTPROPERTY_MODE:
                // The value must be exactly one of the two modes; a combination with other flags
                // is refused. The equality matters because set3DAttributes tests the FMOD_3D bit
                // of what is stored.
                if (integer != FMOD_2D && integer != FMOD_3D)
                    return FMOD_ERR_INVALID_PARAM;
                record.mode = integer;
                break;
            case FMOD_EVENTPROPERTY_3D_MINDISTANCE:
            case FMOD_EVENTPROPERTY_3D_MAXDISTANCE:
                if (!std::isfinite(number) || number < 0.0f)
                    return FMOD_ERR_INVALID_PARAM;
                (propertyindex == FMOD_EVENTPROPERTY_3D_MINDISTANCE ? record.minDistance : record.maxDistance) = number;
                break;
            case FMOD_EVENTPROPERTY_3D_POSITION:
                if (integer != FMOD_3D_HEADRELATIVE && integer != FMOD_3D_WORLDRELATIVE)
                    return FMOD_ERR_INVALID_PARAM;
                record.positionMode = integer;
                break;
            case FMOD_EVENTPROPERTY_ONESHOT:
                record.oneShot = integer != 0 ? 1 : 0;
                break;
            default:
                return FMOD_ERR_INVALID_PARAM;
        }
        // Reached only by cases that stored a value, since each refusal returns earlier. A playing
        // sound thus follows the change without a restart.
        fmodstandin::ApplyToChannel(record);
        return FMOD_OK;
    });
}

FMOD_RESULT Event::getProperty(const char* propertyname, void* value, bool) {
    if (propertyname == nullptr || value == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Looks through the definition's own named properties, which all its instances share. The name
    // must match exactly, including case, and the output is left untouched when nothing matches.
    return OnRecord(this, [propertyname, value](EventRecord& record) {
        for (const fmodstandin::UserPropertyModel& property : record.definition->model->properties) {
            if (property.name == propertyname) {
                *static_cast<float*>(value) = property.value;
                return FMOD_OK;
            }
        }
        return FMOD_ERR_EVENT_NOTFOUND;
    });
}

FMOD_RESULT Event::getParameter(const char* name, EventParameter** parameter) {
    if (name == nullptr || parameter == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *parameter = nullptr;
    // The output was cleared before the lookup, so it is null after a stale handle or an unknown
    // name. The parameter handed out still belongs to the record, and the caller must not delete
    // it.
    return OnRecord(this, [name, parameter](EventRecord& record) {
        for (const auto& candidate : record.parameters) {
            if (candidate->State().model->name == name) {
                *parameter = candidate.get();
                return FMOD_OK;
            }
        }
        return FMOD_ERR_EVENT_NOTFOUND;
    });
}

FMOD_RESULT Event::getParameterByIndex(int index, EventParameter** parameter) {
    if (parameter == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *parameter = nullptr;
    return OnRecord(this, [index, parameter](EventRecord& record) {
        // With three parameters, 0 to 2 are valid, and -1 and 3 are refused.
        if (index < 0 || static_cast<size_t>(index) >= record.parameters.size())
            return FMOD_ERR_INVALID_PARAM;
        *parameter = record.parameters[static_cast<size_t>(index)].get();
        return FMOD_OK;
    });
}

FMOD_RESULT Event::getNumParameters(int* count) {
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnRecord(this, [count](EventRecord& record) {
        *count = static_cast<int>(record.parameters.size());
        return FMOD_OK;
    });
}

FMOD_RESULT Event::setCallback(FMOD_EVENT_CALLBACK callback, void* userdata) {
    return OnInstance(this, [callback, userdata](EventRecord& record) {
        // Callback and user pointer replace the former pair together; a null callback clears it.
        // This pointer is separate from the one kept by setUserData.
        record.callback = callback;
        record.callbackData = userdata;
        return FMOD_OK;
    });
}

FMOD_RESULT Event::getChannelGroup(ChannelGroup** channelgroup) {
    if (channelgroup == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *channelgroup = nullptr;
    return OnInstance(this, [channelgroup](EventRecord& record) {
        *channelgroup = record.group;
        return FMOD_OK;
    });
}

FMOD_RESULT Event::getParentGroup(EventGroup** group) {
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnRecord(this, [group](EventRecord& record) {
        *group = record.definition->group->api.get();
        return FMOD_OK;
    });
}

FMOD_RESULT Event::getCategory(EventCategory** category) {
    if (category == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // A definition without a category gives null together with FMOD_OK, so callers must test the
    // pointer as well as the result.
    return OnRecord(this, [category](EventRecord& record) {
        *category = record.definition->category != nullptr ? record.definition->category->api : nullptr;
        return FMOD_OK;
    });
}

FMOD_RESULT Event::setUserData(void* userdata) {
    // Kept per record: the info-only event and each instance have their own pointer.
    return OnRecord(this, [userdata](EventRecord& record) {
        record.userData = userdata;
        return FMOD_OK;
    });
}

FMOD_RESULT Event::getUserData(void** userdata) {
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    return OnRecord(this, [userdata](EventRecord& record) {
        *userdata = record.userData;
        return FMOD_OK;
    });
}

EventParameter::EventParameter(std::unique_ptr<fmodstandin::ParameterState> state) : state(std::move(state)) {}

// Defined here because the header only declares ParameterState, and deleting the state needs the
// complete type.
EventParameter::~EventParameter() = default;

FMOD_RESULT EventParameter::getInfo(int* index, char** name) {
    LibraryGuard guard(LibraryLock());
    if (index != nullptr)
        *index = state->index;
    if (name != nullptr)
        *name = const_cast<char*>(state->model->name.c_str());
    return FMOD_OK;
}

FMOD_RESULT EventParameter::getRange(float* rangemin, float* rangemax) {
    LibraryGuard guard(LibraryLock());
    if (rangemin != nullptr)
        *rangemin = state->model->minimum;
    if (rangemax != nullptr)
        *rangemax = state->model->maximum;
    return FMOD_OK;
}

FMOD_RESULT EventParameter::setValue(float value) {
    LibraryGuard guard(LibraryLock());
    if (!std::isfinite(value))
        return FMOD_ERR_INVALID_FLOAT;
    // Checked through the owner, as parameters bypass OnInstance. The parameters of an info-only
    // event can be read but not set.
    if (state->owner->infoOnly)
        return FMOD_ERR_EVENT_INFOONLY;
    // With a range of 0 to 10, a value of 12 is stored as 10, and getValue then returns 10. The
    // clamp needs the model's minimum to be no greater than its maximum.
    state->value = std::clamp(value, state->model->minimum, state->model->maximum);
    // The parameter drives volume or pitch, so the owner's channel has to be updated for the new
    // value to be heard.
    fmodstandin::ApplyToChannel(*state->owner);
    return FMOD_OK;
}

FMOD_RESULT EventParameter::getValue(float* value) {
    LibraryGuard guard(LibraryLock());
    if (value == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *value = state->value;
    return FMOD_OK;
}

FMOD_RESULT EventParameter::keyOff() {
    LibraryGuard guard(LibraryLock());
    EventRecord& owner = *state->owner;
    if (owner.infoOnly)
        return FMOD_ERR_EVENT_INFOONLY;
    // Only turns looping off, so the current sound plays on to its end instead of being cut as
    // with Event::stop. Without a channel there is nothing to change, and the call still succeeds.
    if (owner.channel != nullptr)
        owner.channel->setMode(FMOD_LOOP_OFF);
    return FMOD_OK;
}

}  // namespace FMOD
