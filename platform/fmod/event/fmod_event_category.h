#pragma once

#include <memory>

#include "platform/fmod/event/fmod_event_common.h"

namespace fmodstandin {
struct CategoryCore;
}

namespace FMOD {

class ChannelGroup;

// A node of the event categories, "master" at the top; its channel group carries the volume, pitch,
// mute and pause of every event in it and below it.
class EventCategory {
public:
    FMOD_RESULT getInfo(int* index, char** name);
    FMOD_RESULT getParentCategory(EventCategory** category);
    FMOD_RESULT getNumCategories(int* count);
    FMOD_RESULT getCategoryByIndex(int index, EventCategory** category);
    FMOD_RESULT getCategory(const char* name, EventCategory** category);
    FMOD_RESULT stopAllEvents();
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setPitch(float pitch);
    FMOD_RESULT getPitch(float* pitch);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT getChannelGroup(ChannelGroup** channelgroup);

    // The stand-in's own.
    explicit EventCategory(std::unique_ptr<fmodstandin::CategoryCore> core);
    ~EventCategory();
    fmodstandin::CategoryCore& Core() { return *core; }

private:
    std::unique_ptr<fmodstandin::CategoryCore> core;
};

}  // namespace FMOD
