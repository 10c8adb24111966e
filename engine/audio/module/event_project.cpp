/*
 * Makes audio events out of an FMOD event project and decides when their sample data is freed.
 * Attach supplies the library's project, CreateAudioEvent adds to the shared event list,
 * RemoveEvent takes events out, and Update walks the list against the listener's position. Purge
 * drops the library's objects but keeps the events, which Reattach connects to a newly loaded
 * project. With the autoFree flag on, freeRecords remembers by path when an event was last used,
 * and both RemoveEvent and FreeUnused work from it. The lock is recursive so that a method holding
 * it can reach another that takes it.
 */
#include "engine/audio/module/event_project.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/audio_constants.h"
#include "engine/audio/module/audio_event.h"
#include "engine/audio/module/audio_flags.h"
#include "engine/audio/module/fmod_check.h"
#include "engine/game/engine_interfaces.h"
#include "engine/utils/hashing.h"
#include "engine/utils/i_utils.h"
#include "engine/utils/log_front.h"
#include "platform/fmod/event/fmod_event.h"
#include "platform/fmod/event/fmod_event_project.h"

namespace zubo::audio {
namespace {}  // namespace

EventProject::EventProject(Audio& audio, uint32_t hash, const char* name) : audio(audio), hash(hash) {
    std::snprintf(fileName, sizeof(fileName), "%s", name);
}

EventProject::~EventProject() {
    // The project leaves the map first, so it cannot be looked up there while it is torn down. The
    // events go before the library's project because RemoveEvent still asks their info event for
    // its group.
    audio.ForgetProject(hash);
    // Each event leaves the vector as it goes.
    while (!events.empty())
        events.back()->Release();
    if (fmodProject != nullptr)
        fmodProject->release();
}

const char* EventProject::GetProjectName() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Once read, the name is kept and still returned after a purge; until a first successful read
    // the answer is null.
    if (!nameRead && fmodProject != nullptr) {
        FMOD_EVENT_PROJECTINFO info{};
        if (FmodOk("EventProject::GetName", fmodProject->getInfo(&info))) {
            std::snprintf(projectName, sizeof(projectName), "%s", info.name);
            nameRead = true;
        }
    }
    return nameRead ? projectName : nullptr;
}

void EventProject::Attach(FMOD::EventProject* project) {
    FMOD_EVENT_PROJECTINFO info{};
    // The first getInfo tells how many banks there are, the second fills the array behind
    // wavebankinfo. If either fails, only the warnings are skipped and the project is still
    // attached.
    if (FmodOk("EventProject::SetFmodProject", project->getInfo(&info)) && info.maxwavebanks > 0) {
        std::vector<FMOD_EVENT_WAVEBANKINFO> banks(static_cast<size_t>(info.maxwavebanks));
        info.wavebankinfo = banks.data();
        if (FmodOk("EventProject::SetFmodProject", project->getInfo(&info))) {
            for (const FMOD_EVENT_WAVEBANKINFO& bank : banks)
                if (bank.type != 0)
                    common::LogWarning("fmod wave bank %s is not using stream from disk! Current type %d", bank.name,
                                       bank.type);
        }
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    fmodProject = project;
}

void EventProject::Reattach(FMOD::EventProject* project) {
    Attach(project);
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (AudioEvent* event : events)
        event->Reattach(*project);
}

void EventProject::Purge() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The events let go first, while the project their library objects belong to still exists.
    for (AudioEvent* event : events)
        event->Purge();
    if (fmodProject != nullptr)
        fmodProject->release();
    fmodProject = nullptr;
}

IAudioEvent* EventProject::CreateAudioEvent(const char* path, bool oneShot) {
    if (path == nullptr) {
        common::LogError("Do not call CreateAudioEvent with NULL name pointer!");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (fmodProject == nullptr)
        return nullptr;
    if (std::strlen(path) >= AudioEvent::kPathSize) {
        common::LogError("audio event path too long: %.64s...", path);
        return nullptr;
    }
    FMOD::Event* info = nullptr;
    if (!FmodOk("EventProject::CreateAudioEvent", fmodProject->getEvent(path, FMOD_EVENT_INFOONLY, &info))) {
        common::LogWarning("[AUDIO]: %s not found in project %s", path, fileName);
        return nullptr;
    }
    // The event is constructed in pool storage, so a plain delete must not be used on it.
    void* storage = audio.GetEventPool().Take();
    auto* event = new (storage) AudioEvent(*this, info, path, oneShot);
    events.push_back(event);
    if (GetAudioFlags().autoFree) {
        FreeRecord& record = freeRecords[common::HashString(path)];
        if (record.path[0] == '\0')
            std::snprintf(record.path, sizeof(record.path), "%s", path);
        // The largest float keeps lastUse + freeDelay above the current time, so FreeUnused passes
        // over the record until RemoveEvent writes a real time.
        record.lastUse = std::numeric_limits<float>::max();
        record.active = true;
    }
    return event;
}

int32_t EventProject::GetEventCount() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    int count = 0;
    if (fmodProject != nullptr)
        fmodProject->getNumEvents(&count);
    return count;
}

bool EventProject::EventPath(FMOD::Event* event, const char* label, char* buffer, uint32_t size) {
    char* name = nullptr;
    if (!FmodOk(label, event->getInfo(nullptr, &name, nullptr)) || name == nullptr)
        return false;
    std::string path = name;
    FMOD::EventGroup* group = nullptr;
    if (!FmodOk(label, event->getParentGroup(&group)))
        return false;
    // Innermost group first, each name followed by '/', before the event's name.
    while (group != nullptr) {
        char* groupName = nullptr;
        if (!FmodOk(label, group->getInfo(nullptr, &groupName)) || groupName == nullptr)
            return false;
        path = std::string(groupName) + "/" + path;
        FMOD::EventGroup* parent = nullptr;
        if (!FmodOk(label, group->getParentGroup(&parent)))
            return false;
        group = parent;
    }
    // The terminator needs room too: "weapons/pistol/shot" has 19 characters and takes a buffer of
    // at least 20.
    if (path.size() >= size)
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

bool EventProject::GetEventName(int32_t index, char* buffer, uint32_t size) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    FMOD::Event* event = nullptr;
    if (fmodProject == nullptr || buffer == nullptr || index < 0 ||
        !FmodOk("EventProject::GetEventName",
                fmodProject->getEventByProjectID(static_cast<unsigned int>(index), FMOD_EVENT_INFOONLY, &event)))
        return false;
    return EventPath(event, "EventProject::GetEventName", buffer, size);
}

size_t EventProject::AudioEventCount() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return events.size();
}

float EventProject::Now() {
    auto* utils = GetEngineInterface<utils::IUtils>(EngineInterface::kUtils);
    return utils != nullptr ? static_cast<float>(utils->GetTimeMs()) : 0.0f;
}

void EventProject::Update(const float listener[3]) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Releasing an event takes it out of the events vector, which would break the loop over it, so
    // finished events are collected here and released afterwards.
    std::vector<AudioEvent*> finished;
    for (AudioEvent* event : events) {
        if (event->IsAutoRelease() && !event->IsPlaying(false)) {
            finished.push_back(event);
            continue;
        }
        float minimum = 0.0f;
        float maximum = 0.0f;
        if (!event->IsAutoPlay() || !event->Is3D() || !event->GetMinMaxDistance(&minimum, &maximum) ||
            event->IsHeadRelative())
            continue;
        const float* at = event->Position();
        const float dx = at[0] - listener[0];
        const float dy = at[1] - listener[1];
        const float dz = at[2] - listener[2];
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The edge counts as inside: with a maximum of 50, a listener at the origin and an event
        // at (30, 40, 0), the distance is exactly 50 and the event may start. Only looped events
        // or those with a length of -1 are started, so an ended event of known length does not
        // repeat each frame.
        if (distance <= maximum) {
            if (!event->IsPlaying(false) && (event->IsLooped() || event->GetLengthSeconds() == -1.0f))
                event->Start();
        } else {
            event->StopAndForget();
        }
    }
    for (AudioEvent* event : finished) {
        event->PostEndCallback();
        event->Release();
    }
    if (GetAudioFlags().autoFree)
        FreeUnused(Now());
}

// Runs under the lock Update holds. With the default delay of 30000 ms the checks are at least
// 15000 ms apart, so data last used at 100000 goes at the first check from 130000 on, normally by
// about 145000.
void EventProject::FreeUnused(float now) {
    if (now < nextCheck || fmodProject == nullptr)
        return;
    for (auto& [key, record] : freeRecords) {
        if (!record.active || record.lastUse + freeDelay > now)
            continue;
        // The record keeps a path because the audio events that used it may be gone, so the
        // library's event is fetched afresh.
        FMOD::Event* info = nullptr;
        FMOD::EventGroup* group = nullptr;
        if (fmodProject->getEvent(record.path, FMOD_EVENT_INFOONLY, &info) != FMOD_OK ||
            info->getParentGroup(&group) != FMOD_OK)
            continue;
        FMOD_EVENT_INFO details{};
        if (info->getInfo(nullptr, nullptr, &details) != FMOD_OK || details.instancesactive != 0)
            continue;
        ++record.freeCount;
        // Cleared whatever freeEventData returns, so the path is not tried again until
        // CreateAudioEvent makes the record active.
        record.active = false;
        const FMOD_RESULT result = group->freeEventData(info, true);
        common::LogMessage(kAudioSetUpLevel, "[AUIDO]freeEventData: %s, times: %d, ret: %d", record.path,
                           record.freeCount, result);
    }
    nextCheck = now + freeDelay * 0.5f;
}

// The event must still be intact here: its info, path and length are read after it leaves the
// vector.
void EventProject::RemoveEvent(AudioEvent* event) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::erase(events, event);
    if (!GetAudioFlags().autoFree)
        return;
    FMOD::Event* info = event->Info();
    const auto found = freeRecords.find(common::HashString(event->Path()));
    if (info == nullptr || found == freeRecords.end())
        return;
    FreeRecord& record = found->second;
    // Stamped before the conditions below, so that data not freed at once stays in an active
    // record and FreeUnused takes it after the delay.
    record.lastUse = Now();
    const float length = event->GetLengthSeconds();
    // With the defaults a 4 second event can free its data at once, while a 0.3 second one waits
    // for the delayed check; a negative length passes too. FreeUnused also raises freeCount, and
    // from a count of 2 on, only the delayed check frees the path.
    if (event->HasNoActiveInstance() && record.freeCount < maxFreeTimes &&
        (length < 0.0f || length >= minLengthForFree) && event->HoldsInstance()) {
        FMOD::EventGroup* group = nullptr;
        if (info->getParentGroup(&group) != FMOD_OK)
            return;
        ++record.freeCount;
        record.active = false;
        group->freeEventData(info, true);
        common::LogMessage(kAudioSetUpLevel, "[AUIDO]freeEventData: %s, times: %d", record.path, record.freeCount);
    }
}

void EventProject::SetAutoFreeSettings(int32_t maxFree, float minLengthSeconds, float delaySeconds) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    maxFreeTimes = maxFree;
    minLengthForFree = minLengthSeconds;
    // Now() counts in milliseconds, so 30 seconds become 30000.
    freeDelay = delaySeconds * 1000.0f;
}

// Without a project there is nothing to free, which counts as success. A failing group makes the
// result false, but the remaining groups are still tried.
bool EventProject::FreeAllEventsMemory() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (fmodProject == nullptr)
        return true;
    int groups = 0;
    bool freed = FmodOk("EventProject::getNumGroups", fmodProject->getNumGroups(&groups));
    fmodProject->stopAllEvents(false);
    for (int i = 0; i < groups; ++i) {
        FMOD::EventGroup* group = nullptr;
        if (!FmodOk("EventProject::getGroupByIndex", fmodProject->getGroupByIndex(i, false, &group)) ||
            !FmodOk("EventGroup::freeEventData", group->freeEventData(nullptr, true)))
            freed = false;
    }
    // Events still alive have no record after this, so RemoveEvent stops at its lookup unless
    // their path is created again.
    freeRecords.clear();
    return freed;
}

void EventProject::DetachScriptObjects() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (AudioEvent* event : events)
        event->DetachScriptObject();
}

// Returns copies, so the caller can read them without holding the lock.
std::vector<EventProject::FreeRecord> EventProject::ActiveFreeRecords() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<FreeRecord> active;
    for (const auto& [key, record] : freeRecords)
        if (record.active)
            active.push_back(record);
    return active;
}

}  // namespace zubo::audio
