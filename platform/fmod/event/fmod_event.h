#pragma once

#include <memory>

#include "platform/fmod/event/fmod_event_common.h"

namespace fmodstandin {
struct ParameterState;
}

namespace FMOD {

class ChannelGroup;
class EventCategory;
class EventGroup;
class EventParameter;

// An event of a loaded project: the info-only event of its definition (queries and the
// definition's own properties) or one playable instance. A handle: an instance taken over by a
// later getEvent, or whose project went, answers FMOD_ERR_INVALID_HANDLE.
class Event {
public:
    FMOD_RESULT start();
    FMOD_RESULT stop(bool immediate = false);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity,
                                const FMOD_VECTOR* orientation = nullptr);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* position, FMOD_VECTOR* velocity, FMOD_VECTOR* orientation = nullptr);
    FMOD_RESULT getState(FMOD_EVENT_STATE* state);
    FMOD_RESULT getInfo(int* index, char** name, FMOD_EVENT_INFO* info);
    // Integer properties (mode, position mode, one-shot, priority, playbacks) are ints, the others floats.
    FMOD_RESULT getPropertyByIndex(int propertyindex, void* value, bool this_instance = false);
    FMOD_RESULT setPropertyByIndex(int propertyindex, void* value, bool this_instance = false);
    // The event's own named properties, floats.
    FMOD_RESULT getProperty(const char* propertyname, void* value, bool this_instance = false);
    FMOD_RESULT getParameter(const char* name, EventParameter** parameter);
    FMOD_RESULT getParameterByIndex(int index, EventParameter** parameter);
    FMOD_RESULT getNumParameters(int* count);
    FMOD_RESULT setCallback(FMOD_EVENT_CALLBACK callback, void* userdata);
    FMOD_RESULT getChannelGroup(ChannelGroup** channelgroup);
    FMOD_RESULT getParentGroup(EventGroup** group);
    FMOD_RESULT getCategory(EventCategory** category);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
};

// A parameter of an event: its value drives the event's volume or pitch.
class EventParameter {
public:
    FMOD_RESULT getInfo(int* index, char** name);
    FMOD_RESULT getRange(float* rangemin, float* rangemax);
    // Values outside the range are held at its ends.
    FMOD_RESULT setValue(float value);
    FMOD_RESULT getValue(float* value);
    // Lets a looping event play out its sound and end.
    FMOD_RESULT keyOff();

    // The stand-in's own: the parameter's state.
    explicit EventParameter(std::unique_ptr<fmodstandin::ParameterState> state);
    ~EventParameter();
    fmodstandin::ParameterState& State() { return *state; }

private:
    std::unique_ptr<fmodstandin::ParameterState> state;
};

}  // namespace FMOD
