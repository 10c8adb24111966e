// The audio object's event projects and the events made of them: loading, aliases, lookup by path,
// playing, the audible range.
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/audio_constants.h"
#include "engine/audio/module/audio_event.h"
#include "engine/audio/module/event_project.h"
#include "engine/audio/module/fmod_check.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_event.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "platform/fmod/event/fmod_event.h"
#include "platform/fmod/event/fmod_event_project.h"
#include "platform/fmod/event/fmod_event_system.h"

namespace zubo::audio {
namespace {

// The part before the first slash may have at most 255 characters, as a slash at position 256 or
// later is refused.
constexpr size_t kProjectPartSize = 256;

// Without a file system interface the name is used as given. Callers pass no null, since a
// std::string cannot be made from one.
std::string Resolve(const char* name) {
    std::string resolved;
    if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem))
        files->NormalizePath(resolved, name);
    else
        resolved = name;
    return resolved;
}

}  // namespace

// Gives both the normalized name, which the library loads, and the key into the project map. An
// alias changes only the key; the resolved name stays the caller's own.
bool Audio::ProjectHash(const char* name, std::string& resolved, uint32_t& hash) {
    if (name == nullptr || std::strlen(name) >= kNameSize) {
        common::LogError("event project name too long: %.64s...", name != nullptr ? name : "");
        return false;
    }
    resolved = Resolve(name);
    // Checked a second time because normalizing may change the length.
    if (resolved.size() >= kNameSize) {
        common::LogError("event project name too long: %.64s...", resolved.c_str());
        return false;
    }
    hash = common::HashString(resolved.c_str());
    // Follows one alias step only: with a to b and b to c set, the name a gives the hash of b, not
    // of c.
    if (const auto alias = aliases.find(hash); alias != aliases.end())
        hash = alias->second;
    return true;
}

EventProject* Audio::FindProject(uint32_t hash) {
    const auto found = projects.find(hash);
    return found != projects.end() ? found->second : nullptr;
}

EventProject* Audio::FindProject(const char* name) {
    std::string resolved;
    uint32_t hash = 0;
    return ProjectHash(name, resolved, hash) ? FindProject(hash) : nullptr;
}

// Only takes the entry out of the map; the project object is not deleted here.
void Audio::ForgetProject(uint32_t hash) { projects.erase(hash); }

// Has three outcomes: a project that is loaded comes back as it is, a known one without its
// library project is loaded again into the same object, and an unknown one is made and entered in
// the map.
IEventProject* Audio::LoadEventProject(const char* file) {
    Guard guard(lock);
    if (eventSystem == nullptr)
        return nullptr;
    std::string resolved;
    uint32_t hash = 0;
    if (!ProjectHash(file, resolved, hash))
        return nullptr;
    EventProject* project = FindProject(hash);
    if (project != nullptr && project->GetFmodProject() != nullptr)
        return project;
    FMOD::EventProject* loaded = nullptr;
    if (!FmodOk("Audio::LoadEvents", eventSystem->load(resolved.c_str(), nullptr, &loaded))) {
        common::LogError("%s was not found", resolved.c_str());
        return nullptr;
    }
    common::LogMessage(kAudioSetUpLevel, "-----Load %s succeed!", resolved.c_str());
    if (project != nullptr) {
        // The same object is kept, so pointers to the project that callers and its events hold
        // stay good.
        project->Reattach(loaded);
        return project;
    }
    int events = 0;
    eventSystem->getNumEvents(&events);
    common::LogInfo("fmod event count: %d", events);
    project = new EventProject(*this, hash, resolved.c_str());
    project->Attach(loaded);
    projects.emplace(hash, project);
    loadedProjects.emplace_back(file);
    return project;
}

// Refuses while the project still has audio events, because destroying it would release events the
// game may hold. The name goes through the aliases like any other lookup.
bool Audio::UnloadEventProject(const char* file) {
    Guard guard(lock);
    if (eventSystem == nullptr || file == nullptr || file[0] == '\0')
        return false;
    EventProject* project = FindProject(file);
    if (project == nullptr)
        return false;
    const size_t events = project->AudioEventCount();
    if (events > 0) {
        common::LogWarning("unable to unload event project %s which has %d events inside!", file,
                           static_cast<int>(events));
        return false;
    }
    delete project;
    int count = 0;
    eventSystem->getNumEvents(&count);
    common::LogInfo("fmod event count: %d", count);
    return true;
}

// Makes lookups of the project's name use the alias's hash as their key: with project a and alias
// b, FindProject for a returns the project entered under b. A null alias removes the link.
void Audio::SetProjectAlias(const char* project, const char* alias) {
    Guard guard(lock);
    if (project == nullptr || std::strlen(project) >= kNameSize)
        return;
    // Hashed directly rather than through ProjectHash, which would follow an existing alias and
    // give the key of its target.
    const uint32_t hash = common::HashString(Resolve(project).c_str());
    if (alias == nullptr) {
        aliases.erase(hash);
        return;
    }
    if (std::strlen(alias) >= kNameSize)
        return;
    aliases[hash] = common::HashString(Resolve(alias).c_str());
}

int32_t Audio::GetEventCount() {
    Guard guard(lock);
    int count = 0;
    if (eventSystem == nullptr || !FmodOk("Audio::GetEventCount", eventSystem->getNumEvents(&count)))
        return 0;
    return count;
}

bool Audio::GetEventName(int32_t index, char* buffer, uint32_t size) {
    Guard guard(lock);
    FMOD::Event* event = nullptr;
    // The index is tested before the cast, since -1 would turn into a huge unsigned id. The
    // info-only mode asks for the event's description without a playable instance.
    if (eventSystem == nullptr || buffer == nullptr || index < 0 ||
        !FmodOk("Audio::GetEventName",
                eventSystem->getEventBySystemID(static_cast<unsigned int>(index), FMOD_EVENT_INFOONLY, &event)))
        return false;
    return EventProject::EventPath(event, "Audio::GetEventName", buffer, size);
}

// Splits the path at its first slash after turning backslashes round: town\night/wind becomes
// project town and event night/wind. The middle parameter is ignored.
IAudioEvent* Audio::CreateEvent(const char* name, uint32_t, bool oneShot) {
    Guard guard(lock);
    if (eventSystem == nullptr || name == nullptr)
        return nullptr;
    if (std::strlen(name) >= AudioEvent::kPathSize) {
        common::LogError("audio event path too long: %.64s...", name);
        return nullptr;
    }
    std::string path(name);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const size_t slash = path.find('/');
    if (slash == std::string::npos || slash >= kProjectPartSize)
        return nullptr;
    const std::string projectName = path.substr(0, slash);
    // Compares the names the projects carry, without regard to case, so neither the map's key nor
    // an alias plays a part. The first match decides, even when it cannot make the event.
    for (const auto& [hash, project] : projects) {
        const char* loadedName = project->GetProjectName();
        // A project whose name could not be read is no candidate.
        if (loadedName != nullptr && strcasecmp(loadedName, projectName.c_str()) == 0)
            return project->CreateAudioEvent(path.c_str() + slash + 1, oneShot);
    }
    return nullptr;
}

// The limit is a squared distance, and the later source wins: the general visible distance, then a
// positive maxDistance, then the event's own property. With maxDistance 30 the limit is 900, but
// an own value of 20 makes it 400, so a listener 25 away (625) is out of range.
bool Audio::IsInAudibleRange(IAudioEvent* event, const float* position, float maxDistance) {
    // Two negative values mean no limit at all; the event's property and the position are then not
    // looked at.
    if (squaredVisibleDistance < 0.0f && maxDistance < 0.0f)
        return true;
    float limit = squaredVisibleDistance;
    if (maxDistance > 0.0f)
        limit = maxDistance * maxDistance;
    float own = 0.0f;
    if (event != nullptr && static_cast<AudioEvent*>(event)->ReadProperty("maxDistance", &own))
        limit = own * own;
    if (position == nullptr)
        return false;
    const float dx = listener[0] - position[0];
    const float dy = listener[1] - position[1];
    const float dz = listener[2] - position[2];
    return dx * dx + dy * dy + dz * dz < limit;
}

// Does the work of both play calls; a null index means no selection. When it returns false,
// instance has not been written and endEvent has not been taken over, so both are still the
// caller's.
bool Audio::StartPlayedEvent(const char* name, const int32_t* index, float volume, const float* position,
                             IAudioEvent** instance, common::IEvent* endEvent, float maxDistance) {
    Guard guard(lock);
    IAudioEvent* made = CreateEvent(name, 1, true);
    if (made == nullptr)
        return false;
    auto* event = static_cast<AudioEvent*>(made);
    if (event->Is3D()) {
        // Tested before anything is started; the event was made just above, so it has to be
        // released again here.
        if (!IsInAudibleRange(event, position, maxDistance)) {
            event->Release();
            return false;
        }
        const float still[3] = {0.0f, 0.0f, 0.0f};
        // Placed before Start, so the sound begins where it belongs. With no position it keeps the
        // one it was made with.
        if (position != nullptr)
            event->Set3DAttributes(position, still);
    }
    event->SetAutoRelease(true);
    if (index != nullptr)
        event->SelectIndex(*index);
    event->Start();
    event->SetVolume(volume);
    if (instance != nullptr)
        *instance = event;
    // From here on the event owns the callback.
    event->SetEndCallback(endEvent);
    return true;
}

bool Audio::PlayEvent(const char* name, float volume, const float* position, IAudioEvent** instance,
                      common::IEvent* endEvent, float maxDistance) {
    return StartPlayedEvent(name, nullptr, volume, position, instance, endEvent, maxDistance);
}

bool Audio::PlayEventWithSelectedIndex(const char* name, int32_t index, float volume, const float* position,
                                       IAudioEvent** instance, common::IEvent* endEvent, float maxDistance) {
    // The address of the local index is enough, because it is read only during this call.
    return StartPlayedEvent(name, &index, volume, position, instance, endEvent, maxDistance);
}

bool Audio::SetAutoFreeMemorySetting(const char* project, int32_t maxFreeTimes, float minLengthSeconds,
                                     float delaySeconds) {
    Guard guard(lock);
    // A null, too long or unknown name finds no project and ends in false.
    EventProject* found = FindProject(project);
    if (found == nullptr)
        return false;
    found->SetAutoFreeSettings(maxFreeTimes, minLengthSeconds, delaySeconds);
    return true;
}

bool Audio::FreeAllEventsMemory(const char* project) {
    Guard guard(lock);
    EventProject* found = FindProject(project);
    return found != nullptr && found->FreeAllEventsMemory();
}

}  // namespace zubo::audio
