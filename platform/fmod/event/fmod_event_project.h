#pragma once

#include <memory>

#include "platform/fmod/event/fmod_event_common.h"

namespace fmodstandin {
struct GroupCore;
struct ProjectCore;
}  // namespace fmodstandin

namespace FMOD {

class Event;
class EventProject;

// A group of a project's events (and groups).
class EventGroup {
public:
    FMOD_RESULT getInfo(int* index, char** name);
    FMOD_RESULT getParentGroup(EventGroup** group);
    FMOD_RESULT getParentProject(EventProject** project);
    FMOD_RESULT getNumGroups(int* count);
    FMOD_RESULT getGroupByIndex(int index, bool cacheevents, EventGroup** group);
    FMOD_RESULT getNumEvents(int* count);
    FMOD_RESULT getEventByIndex(int index, FMOD_EVENT_MODE mode, Event** event);
    FMOD_RESULT getEvent(const char* name, FMOD_EVENT_MODE mode, Event** event);
    // Frees the samples the event (every event of the group with null) holds; its playing instances stop.
    FMOD_RESULT freeEventData(Event* event = nullptr, bool waituntilready = true);
    FMOD_RESULT loadEventData();

    // The stand-in's own.
    explicit EventGroup(fmodstandin::GroupCore& core) : core(core) {}
    fmodstandin::GroupCore& Core() { return core; }

private:
    fmodstandin::GroupCore& core;
};

// A loaded event project.
class EventProject {
public:
    FMOD_RESULT release();
    FMOD_RESULT getInfo(FMOD_EVENT_PROJECTINFO* info);
    // By the path of group names and the event's name, '/' between them.
    FMOD_RESULT getEvent(const char* name, FMOD_EVENT_MODE mode, Event** event);
    FMOD_RESULT getEventByProjectID(unsigned int projectid, FMOD_EVENT_MODE mode, Event** event);
    FMOD_RESULT getNumEvents(int* count);
    FMOD_RESULT getNumGroups(int* count);
    FMOD_RESULT getGroupByIndex(int index, bool cacheevents, EventGroup** group);
    FMOD_RESULT getGroup(const char* name, bool cacheevents, EventGroup** group);
    FMOD_RESULT stopAllEvents(bool immediate = false);
    FMOD_RESULT getMemoryInfo(unsigned int memorybits, unsigned int event_memorybits, unsigned int* memoryused,
                              void* memoryused_details);

    // The stand-in's own.
    explicit EventProject(std::unique_ptr<fmodstandin::ProjectCore> core);
    ~EventProject();
    fmodstandin::ProjectCore& Core() { return *core; }

private:
    std::unique_ptr<fmodstandin::ProjectCore> core;
};

}  // namespace FMOD
