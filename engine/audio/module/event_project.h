#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "engine/audio/i_audio.h"

namespace FMOD {
class EventProject;
}

namespace zubo::audio {

class Audio;
class AudioEvent;

// A loaded event project: the library's project (null after a purge), the audio events made of it,
// and the records by which it frees the sample data of events unused for a while. Owned by the audio
// object's project map; its destruction leaves the map and releases its events.
class EventProject final : public IEventProject {
public:
    static constexpr size_t kNameSize = 256;

    EventProject(Audio& audio, uint32_t hash, const char* fileName);
    ~EventProject();
    EventProject(const EventProject&) = delete;
    EventProject& operator=(const EventProject&) = delete;

    const char* GetName() override { return fileName; }
    const char* GetProjectName() override;
    void Purge() override;
    IAudioEvent* CreateAudioEvent(const char* path, bool oneShot) override;
    int32_t GetEventCount() override;
    bool GetEventName(int32_t index, char* buffer, uint32_t size) override;

    // Takes the library's project after a load, checking its wave banks.
    void Attach(FMOD::EventProject* project);
    // The same after a load that follows a purge; events without their info-only event fetch it.
    void Reattach(FMOD::EventProject* project);
    FMOD::EventProject* GetFmodProject() const { return fmodProject; }
    Audio& GetAudio() { return audio; }
    uint32_t GetHash() const { return hash; }
    size_t AudioEventCount();
    // Once a frame: releases finished auto-release events, starts and stops the distance-managed
    // ones for the listener, and frees the sample data of events unused for the free delay.
    void Update(const float listener[3]);
    void RemoveEvent(AudioEvent* event);
    void SetAutoFreeSettings(int32_t maxFreeTimes, float minLengthSeconds, float delaySeconds);
    bool FreeAllEventsMemory();
    void DetachScriptObjects();
    // Each event, in creation order, for the reports.
    template <typename Visit>
    void ForEachEvent(Visit visit) {
        std::lock_guard<std::recursive_mutex> guard(lock);
        for (AudioEvent* event : events)
            visit(*event);
    }
    // The auto-free settings and records, for the memory report.
    struct FreeRecord {
        int32_t freeCount = 0;
        float lastUse = 0.0f;
        bool active = false;
        char path[kNameSize] = {};
    };
    int32_t MaxFreeTimes() const { return maxFreeTimes; }
    float MinLengthForFree() const { return minLengthForFree; }
    std::vector<FreeRecord> ActiveFreeRecords();
    // The path of an event of the project (its groups before it).
    static bool EventPath(FMOD::Event* event, const char* label, char* buffer, uint32_t size);

private:
    void FreeUnused(float now);
    float Now();

    Audio& audio;
    FMOD::EventProject* fmodProject = nullptr;
    uint32_t hash;
    std::recursive_mutex lock;
    std::vector<AudioEvent*> events;
    char fileName[kNameSize] = {};
    char projectName[kNameSize] = {};
    bool nameRead = false;
    int32_t maxFreeTimes = 2;
    float minLengthForFree = 1.0f;
    float freeDelay = 30000.0f;
    float nextCheck = 0.0f;
    std::map<uint32_t, FreeRecord> freeRecords;
};

}  // namespace zubo::audio
