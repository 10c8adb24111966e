#pragma once

#include <cstdint>

#include "engine/audio/i_audio.h"

namespace FMOD {
class Event;
class EventProject;
}  // namespace FMOD

namespace zubo::audio {

class EventProject;

// One event of a loaded project as the game holds it: a light info-only event of the library for
// queries, and a playable instance only while it is started. Lives in a record of the audio object's
// event pool; its project owns it (a project's destruction releases it).
class AudioEvent final : public IAudioEvent {
public:
    static constexpr size_t kPathSize = 256;

    AudioEvent(EventProject& project, FMOD::Event* info, const char* path, bool oneShot);

    void Release() override;
    bool Start() override;
    bool Stop() override;
    bool SelectIndex(int32_t index) override;
    bool IsPlaying(bool strict = false) override;
    void Pause() override;
    void Resume() override;
    void KeyOff(const char* parameter) override;
    void SetParameter(const char* name, float value) override;
    bool Set3DAttributes(const float* position, const float* velocity) override;
    void SetOrientation(const float* forward) override;
    float GetVolume() override;
    void SetVolume(float volume) override;
    float GetLengthSeconds() override;
    const char* GetName() override { return fullPath; }
    IEventProject* GetProject() override;
    void SetAutoRelease(bool on) override;
    void SetScriptObject(IAudioEvent** ownerHandle) override;
    IAudioEvent** GetScriptObject() override { return scriptObject; }
    void SetAutoPlay(bool on) override { rangeManaged = on; }
    bool IsAutoPlay() override { return rangeManaged; }
    bool Is3D() override;
    bool IsLooped() override;
    bool GetMinMaxDistance(float* minDistance, float* maxDistance) override;
    bool SetMinMaxDistance(float minDistance, float maxDistance) override;
    void Purge() override;

    // Runs once when the event ends (auto-release); owned from now on.
    void SetEndCallback(common::IEvent* callback);
    // Posts the end callback to the game, which runs it on the main thread.
    void PostEndCallback();
    bool IsAutoRelease() const { return autoRelease; }
    bool IsHeadRelative() const { return headRelative; }
    const float* Position() const { return position; }
    const char* Path() const { return path; }
    uint32_t FullPathHash() const { return fullPathHash; }
    // The event's own named property (its info-only event's); false without one.
    bool ReadProperty(const char* name, float* value);
    // The project was loaded again: an event without its info-only event fetches it anew.
    void Reattach(FMOD::EventProject& project);
    // The owner's handle forgets the event.
    void DetachScriptObject();
    // The distance manager's stop: the instance goes at once.
    void StopAndForget();
    // Whether its info-only event says no instance of it plays.
    bool HasNoActiveInstance();
    bool HoldsInstance() const { return instance != nullptr; }
    FMOD::Event* Info() const { return info; }

    // Only its project's destruction (through Release) and the pool end an event.
    ~AudioEvent() = default;

private:
    // Takes a playable instance (a held one while it is valid).
    bool TakeInstance();
    bool HoldsValidInstance();
    void ForgetStart();

    common::IEvent* endCallback = nullptr;
    FMOD::Event* instance = nullptr;
    FMOD::Event* info;
    EventProject* project;
    float position[3] = {10000.0f, 10000.0f, 10000.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    char path[kPathSize] = {};
    char fullPath[kPathSize] = {};
    bool oneShot;
    bool headRelative = false;
    bool rangeManaged = false;
    bool autoRelease = false;
    IAudioEvent** scriptObject = nullptr;
    uint32_t fullPathHash = 0;
    int32_t selectedIndex = 0;
};

}  // namespace zubo::audio
