/*
 * Puts one object between the engine and FMOD. Game code comes in through the IAudio overrides,
 * while the module's own objects use the public functions after them to reach the library handles,
 * the event pool and the lock. Objects made here are entered in the private tables as raw
 * pointers, and the Forget functions are how an entry is taken out again. Projects, cached sounds
 * and cues are keyed by a 32-bit hash. The library handles start out null, so code that uses them
 * has to allow for a call that comes before Init.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/i_audio.h"
#include "engine/audio/module/audio_event_pool.h"
#include "engine/audio/module/audio_options.h"

namespace FMOD {
class ChannelGroup;
class DSP;
class EventSystem;
class Sound;
class System;
}  // namespace FMOD

namespace zubo::audio {

class AudioEvent;
class CueMusic;
class EventProject;
class Reverb;
class Sound;
class VoiceRecorder;

// The engine's sound service ("IAudio_1.16") and the one owner of the sound library's systems:
// made on first use, it lives to process exit. Its functions run on the main thread under the audio
// lock (recursive: a function may call another through the interface); the library calls the file
// callbacks on its own threads as well.
class Audio final : public IAudio {
public:
    static constexpr size_t kNameSize = 260;
    // Sizes groupsByType, so a group type used as an index there runs from 0 to 3.
    static constexpr int32_t kGroupTypes = 4;

    static Audio& Instance();
    Audio();
    ~Audio() override;
    // A copy would hold the same raw library handles and object pointers as the original, and both
    // would then take themselves for the owner.
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool Init(int32_t maxSoundCount) override;
    bool IsInitialized() override { return initialised; }
    void SetActive(bool active) override;
    void Update() override;
    void OnVolumeSilent(int32_t state) override;
    void SetVolumeStateCallback(VolumeStateCallback callback) override;
    void Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) override;
    void Set3DListener(const float* position, const float* velocity, const float* forward, const float* up) override;
    void GetListenerPosition(float* position) override;
    IEventProject* LoadEventProject(const char* file) override;
    bool UnloadEventProject(const char* file) override;
    void SetProjectAlias(const char* project, const char* alias) override;
    void LimitEvents(bool limit) override;
    int32_t GetEventCount() override;
    bool GetEventName(int32_t index, char* buffer, uint32_t size) override;
    void SetGroupVolumeByType(float volume, int32_t groupType) override;
    void GetGroupVolumeByType(float* volume, int32_t groupType) override;
    void SetGroupVolumeByName(const char* group, float volume) override;
    void GetGroupVolumeByName(const char* group, float* volume) override;
    void StopGroup(const char* group) override;
    ISound* CreateSound(const char* file, uint32_t typeFlags, int32_t channelGroup) override;
    ISound* CreateSoundFromMemory(const void* data, const RawSoundDescription& description,
                                  int32_t channelGroup) override;
    IAudioEvent* CreateEvent(const char* name, uint32_t flags, bool oneShot) override;
    bool PlayEvent(const char* name, float volume, const float* position, IAudioEvent** instance,
                   common::IEvent* endEvent, float maxDistance) override;
    bool PlayEventWithSelectedIndex(const char* name, int32_t index, float volume, const float* position,
                                    IAudioEvent** instance, common::IEvent* endEvent, float maxDistance) override;
    ICueMusic* GetMusicCue(const char* name) override;
    IReverb* CreateReverb(const char* preset) override;
    bool PlayCue(const char* cue) override;
    void StopCue(const char* cue) override;
    void StopAllCues() override;
    float GetMusicVolume() override;
    void SetMusicVolume(float volume) override;
    float GetMusicParameter(const char* name) override;
    void SetMusicParameter(const char* name, float value) override;
    // Loads nothing and answers true for whatever name it gets, so the result does not tell
    // whether the group exists.
    bool PreloadGroup(const char*) override { return true; }
    void SetMute(bool mute) override;
    bool IsMute() override { return userMute; }
    void PrintMemoryStatus() override;
    int32_t GetMemSize() override;
    void RecordSoundPath(bool enable) override;
    int32_t GetPlayedSoundPathCount() override;
    const char* GetPlayedSoundPath(int32_t index) override;
    bool PrintPlayingEvents(int32_t limit) override;
    bool MixerSuspend() override;
    bool MixerResume() override;
    // The result is a position in groupDsps, which the two SetGroupDsp functions take back as
    // their id, or -1 when no group got a unit. ReleaseAllDsp makes earlier ids meaningless.
    int32_t CreateGroupDsp(const std::vector<std::string>& groups, int32_t dspType) override;
    bool SetGroupDspParameter(int32_t dspGroup, int32_t parameter, float value) override;
    // Works on the head unit of the group's own mix, not on the units made by CreateGroupDsp;
    // SetGroupDspActive is for those.
    void SetGroupActive(const char* group, bool active) override;
    bool SetGroupDspActive(int32_t dspGroup, bool active) override;
    bool ReleaseAllDsp() override;
    // A null or empty name switches the global reverb off; an unknown name fails and leaves the
    // current reverb as it was.
    bool SetGlobalReverb(const char* name) override;
    bool SetGlobalReverbPreset(int32_t preset) override;
    void SetVisibleDistance(float distance) override;
    void Purge() override;
    bool Reinit() override;
    // Only sets the flag. AudioEvent::Start reads it at each start, so an event already sounding
    // keeps its mode until it is started again.
    void ForceUse2DMode(bool force) override { use2DOnly = force; }
    void AutoFreeMemory(bool enable) override;
    bool SetAutoFreeMemorySetting(const char* project, int32_t maxFreeTimes, float minLengthSeconds,
                                  float delaySeconds) override;
    bool FreeAllEventsMemory(const char* project) override;
    void Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) override;
    void Get3DListener(float* position, float* velocity, float* forward, float* up) override;
    void SetPaused(bool paused) override;
    int32_t GetReverbCount() override;
    void GetReverbName(int32_t index, const char** name) override;
    void EnumCues(ICueVisitor& visitor) override;
    void OnRingerModeChanged(int32_t mode) override;
    bool IsInAudibleRange(IAudioEvent* event, const float* position, float maxDistance) override;
    FModSound* CreateFModSound(const char* file, uint32_t typeFlags) override;
    ISound* CreateSoundFromResource(FModSound* resource, int32_t channelGroup) override;
    // Null as long as no system has been made, so a caller has to check the result.
    FMOD::System* GetFModSystem() override { return system; }
    IVoiceRecorder* CreateVoiceRecorder() override;

    // The module's ends: script objects let go of their events; everything the library holds goes.
    void DetachScriptObjects();
    void ReleaseAll();

    // For the objects of the module.
    FMOD::EventSystem* GetEventSystem() const { return eventSystem; }
    FMOD::ChannelGroup* ChannelGroupOfType(int32_t type);
    bool IsUse2DOnly() const { return use2DOnly; }
    // AudioEvent::Release hands its storage back here after running its own destructor, so what
    // the pool receives is raw memory and no longer a live object.
    AudioEventPool& GetEventPool() { return eventPool; }
    // The same mutex that the member functions take through Guard. As it is recursive, an object
    // that holds it may still call back into them on the same thread.
    std::recursive_mutex& Lock() { return lock; }
    void ReleaseSound(Sound& sound);
    void ForgetProject(uint32_t hash);
    void ForgetCue(uint32_t hash);
    // Takes the pointer out of the set and nothing more; the Reverb itself is not deleted here.
    void ForgetReverb(Reverb* reverb);
    void ForgetRecorder(VoiceRecorder* recorder);
    // The squared visible distance, negative for none.
    float SquaredVisibleDistance() const { return squaredVisibleDistance; }

private:
    using Guard = std::lock_guard<std::recursive_mutex>;
    // The name is kept beside the resource because the cache key is only a hash, and two names can
    // share one.
    struct CachedSound {
        std::string name;
        FModSound* resource;
    };

    // Set-up steps of Init; false on the first failure.
    bool StartSystems(int32_t channels);
    void MakeChannelGroups();
    void DropSystems();
    void ApplyMute(bool mute);
    // The resolved name's hash with the aliases, false (logged) for a name too long.
    bool ProjectHash(const char* name, std::string& resolved, uint32_t& hash);
    EventProject* FindProject(uint32_t hash);
    // The loaded project of that name (resolved, with the aliases).
    EventProject* FindProject(const char* name);
    FModSound* FindCachedSound(uint32_t hash, const std::string& name);
    FModSound* CacheSound(FMOD::Sound* sound, uint32_t flags, const std::string& name, uint32_t hash);
    void PurgeSounds();
    // Gives back the cache's uses; sounds still playing keep theirs.
    void DropSoundCache();
    // The index is passed by pointer so that null can stand for no chosen index, which the value 0
    // could not, being an index itself.
    bool StartPlayedEvent(const char* name, const int32_t* index, float volume, const float* position,
                          IAudioEvent** instance, common::IEvent* endEvent, float maxDistance);
    FMOD::ChannelGroup* CategoryGroup(const char* category, const char* label);

    bool userMute = false;
    // Kept squared so that it can be compared with a squared length without taking a root: a
    // distance of 50 is held as 2500.
    float squaredVisibleDistance = -1.0f;
    std::vector<Sound*> liveSounds;
    // A multimap, so that two sounds whose names hash alike can both stay in the cache; a plain
    // map would hold just one of them.
    std::multimap<uint32_t, CachedSound> soundCache;
    int32_t maxChannels = 0;
    FMOD::ChannelGroup* mainGroup = nullptr;
    FMOD::System* system = nullptr;
    FMOD::EventSystem* eventSystem = nullptr;
    std::recursive_mutex lock;
    bool initialised = false;
    bool use2DOnly = false;
    std::vector<std::string> loadedProjects;
    std::map<uint32_t, EventProject*> projects;
    // Both sides are hashes, so the names behind an alias cannot be read back from this table.
    std::map<uint32_t, uint32_t> aliases;
    float listener[3] = {0.0f, 0.0f, 0.0f};
    AudioEventPool eventPool;
    // The braces set each entry to null, so a type whose group has not been made can be told from
    // one that has.
    std::array<FMOD::ChannelGroup*, kGroupTypes> groupsByType{};
    std::map<uint32_t, CueMusic*> cues;
    std::map<uint32_t, CueMusic*> scriptCues;
    // One inner list for each successful CreateGroupDsp call, with one unit for each category that
    // could be reached. Entries must not be erased singly: the ids given out are positions, and
    // later ones would shift.
    std::vector<std::vector<FMOD::DSP*>> groupDsps;
    // Filled by CreateReverb and emptied one by one through ForgetReverb. A Reverb that goes away
    // without that call leaves a dangling pointer here.
    std::set<Reverb*> reverbs;
    std::set<VoiceRecorder*> recorders;
    VolumeStateCallback volumeStateCallback = nullptr;
    int32_t ringerMode = -1;
    int32_t volumeSilent = -1;
    AudioSettings settings;
};

}  // namespace zubo::audio
