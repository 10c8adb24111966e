/*
 * Implements event categories, a tree in which each category owns its children and has one channel
 * group. Volume, pitch, pause and mute go straight to that group and are read back from it, so the
 * category keeps no copy that could differ. Stopping works the other way round: events are not
 * listed in their category, so stopAllEvents searches the projects of the system for definitions
 * that point into this part of the tree. Each public method takes the library lock first.
 */
#include "platform/fmod/event/fmod_event_category.h"

#include "platform/fmod/event/event_core.h"
#include "platform/fmod/event/fmod_event_project.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/library_lock.h"

namespace FMOD {
namespace {

using fmodstandin::CategoryCore;
using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;

// Climbs the parent links from the category, which counts as within itself. For master, then sfx,
// then guns, guns is within sfx but sfx is not within guns. A null category, as in a definition
// without one, is within nothing.
bool Within(const CategoryCore* category, const CategoryCore* ancestor) {
    for (; category != nullptr; category = category->parent)
        if (category == ancestor)
            return true;
    return false;
}

}  // namespace

EventCategory::EventCategory(std::unique_ptr<CategoryCore> core) : core(std::move(core)) {}

// The core owns the child categories, so destroying one category destroys everything below it, and
// pointers to those children handed out earlier become invalid.
EventCategory::~EventCategory() = default;

FMOD_RESULT EventCategory::getInfo(int* index, char** name) {
    LibraryGuard guard(LibraryLock());
    if (index != nullptr)
        *index = core->index;
    if (name != nullptr)
        *name = const_cast<char*>(core->name.c_str());
    return FMOD_OK;
}

// The top category has no parent and gives null with FMOD_OK.
FMOD_RESULT EventCategory::getParentCategory(EventCategory** category) {
    LibraryGuard guard(LibraryLock());
    if (category == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *category = core->parent != nullptr ? core->parent->api : nullptr;
    return FMOD_OK;
}

FMOD_RESULT EventCategory::getNumCategories(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(core->children.size());
    return FMOD_OK;
}

FMOD_RESULT EventCategory::getCategoryByIndex(int index, EventCategory** category) {
    LibraryGuard guard(LibraryLock());
    // With two children, 0 and 1 are valid, and -1 and 2 are refused without touching the output.
    if (category == nullptr || index < 0 || static_cast<size_t>(index) >= core->children.size())
        return FMOD_ERR_INVALID_PARAM;
    *category = core->children[static_cast<size_t>(index)].get();
    return FMOD_OK;
}

FMOD_RESULT EventCategory::getCategory(const char* name, EventCategory** category) {
    LibraryGuard guard(LibraryLock());
    // A null name has to be refused here, because NameMatches takes null as matching everything
    // and the first child would be returned.
    if (name == nullptr || category == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Searches direct children only, ignoring case, and the first match wins. The output is left
    // as it was when none matches.
    for (const auto& child : core->children) {
        if (fmodstandin::NameMatches(child->core->name, name)) {
            *category = child.get();
            return FMOD_OK;
        }
    }
    return FMOD_ERR_EVENT_NOTFOUND;
}

FMOD_RESULT EventCategory::stopAllEvents() {
    LibraryGuard guard(LibraryLock());
    // Covers all projects of the system, as categories are not tied to one project, and includes
    // events in categories below this one. The lists are walked in place, so StopInstance must not
    // add or remove instances.
    for (FMOD::EventProject* project : core->system->projects)
        for (const auto& definition : project->Core().events)
            if (Within(definition->category, core.get()))
                for (const auto& instance : definition->instances)
                    fmodstandin::StopInstance(*instance);
    return FMOD_OK;
}

FMOD_RESULT EventCategory::setVolume(float volume) {
    LibraryGuard guard(LibraryLock());
    return core->group->setVolume(volume);
}

FMOD_RESULT EventCategory::getVolume(float* volume) {
    LibraryGuard guard(LibraryLock());
    return core->group->getVolume(volume);
}

FMOD_RESULT EventCategory::setPitch(float pitch) {
    LibraryGuard guard(LibraryLock());
    return core->group->setPitch(pitch);
}

FMOD_RESULT EventCategory::getPitch(float* pitch) {
    LibraryGuard guard(LibraryLock());
    return core->group->getPitch(pitch);
}

FMOD_RESULT EventCategory::setPaused(bool paused) {
    LibraryGuard guard(LibraryLock());
    // Pauses the group without changing the paused flag in the event records, so Event::getPaused
    // still answers with the event's own setting. Mute below works the same way.
    return core->group->setPaused(paused);
}

FMOD_RESULT EventCategory::getPaused(bool* paused) {
    LibraryGuard guard(LibraryLock());
    return core->group->getPaused(paused);
}

FMOD_RESULT EventCategory::setMute(bool mute) {
    LibraryGuard guard(LibraryLock());
    return core->group->setMute(mute);
}

FMOD_RESULT EventCategory::getMute(bool* mute) {
    LibraryGuard guard(LibraryLock());
    return core->group->getMute(mute);
}

FMOD_RESULT EventCategory::getChannelGroup(ChannelGroup** channelgroup) {
    LibraryGuard guard(LibraryLock());
    if (channelgroup == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *channelgroup = core->group;
    return FMOD_OK;
}

}  // namespace FMOD
