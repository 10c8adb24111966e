/*
 * Answers queries on a loaded project and its tree of groups, and hands out events from them. The
 * project core owns the event definitions in one flat list while the groups hold plain pointers to
 * them, so lookups by path, by index and by project id all end in HandOut. Calls hold the library
 * lock while they touch this state, and the event system makes some of them with the lock already
 * held, so it has to be re-entrant. Once a project is released, its groups and definitions must
 * not be used.
 */
#include "platform/fmod/event/fmod_event_project.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/fmod/event/event_core.h"
#include "platform/fmod/event/fmod_event.h"
#include "platform/fmod/event/fmod_event_system.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/library_lock.h"

namespace FMOD {
namespace {

using fmodstandin::EventDefinition;
using fmodstandin::GroupCore;
using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;
using fmodstandin::ProjectCore;

// What a sample of a definition holds, for the memory report.
unsigned int SampleBytes(const EventDefinition& definition) {
    unsigned int total = 0;
    // Slots start out null, one for each sound of the event; a null slot adds nothing, nor does a
    // sample whose length can't be read.
    for (Sound* sample : definition.samples) {
        unsigned int bytes = 0;
        if (sample != nullptr && sample->getLength(&bytes, FMOD_TIMEUNIT_PCMBYTES) == FMOD_OK)
            total += bytes;
    }
    return total;
}

constexpr unsigned int kEventBytes = 512;

// With the info-only flag the caller gets the definition's shared info handle and no instance is
// taken. Otherwise TakeInstance picks the instance and sets the result, so a failure there reaches
// the caller unchanged. No other mode bit is looked at here.
FMOD_RESULT HandOut(EventDefinition& definition, FMOD_EVENT_MODE mode, Event** event) {
    if ((mode & FMOD_EVENT_INFOONLY) != 0) {
        *event = definition.info->handle;
        return FMOD_OK;
    }
    FMOD_RESULT result = FMOD_OK;
    *event = fmodstandin::TakeInstance(definition, &result);
    return result;
}

// Appends the group's own events first, then those of its child groups, depth first.
void CollectEvents(GroupCore& group, std::vector<EventDefinition*>& out) {
    out.insert(out.end(), group.events.begin(), group.events.end());
    for (const auto& child : group.groups)
        CollectEvents(*child, out);
}

}  // namespace

EventProject::EventProject(std::unique_ptr<ProjectCore> core) : core(std::move(core)) {}

// Defined here because the header only forward-declares ProjectCore, and unique_ptr needs the
// complete type to delete it.
EventProject::~EventProject() = default;

FMOD_RESULT EventProject::release() {
    LibraryGuard guard(LibraryLock());
    fmodstandin::EventSystemCore& system = *core->system;
    for (const auto& definition : core->events)
        fmodstandin::DestroyDefinition(*definition);
    // EventSystem::unload loops until this list is empty, so it relies on the removal to end.
    system.projects.erase(std::remove(system.projects.begin(), system.projects.end(), this), system.projects.end());
    fmodstandin::RemoveProjectMusic(system, *core);
    // Frees the core as well, so nothing after this may touch a member. The project must have been
    // made with new, as EventSystem::load does.
    delete this;
    return FMOD_OK;
}

FMOD_RESULT EventProject::getInfo(FMOD_EVENT_PROJECTINFO* info) {
    LibraryGuard guard(LibraryLock());
    if (info == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    const auto& banks = core->model->banks;
    std::snprintf(info->name, sizeof(info->name), "%s", core->model->name.c_str());
    // The place in the loading order at this moment: it drops by one when a project loaded earlier
    // is released.
    info->index = static_cast<int>(std::find(core->system->projects.begin(), core->system->projects.end(), this) -
                                   core->system->projects.begin());
    info->numevents = static_cast<int>(core->events.size());
    int instances = 0;
    int playing = 0;
    for (const auto& definition : core->events) {
        instances += static_cast<int>(definition->instances.size());
        for (const auto& instance : definition->instances)
            playing += instance->playing ? 1 : 0;
    }
    info->numinstances = instances;
    info->numplayingevents = playing;
    if (info->wavebankinfo != nullptr) {
        // maxwavebanks is the array's capacity on the way in and the full count of banks on the
        // way out: with 5 banks and a capacity of 3, three records are filled and 5 is returned. A
        // negative capacity counts as 0, since the cast to size_t would make it huge.
        const size_t filled = std::min(banks.size(), static_cast<size_t>(std::max(info->maxwavebanks, 0)));
        for (size_t i = 0; i < filled; ++i) {
            FMOD_EVENT_WAVEBANKINFO& bank = info->wavebankinfo[i];
            bank = {};
            std::snprintf(bank.name, sizeof(bank.name), "%s", banks[i].name.c_str());
            bank.type = banks[i].type;
        }
    }
    info->maxwavebanks = static_cast<int>(banks.size());
    return FMOD_OK;
}

FMOD_RESULT EventProject::getEvent(const char* name, FMOD_EVENT_MODE mode, Event** event) {
    LibraryGuard guard(LibraryLock());
    if (name == nullptr || event == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *event = nullptr;
    // The last slash parts the groups from the event: "a/b/c" looks for event "c" in group "b" of
    // group "a".
    const char* slash = std::strrchr(name, '/');
    if (slash == nullptr)
        return FMOD_ERR_EVENT_NOTFOUND;
    const std::string groups(name, static_cast<size_t>(slash - name));
    const std::string leaf(slash + 1);
    std::vector<std::unique_ptr<GroupCore>>* level = &core->groups;
    GroupCore* group = nullptr;
    size_t start = 0;
    // For "a/b" the first pass takes "a" and moves start to 2, the second takes "b" and moves it
    // to 4, past the length of 3. Because equality is included, the body runs at least once even
    // for an empty group path, so group is not null after the loop.
    while (start <= groups.size()) {
        const size_t end = std::min(groups.find('/', start), groups.size());
        const std::string part = groups.substr(start, end - start);
        const auto found = std::find_if(level->begin(), level->end(),
                                        [&part](const auto& candidate) { return candidate->model->name == part; });
        if (found == level->end())
            return FMOD_ERR_EVENT_NOTFOUND;
        group = found->get();
        level = &group->groups;
        start = end + 1;
    }
    for (EventDefinition* definition : group->events)
        if (definition->model->name == leaf)
            return HandOut(*definition, mode, event);
    return FMOD_ERR_EVENT_NOTFOUND;
}

FMOD_RESULT EventProject::getEventByProjectID(unsigned int projectid, FMOD_EVENT_MODE mode, Event** event) {
    LibraryGuard guard(LibraryLock());
    if (event == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *event = nullptr;
    // The id is the event's place in the project's flat list, the number MakeGroupCore stores as
    // projectIndex.
    if (projectid >= core->events.size())
        return FMOD_ERR_INVALID_PARAM;
    return HandOut(*core->events[projectid], mode, event);
}

FMOD_RESULT EventProject::getNumEvents(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(core->events.size());
    return FMOD_OK;
}

FMOD_RESULT EventProject::getNumGroups(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(core->groups.size());
    return FMOD_OK;
}

FMOD_RESULT EventProject::getGroupByIndex(int index, bool, EventGroup** group) {
    LibraryGuard guard(LibraryLock());
    if (group == nullptr || index < 0 || static_cast<size_t>(index) >= core->groups.size())
        return FMOD_ERR_INVALID_PARAM;
    *group = core->groups[static_cast<size_t>(index)]->api.get();
    return FMOD_OK;
}

FMOD_RESULT EventProject::getGroup(const char* name, bool, EventGroup** group) {
    LibraryGuard guard(LibraryLock());
    if (name == nullptr || group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Looks at the top-level groups only and compares the whole name, so a path such as "a/b" is
    // not split up.
    for (const auto& candidate : core->groups) {
        if (candidate->model->name == name) {
            *group = candidate->api.get();
            return FMOD_OK;
        }
    }
    return FMOD_ERR_EVENT_NOTFOUND;
}

FMOD_RESULT EventProject::stopAllEvents(bool) {
    LibraryGuard guard(LibraryLock());
    // Goes through idle instances too, whatever the flag says. StopInstance must not add or remove
    // instances, as the loop is walking that list.
    for (const auto& definition : core->events)
        for (const auto& instance : definition->instances)
            fmodstandin::StopInstance(*instance);
    return FMOD_OK;
}

FMOD_RESULT EventProject::getMemoryInfo(unsigned int, unsigned int, unsigned int* memoryused, void*) {
    LibraryGuard guard(LibraryLock());
    if (memoryused == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    unsigned int total = 0;
    // Two events, one with samples of 1000 and 2000 bytes and one with none loaded, give 512 +
    // 3000 + 512 = 4024.
    for (const auto& definition : core->events)
        total += kEventBytes + SampleBytes(*definition);
    *memoryused = total;
    return FMOD_OK;
}

FMOD_RESULT EventGroup::getInfo(int* index, char** name) {
    LibraryGuard guard(LibraryLock());
    if (index != nullptr)
        *index = core.index;
    // Points into the project's model without a copy: callers must not write to it or keep it
    // after the project is released.
    if (name != nullptr)
        *name = const_cast<char*>(core.model->name.c_str());
    return FMOD_OK;
}

// A top-level group has no parent; that gives null with FMOD_OK, not an error.
FMOD_RESULT EventGroup::getParentGroup(EventGroup** group) {
    LibraryGuard guard(LibraryLock());
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = core.parent != nullptr ? core.parent->api.get() : nullptr;
    return FMOD_OK;
}

FMOD_RESULT EventGroup::getParentProject(EventProject** project) {
    LibraryGuard guard(LibraryLock());
    if (project == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *project = core.project->api;
    return FMOD_OK;
}

FMOD_RESULT EventGroup::getNumGroups(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(core.groups.size());
    return FMOD_OK;
}

FMOD_RESULT EventGroup::getGroupByIndex(int index, bool, EventGroup** group) {
    LibraryGuard guard(LibraryLock());
    if (group == nullptr || index < 0 || static_cast<size_t>(index) >= core.groups.size())
        return FMOD_ERR_INVALID_PARAM;
    *group = core.groups[static_cast<size_t>(index)]->api.get();
    return FMOD_OK;
}

FMOD_RESULT EventGroup::getNumEvents(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(core.events.size());
    return FMOD_OK;
}

FMOD_RESULT EventGroup::getEventByIndex(int index, FMOD_EVENT_MODE mode, Event** event) {
    LibraryGuard guard(LibraryLock());
    if (event == nullptr || index < 0 || static_cast<size_t>(index) >= core.events.size())
        return FMOD_ERR_INVALID_PARAM;
    return HandOut(*core.events[static_cast<size_t>(index)], mode, event);
}

FMOD_RESULT EventGroup::getEvent(const char* name, FMOD_EVENT_MODE mode, Event** event) {
    LibraryGuard guard(LibraryLock());
    if (name == nullptr || event == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    for (EventDefinition* definition : core.events)
        if (definition->model->name == name)
            return HandOut(*definition, mode, event);
    return FMOD_ERR_EVENT_NOTFOUND;
}

FMOD_RESULT EventGroup::freeEventData(Event* event, bool) {
    LibraryGuard guard(LibraryLock());
    if (event == nullptr) {
        // Null covers the nested groups as well, at any depth.
        std::vector<EventDefinition*> all;
        CollectEvents(core, all);
        for (EventDefinition* definition : all)
            fmodstandin::FreeSamples(*definition);
        return FMOD_OK;
    }
    fmodstandin::EventRecord* record = fmodstandin::ResolveEvent(event);
    if (record == nullptr)
        return FMOD_ERR_INVALID_HANDLE;
    // The event has to sit directly in this group; one from a nested group is refused.
    if (record->definition->group != &core)
        return FMOD_ERR_INVALID_PARAM;
    // Samples belong to the definition, so this affects the other instances of the event too.
    fmodstandin::FreeSamples(*record->definition);
    return FMOD_OK;
}

FMOD_RESULT EventGroup::loadEventData() { return FMOD_OK; }

}  // namespace FMOD
