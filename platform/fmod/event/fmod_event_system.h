#pragma once

#include <memory>

#include "platform/fmod/event/fmod_event_common.h"

namespace fmodstandin {
struct EventSystemCore;
}

namespace FMOD {

class Event;
class EventCategory;
class EventProject;
class EventReverb;
class MusicSystem;
class System;

// The event system over one sound system: loads projects, hands out their events, keeps the
// categories, the music system, the reverb presets of the projects and the placed reverbs.
class EventSystem {
public:
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata,
                     FMOD_EVENT_INITFLAGS eventflags = FMOD_EVENT_INIT_NORMAL);
    FMOD_RESULT release();
    FMOD_RESULT update();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT getVersion(unsigned int* version);
    FMOD_RESULT load(const char* name_or_data, FMOD_EVENT_LOADINFO* loadinfo, EventProject** project);
    FMOD_RESULT unload();
    FMOD_RESULT getNumProjects(int* count);
    FMOD_RESULT getProjectByIndex(int index, EventProject** project);
    FMOD_RESULT getNumEvents(int* count);
    // Events numbered across the loaded projects in their loading order.
    FMOD_RESULT getEventBySystemID(unsigned int systemid, FMOD_EVENT_MODE mode, Event** event);
    // "project/group/event".
    FMOD_RESULT getEvent(const char* name, FMOD_EVENT_MODE mode, Event** event);
    // By name ("master" is the top), ignoring case; a path from "master" also finds it.
    FMOD_RESULT getCategory(const char* name, EventCategory** category);
    FMOD_RESULT getMusicSystem(MusicSystem** musicsystem);
    FMOD_RESULT getNumReverbPresets(int* count);
    FMOD_RESULT getReverbPresetByIndex(int index, FMOD_REVERB_PROPERTIES* props, char** name);
    FMOD_RESULT getReverbPreset(const char* name, FMOD_REVERB_PROPERTIES* props, int* index);
    FMOD_RESULT createEventReverb(EventReverb** reverb);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_PROPERTIES* props);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_PROPERTIES* props);
    FMOD_RESULT setReverbAmbientProperties(FMOD_REVERB_PROPERTIES* props);
    FMOD_RESULT getReverbAmbientProperties(FMOD_REVERB_PROPERTIES* props);
    FMOD_RESULT set3DNumListeners(int numlisteners);
    FMOD_RESULT getMemoryInfo(unsigned int memorybits, unsigned int event_memorybits, unsigned int* memoryused,
                              void* memoryused_details);

    // The stand-in's own.
    EventSystem();
    ~EventSystem();
    fmodstandin::EventSystemCore& Core() { return *core; }

private:
    std::unique_ptr<fmodstandin::EventSystemCore> core;
};

FMOD_RESULT EventSystem_Create(EventSystem** eventsystem);

// The network event system (live tweaking from the sound designers' tool): it opens no port here.
FMOD_RESULT NetEventSystem_Init(EventSystem* eventsystem, unsigned short port = 0);
FMOD_RESULT NetEventSystem_Update();
FMOD_RESULT NetEventSystem_Shutdown();

}  // namespace FMOD
