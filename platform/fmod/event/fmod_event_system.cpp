/*
 * Loads event projects and ties them to the sound system below: categories become a tree of
 * channel groups, and groups and definitions are built from the project's model. Use starts with
 * EventSystem_Create and init, since load needs the master category that init makes. Events and
 * reverb presets are numbered across the loaded projects in loading order, so their numbers shift
 * when an earlier project goes. release takes the projects down first and the sound system last.
 * The library lock guards the shared core and is taken again in nested calls.
 */
#include "platform/fmod/event/fmod_event_system.h"

#include <cstring>

#include "platform/fmod/byte_source.h"
#include "platform/fmod/event/event_core.h"
#include "platform/fmod/event/fmod_event.h"
#include "platform/fmod/event/fmod_event_category.h"
#include "platform/fmod/event/fmod_event_project.h"
#include "platform/fmod/event/fmod_event_reverb.h"
#include "platform/fmod/event/fmod_music_system.h"
#include "platform/fmod/event/project_reader.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/stand_in_settings.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/system_core.h"

namespace FMOD {
namespace {

using fmodstandin::CategoryCore;
using fmodstandin::EventDefinition;
using fmodstandin::EventSystemCore;
using fmodstandin::GroupCore;
using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;
using fmodstandin::ProjectCore;

// Makes the category's channel group and hangs it below the parent's, which is how a parent's
// volume or pause reaches it. Returns null with the error in result when the channel group can't
// be made; the master has a null parent.
std::unique_ptr<EventCategory> MakeCategory(EventSystemCore& system, CategoryCore* parent, const std::string& name,
                                            int index, FMOD_RESULT* result) {
    auto core = std::make_unique<CategoryCore>();
    core->system = &system;
    core->name = name;
    core->parent = parent;
    core->index = index;
    *result = system.system->createChannelGroup(name.c_str(), &core->group);
    if (*result != FMOD_OK)
        return nullptr;
    if (parent != nullptr)
        parent->group->addGroup(core->group);
    // core is about to be moved into the category, so the raw pointer is kept to fill in the way
    // back to the public object.
    CategoryCore* raw = core.get();
    auto category = std::make_unique<EventCategory>(std::move(core));
    raw->api = category.get();
    return category;
}

// The project's categories join the tree; a category already there keeps its settings.
FMOD_RESULT MergeCategories(EventSystemCore& system, CategoryCore& parent,
                            const std::vector<fmodstandin::CategoryModel>& models) {
    for (const fmodstandin::CategoryModel& model : models) {
        CategoryCore* found = nullptr;
        for (const auto& child : parent.children)
            if (fmodstandin::NameMatches(child->Core().name, model.name.c_str()))
                found = &child->Core();
        if (found == nullptr) {
            FMOD_RESULT result = FMOD_OK;
            auto made = MakeCategory(system, &parent, model.name, static_cast<int>(parent.children.size()), &result);
            if (made == nullptr)
                return result;
            made->Core().group->setVolume(model.volume);
            made->Core().group->setPitch(model.pitch);
            found = &made->Core();
            parent.children.push_back(std::move(made));
        }
        // Subcategories are merged whether the category was found or just made, so a project can
        // add children below one that an earlier project brought.
        const FMOD_RESULT result = MergeCategories(system, *found, model.categories);
        if (result != FMOD_OK)
            return result;
    }
    return FMOD_OK;
}

// Builds the group, its definitions and its child groups, all pointing into the project's model,
// which must outlive them and stay unchanged. The project owns the definitions; the group keeps
// plain pointers.
std::unique_ptr<GroupCore> MakeGroupCore(ProjectCore& project, GroupCore* parent, const fmodstandin::GroupModel& model,
                                         int index) {
    auto group = std::make_unique<GroupCore>();
    group->project = &project;
    group->parent = parent;
    group->model = &model;
    group->index = index;
    group->api = std::make_unique<EventGroup>(*group);
    CategoryCore& master = project.system->master->Core();
    for (const auto& event : model.events) {
        auto definition = std::make_unique<EventDefinition>();
        definition->project = &project;
        definition->group = group.get();
        definition->model = event.get();
        // The categories must have been merged before this, or the lookup would miss those the
        // project brings. An event whose category isn't found goes under the master.
        definition->category = fmodstandin::FindCategory(master, event->category.c_str());
        if (definition->category == nullptr)
            definition->category = &master;
        // Taken before the push, so it equals the event's place in project.events. A group's own
        // events come before those of its children: a group with 2 events and a child with 1,
        // followed by a group with 1, gives 0 and 1, then 2, then 3.
        definition->projectIndex = static_cast<int>(project.events.size());
        definition->samples.assign(event->sounds.size(), nullptr);
        fmodstandin::MakeInfoRecord(*definition);
        group->events.push_back(definition.get());
        project.events.push_back(std::move(definition));
    }
    for (size_t i = 0; i < model.groups.size(); ++i)
        group->groups.push_back(MakeGroupCore(project, group.get(), *model.groups[i], static_cast<int>(i)));
    return group;
}

// Reads the index of each bank and keeps its path; the source is let go at the end of each pass.
// The first bank that can't be opened or read ends the load. LoadedBank points into the model's
// list of banks, so that list must not change afterwards.
FMOD_RESULT ReadBanks(ProjectCore& project, const fmodstandin::FileCallbacks& files) {
    for (const fmodstandin::BankModel& bank : project.model->banks) {
        fmodstandin::LoadedBank loaded;
        loaded.model = &bank;
        loaded.path = fmodstandin::ProjectFilePath(project, bank.file);
        FMOD_RESULT result = FMOD_OK;
        std::unique_ptr<fmodstandin::ByteSource> source =
            fmodstandin::OpenFileSource(files, loaded.path.c_str(), &result);
        if (source == nullptr)
            return result;
        if (!fmodstandin::ReadWaveBankIndex(*source, loaded.entries))
            return FMOD_ERR_FORMAT;
        project.banks.emplace(bank.name, std::move(loaded));
    }
    return FMOD_OK;
}

}  // namespace

EventSystem::EventSystem() : core(std::make_unique<EventSystemCore>()) {
    core->api = this;
    System_Create(&core->system);
}

EventSystem::~EventSystem() = default;

FMOD_RESULT EventSystem_Create(EventSystem** eventsystem) {
    if (eventsystem == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *eventsystem = new EventSystem();
    return FMOD_OK;
}

FMOD_RESULT EventSystem::init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata, FMOD_EVENT_INITFLAGS) {
    {
        // Checked in a scope of its own so that the lock is free again before the sound system
        // starts.
        LibraryGuard guard(LibraryLock());
        if (core->initialised)
            return FMOD_ERR_INITIALIZED;
    }
    // The sound system starts its threads without the library lock held.
    const FMOD_RESULT result = core->system->init(maxchannels, flags, extradriverdata);
    if (result != FMOD_OK)
        return result;
    LibraryGuard guard(LibraryLock());
    FMOD_RESULT made = FMOD_OK;
    // The master has to exist before a project loads, since load merges the project's categories
    // into it.
    core->master = MakeCategory(*core, nullptr, "master", 0, &made);
    if (core->master == nullptr)
        return made;
    auto music = std::make_unique<fmodstandin::MusicCore>();
    music->system = core.get();
    // The music gets a channel group of its own, which is not added below the master's here.
    made = core->system->createChannelGroup("music", &music->group);
    if (made != FMOD_OK)
        return made;
    core->music = std::make_unique<MusicSystem>(std::move(music));
    // Set last, so that after a failed init load and createEventReverb still refuse with
    // FMOD_ERR_UNINITIALIZED.
    core->initialised = true;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::release() {
    {
        LibraryGuard guard(LibraryLock());
        // The projects go before the categories, because their definitions point at them.
        unload();
        // A reverb takes itself off this list when released, which ends the loop. It also removes
        // its zone from the sound system, which must therefore still be there.
        while (!core->reverbs.empty())
            core->reverbs.back()->release();
        core->music.reset();
        core->master.reset();
        core->initialised = false;
    }
    // Done after the lock's scope has ended, as with the start in init. The core is still needed
    // here and goes with the delete below.
    core->system->release();
    core->system = nullptr;
    delete this;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::update() {
    // The sound system moves first so that the instances are refreshed after it. They are
    // refreshed even if that update fails, and its result is what the caller gets.
    const FMOD_RESULT result = core->system->update();
    LibraryGuard guard(LibraryLock());
    for (EventProject* project : core->projects)
        for (const auto& definition : project->Core().events)
            for (const auto& instance : definition->instances)
                fmodstandin::RefreshInstance(*instance);
    return result;
}

FMOD_RESULT EventSystem::getSystemObject(System** system) {
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = core->system;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getVersion(unsigned int* version) {
    if (version == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *version = fmodstandin::ReportedVersion();
    return FMOD_OK;
}

FMOD_RESULT EventSystem::load(const char* name_or_data, FMOD_EVENT_LOADINFO*, EventProject** project) {
    LibraryGuard guard(LibraryLock());
    if (project != nullptr)
        *project = nullptr;
    if (name_or_data == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!core->initialised)
        return FMOD_ERR_UNINITIALIZED;
    const fmodstandin::FileCallbacks files = core->system->Core().files;
    FMOD_RESULT result = FMOD_OK;
    std::unique_ptr<fmodstandin::ByteSource> source = fmodstandin::OpenFileSource(files, name_or_data, &result);
    if (source == nullptr)
        return result;
    std::unique_ptr<fmodstandin::ProjectModel> model = fmodstandin::ReadProject(*source, &result);
    // Lets go of the project file before the bank files are opened.
    source.reset();
    if (model == nullptr)
        return result;
    // The name is inside the file, so this can't be checked before it has been read. The name
    // counts, not the path: a copy in another folder is refused as well.
    for (EventProject* loaded : core->projects)
        if (loaded->Core().model->name == model->name)
            return FMOD_ERR_EVENT_ALREADY_LOADED;
    auto state = std::make_unique<ProjectCore>();
    state->system = core.get();
    state->model = std::move(model);
    const std::string name(name_or_data);
    // Keeps the folder with its last separator: "sound/game.fev" gives "sound/" and '/', while a
    // bare file name leaves both fields as they were.
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) {
        state->folder = name.substr(0, cut + 1);
        state->separator = name[cut];
    }
    // The banks come before the categories, so that a missing or bad bank fails the load with the
    // category tree untouched.
    result = ReadBanks(*state, files);
    if (result != FMOD_OK)
        return result;
    result = MergeCategories(*core, core->master->Core(), state->model->categories);
    if (result != FMOD_OK)
        return result;
    for (size_t i = 0; i < state->model->groups.size(); ++i)
        state->groups.push_back(MakeGroupCore(*state, nullptr, *state->model->groups[i], static_cast<int>(i)));
    ProjectCore* raw = state.get();
    auto* made = new EventProject(std::move(state));
    raw->api = made;
    // The list holds plain pointers; EventProject::release removes the entry and deletes the
    // object.
    core->projects.push_back(made);
    fmodstandin::AddProjectMusic(*core, *raw);
    if (project != nullptr)
        *project = made;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::unload() {
    LibraryGuard guard(LibraryLock());
    // release takes the project off the list, which ends the loop; the last one loaded goes first.
    while (!core->projects.empty())
        core->projects.back()->release();
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getNumProjects(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(core->projects.size());
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getProjectByIndex(int index, EventProject** project) {
    LibraryGuard guard(LibraryLock());
    if (project == nullptr || index < 0 || static_cast<size_t>(index) >= core->projects.size())
        return FMOD_ERR_INVALID_PARAM;
    *project = core->projects[static_cast<size_t>(index)];
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getNumEvents(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    size_t total = 0;
    for (EventProject* project : core->projects)
        total += project->Core().events.size();
    *count = static_cast<int>(total);
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getEventBySystemID(unsigned int systemid, FMOD_EVENT_MODE mode, Event** event) {
    LibraryGuard guard(LibraryLock());
    if (event == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *event = nullptr;
    // Walks the projects as one long list: with 10 and 5 events, id 12 skips the first project's
    // 10 and becomes id 2 in the second, and id 15 matches nothing.
    size_t id = systemid;
    for (EventProject* project : core->projects) {
        const size_t count = project->Core().events.size();
        if (id < count)
            return project->getEventByProjectID(static_cast<unsigned int>(id), mode, event);
        id -= count;
    }
    return FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT EventSystem::getEvent(const char* name, FMOD_EVENT_MODE mode, Event** event) {
    LibraryGuard guard(LibraryLock());
    if (name == nullptr || event == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *event = nullptr;
    // The first slash ends the project's name and EventProject::getEvent takes the rest, which
    // needs a slash of its own: "project/group/event" can be found, "project/event" can't.
    const char* slash = std::strchr(name, '/');
    if (slash == nullptr)
        return FMOD_ERR_EVENT_NOTFOUND;
    const std::string projectName(name, static_cast<size_t>(slash - name));
    for (EventProject* project : core->projects)
        if (project->Core().model->name == projectName)
            return project->getEvent(slash + 1, mode, event);
    return FMOD_ERR_EVENT_NOTFOUND;
}

FMOD_RESULT EventSystem::getCategory(const char* name, EventCategory** category) {
    LibraryGuard guard(LibraryLock());
    if (name == nullptr || category == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *category = nullptr;
    // The master is made by init, so null means there is no tree to search yet.
    if (core->master == nullptr)
        return FMOD_ERR_UNINITIALIZED;
    CategoryCore* found = fmodstandin::FindCategory(core->master->Core(), name);
    if (found == nullptr)
        return FMOD_ERR_EVENT_NOTFOUND;
    *category = found->api;
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getMusicSystem(MusicSystem** musicsystem) {
    LibraryGuard guard(LibraryLock());
    if (musicsystem == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *musicsystem = core->music.get();
    return core->music != nullptr ? FMOD_OK : FMOD_ERR_MUSIC_UNINITIALIZED;
}

namespace {

// The reverb presets of the loaded projects, in loading order.
const fmodstandin::ReverbModel* PresetAt(EventSystemCore& core, int index) {
    if (index < 0)
        return nullptr;
    // With 3 presets in the first project and 2 in the second, index 4 becomes 1 in the second,
    // and index 5 runs off the end and gives null. The caller must hold the lock.
    size_t at = static_cast<size_t>(index);
    for (EventProject* project : core.projects) {
        const auto& reverbs = project->Core().model->reverbs;
        if (at < reverbs.size())
            return &reverbs[at];
        at -= reverbs.size();
    }
    return nullptr;
}

}  // namespace

FMOD_RESULT EventSystem::getNumReverbPresets(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    size_t total = 0;
    for (EventProject* project : core->projects)
        total += project->Core().model->reverbs.size();
    *count = static_cast<int>(total);
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getReverbPresetByIndex(int index, FMOD_REVERB_PROPERTIES* props, char** name) {
    LibraryGuard guard(LibraryLock());
    const fmodstandin::ReverbModel* preset = PresetAt(*core, index);
    if (preset == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (props != nullptr)
        *props = preset->properties;
    // Points into the project's model, so it is good until that project is released.
    if (name != nullptr)
        *name = const_cast<char*>(preset->name.c_str());
    return FMOD_OK;
}

FMOD_RESULT EventSystem::getReverbPreset(const char* name, FMOD_REVERB_PROPERTIES* props, int* index) {
    LibraryGuard guard(LibraryLock());
    if (name == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // No bound is needed, as PresetAt gives null past the last preset. On equal names the project
    // loaded first wins, and the index found is the one getReverbPresetByIndex takes.
    for (int i = 0;; ++i) {
        const fmodstandin::ReverbModel* preset = PresetAt(*core, i);
        if (preset == nullptr)
            return FMOD_ERR_EVENT_NOTFOUND;
        if (preset->name == name) {
            if (props != nullptr)
                *props = preset->properties;
            if (index != nullptr)
                *index = i;
            return FMOD_OK;
        }
    }
}

FMOD_RESULT EventSystem::createEventReverb(EventReverb** reverb) {
    LibraryGuard guard(LibraryLock());
    if (reverb == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *reverb = nullptr;
    if (!core->initialised)
        return FMOD_ERR_UNINITIALIZED;
    // The sound system's list and the EventReverb share this zone. EventReverb::release takes it
    // off the list and deletes it, so nothing else may.
    auto* zone = new fmodstandin::ReverbZone(fmodstandin::kMixRate);
    core->system->Core().zones.push_back(zone);
    *reverb = new EventReverb(*core, zone);
    core->reverbs.push_back(*reverb);
    return FMOD_OK;
}

FMOD_RESULT EventSystem::setReverbProperties(const FMOD_REVERB_PROPERTIES* props) {
    return core->system->setReverbProperties(props);
}

FMOD_RESULT EventSystem::getReverbProperties(FMOD_REVERB_PROPERTIES* props) {
    return core->system->getReverbProperties(props);
}

FMOD_RESULT EventSystem::setReverbAmbientProperties(FMOD_REVERB_PROPERTIES* props) {
    return core->system->setReverbAmbientProperties(props);
}

FMOD_RESULT EventSystem::getReverbAmbientProperties(FMOD_REVERB_PROPERTIES* props) {
    return core->system->getReverbProperties(props);
}

// One listener is the only count accepted, and the call stores nothing.
FMOD_RESULT EventSystem::set3DNumListeners(int numlisteners) {
    return numlisteners == 1 ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT EventSystem::getMemoryInfo(unsigned int memorybits, unsigned int event_memorybits, unsigned int* memoryused,
                                       void* memoryused_details) {
    LibraryGuard guard(LibraryLock());
    if (memoryused == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    unsigned int total = 0;
    const FMOD_RESULT result = core->system->getMemoryInfo(memorybits, event_memorybits, &total, memoryused_details);
    if (result != FMOD_OK)
        return result;
    // The details pointer goes to the sound system alone; projects add just their totals. The
    // caller's value is written after the sum is complete, so a failure above leaves it untouched.
    for (EventProject* project : core->projects) {
        unsigned int used = 0;
        if (project->getMemoryInfo(memorybits, event_memorybits, &used, nullptr) == FMOD_OK)
            total += used;
    }
    *memoryused = total;
    return FMOD_OK;
}

// The network calls do nothing beyond this null check; the port is ignored.
FMOD_RESULT NetEventSystem_Init(EventSystem* eventsystem, unsigned short) {
    return eventsystem != nullptr ? FMOD_OK : FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT NetEventSystem_Update() { return FMOD_OK; }

FMOD_RESULT NetEventSystem_Shutdown() { return FMOD_OK; }

}  // namespace FMOD
