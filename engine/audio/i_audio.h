#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::common {
class IEvent;
}

namespace FMOD {
class System;
}

namespace zubo::audio {

class FModSound;
class IAudioEvent;
class IVoiceRecorder;

// Positions, velocities and directions are three floats (x, y, z).

// A loaded event project; its name is the path it was loaded from.
class IEventProject {
public:
    virtual const char* GetName() = 0;
    // The name the project file gives itself, the first part of its events' paths; null when unreadable.
    virtual const char* GetProjectName() = 0;
    // Drops its sound-library objects; its events answer nothing until it is loaded again.
    virtual void Purge() = 0;
    // An event of the project by its path inside it ("group/event"); null when there is none.
    virtual IAudioEvent* CreateAudioEvent(const char* path, bool oneShot) = 0;
    virtual int32_t GetEventCount() = 0;
    // The path of the project's event of that index, its groups before it; false when it does not fit.
    virtual bool GetEventName(int32_t index, char* buffer, uint32_t size) = 0;

protected:
    ~IEventProject() = default;
};

// One sound of the service: a file or a block of raw samples.
class ISound {
public:
    virtual void Release() = 0;
    // False when the sound library could not play it.
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Hertz.
    virtual float GetFrequency() = 0;
    virtual void SetFrequency(float hertz) = 0;
    // 0.0 silent to 1.0 full.
    virtual float GetVolume() = 0;
    virtual void SetVolume(float volume) = 0;
    // 0 the highest to 256 the lowest.
    virtual int32_t GetPriority() = 0;
    virtual void SetPriority(int32_t priority) = 0;
    virtual void Set3DAttributes(const float* position, const float* velocity) = 0;
    // The mode flags it was made with: 4 two-dimensional, 8 three-dimensional.
    virtual uint32_t GetModeFlags() = 0;
    virtual void SetPaused(bool paused) = 0;
    // Only 3D sounds have distances: false, and nothing written, for the others.
    virtual bool GetMinMaxDistance(float* minDistance, float* maxDistance) = 0;
    // The file it was made from.
    virtual const char* GetName() = 0;
    // The hash of its name.
    virtual uint32_t GetHash() = 0;
    // Milliseconds; 0 without a sound.
    virtual uint32_t GetLength() = 0;
    virtual void SetMute(bool mute) = 0;
    // Milliseconds from the start. A sound that is not playing keeps the position for its next Play,
    // which otherwise starts from the start.
    virtual void SetPosition(uint32_t milliseconds) = 0;
    virtual uint32_t GetPosition() = 0;
    // Whether it starts over at its end, from now and at every later Play.
    virtual void SetLoop(bool loop) = 0;

protected:
    ~ISound() = default;
};

// One instance of an event of a loaded project.
class IAudioEvent {
public:
    virtual void Release() = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // The programmer-selected sound of the event.
    virtual bool SelectIndex(int32_t index) = 0;
    // A started event still plays while paused; strictly, it plays only while its channels do.
    virtual bool IsPlaying(bool strict = false) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void KeyOff(const char* parameter) = 0;
    virtual void SetParameter(const char* name, float value) = 0;
    // Takes effect once the event has started; false for a position that is not finite.
    virtual bool Set3DAttributes(const float* position, const float* velocity) = 0;
    // Works with the event's sound cone.
    virtual void SetOrientation(const float* forward) = 0;
    virtual float GetVolume() = 0;
    virtual void SetVolume(float volume) = 0;
    // -1 for looping or endless events.
    virtual float GetLengthSeconds() = 0;
    // The full path: the project's name, '/', the event's path inside it.
    virtual const char* GetName() = 0;
    // Null when the event has no project.
    virtual IEventProject* GetProject() = 0;
    // An auto-released event is released by the service once it has stopped playing (a looping
    // event that is not one-shot refuses).
    virtual void SetAutoRelease(bool on) = 0;
    // The owner's handle on this instance (null: no owner). When the service destroys the
    // instance, say because its project was unloaded, it nulls the handle.
    virtual void SetScriptObject(IAudioEvent** ownerHandle) = 0;
    virtual IAudioEvent** GetScriptObject() = 0;
    // A distance-managed (auto-playing) 3D event is stopped by the service while the listener is
    // beyond its maximum distance, and started again within it when it loops or has no end.
    virtual void SetAutoPlay(bool on) = 0;
    virtual bool IsAutoPlay() = 0;
    virtual bool Is3D() = 0;
    virtual bool IsLooped() = 0;
    // Only 3D events have distances: false, and nothing written or changed, for the others.
    virtual bool GetMinMaxDistance(float* minDistance, float* maxDistance) = 0;
    virtual bool SetMinMaxDistance(float minDistance, float maxDistance) = 0;
    // Drops the sound-library objects it holds.
    virtual void Purge() = 0;

protected:
    ~IAudioEvent() = default;
};

// A music cue of the loaded projects, switched on and off.
class ICueMusic {
public:
    virtual void Release() = 0;
    virtual void SetOn(bool on) = 0;
    virtual bool IsOn() = 0;
    virtual const char* GetName() = 0;

protected:
    ~ICueMusic() = default;
};

// A reverb preset placed in the world: full inside the minimum distance, gone beyond the maximum.
class IReverb {
public:
    virtual void Set3DAttributes(const float* position, float minDistance, float maxDistance) = 0;
    virtual void Release() = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() = 0;

protected:
    ~IReverb() = default;
};

// What CreateSoundFromMemory is told of the samples it gets.
struct RawSoundDescription {
    // The sound library's numbers: samples of 8 or 16 bits, or MPEG audio frames.
    static constexpr int32_t kFormatPcm8 = 1;
    static constexpr int32_t kFormatPcm16 = 2;
    static constexpr int32_t kFormatMpeg = 11;

    uint32_t length = 0;
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t format = kFormatPcm16;
    uint8_t flag = 0;
    // Blocks of one name share their sound; an unnamed block is a sound of its own.
    char name[256] = {};
};

// Told the music cues one by one: false stops the walk.
class ICueVisitor {
public:
    virtual bool Visit(const char* name, uint32_t id) = 0;

protected:
    ~ICueVisitor() = default;
};

// The audio module ("IAudio_1.16") as the game, the client, the world and the script module drive it.
class IAudio {
public:
    // Called with (ringer mode, silent) when the device's volume state changes, on any thread.
    using VolumeStateCallback = void (*)(int32_t ringerMode, int32_t silent);

    virtual ~IAudio() = default;
    // False only makes the game warn.
    virtual bool Init(int32_t maxSoundCount) = 0;
    // Whether audio is initialised and working.
    virtual bool IsInitialized() = 0;
    // The window's activity: unless the user muted sound, an inactive window mutes it.
    virtual void SetActive(bool active) = 0;
    // Once per logic frame while IsInitialized answers true.
    virtual void Update() = 0;
    // The device's volume and silent switch changed; the scripts' callbacks hear of it.
    virtual void OnVolumeChanged(float volume) {}
    virtual void OnVolumeSilent(int32_t state) = 0;
    virtual void SetVolumeStateCallback(VolumeStateCallback callback) = 0;

    virtual void Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) = 0;
    virtual void Set3DListener(const float* position, const float* velocity, const float* forward, const float* up) = 0;
    // The listener's position Set3DListener gave last, three floats.
    virtual void GetListenerPosition(float* position) = 0;
    // The loaded project (loaded once however often asked for), null when it cannot be loaded.
    virtual IEventProject* LoadEventProject(const char* file) = 0;
    // Refused (false, the project kept) while events of the project live.
    virtual bool UnloadEventProject(const char* file) = 0;
    virtual void SetProjectAlias(const char* project, const char* alias) = 0;
    // At most one start of one event per frame.
    virtual void LimitEvents(bool limit) = 0;
    virtual int32_t GetEventCount() = 0;
    virtual bool GetEventName(int32_t index, char* buffer, uint32_t size) = 0;

    virtual void SetGroupVolumeByType(float volume, int32_t groupType) = 0;
    // The volume is left alone when the service cannot read it.
    virtual void GetGroupVolumeByType(float* volume, int32_t groupType) = 0;
    virtual void SetGroupVolumeByName(const char* group, float volume) = 0;
    virtual void GetGroupVolumeByName(const char* group, float* volume) = 0;
    virtual void StopGroup(const char* group) = 0;

    // Null when there is no such sound.
    virtual ISound* CreateSound(const char* file, uint32_t typeFlags, int32_t channelGroup) = 0;
    virtual ISound* CreateSoundFromMemory(const void* data, const RawSoundDescription& description,
                                          int32_t channelGroup) = 0;
    virtual IAudioEvent* CreateEvent(const char* name, uint32_t flags, bool oneShot) = 0;
    // On success the service takes the end event (may be null) and posts it to the game once the
    // instance has finished; on refusal the caller keeps it. The position may be null.
    virtual bool PlayEvent(const char* name, float volume, const float* position, IAudioEvent** instance,
                           common::IEvent* endEvent, float maxDistance) = 0;
    virtual bool PlayEventWithSelectedIndex(const char* name, int32_t index, float volume, const float* position,
                                            IAudioEvent** instance, common::IEvent* endEvent, float maxDistance) = 0;

    // A new reference on the music cue of that name; null ("Cue not found: %s") when no project has it.
    virtual ICueMusic* GetMusicCue(const char* name) = 0;
    // A reverb of the preset; null when there is no such preset.
    virtual IReverb* CreateReverb(const char* preset) = 0;
    virtual bool PlayCue(const char* cue) = 0;
    virtual void StopCue(const char* cue) = 0;
    virtual void StopAllCues() = 0;
    virtual float GetMusicVolume() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float GetMusicParameter(const char* name) = 0;
    virtual void SetMusicParameter(const char* name, float value) = 0;
    virtual bool PreloadGroup(const char* group) = 0;

    virtual void SetMute(bool mute) = 0;
    virtual bool IsMute() = 0;
    virtual void PrintMemoryStatus() = 0;
    virtual int32_t GetMemSize() = 0;
    // Starts the record of played sound paths afresh.
    virtual void RecordSoundPath(bool enable) = 0;
    virtual int32_t GetPlayedSoundPathCount() = 0;
    // Null outside the record.
    virtual const char* GetPlayedSoundPath(int32_t index) = 0;
    // Logs the playing events when there are more than the limit.
    virtual bool PrintPlayingEvents(int32_t limit) = 0;
    virtual bool MixerSuspend() = 0;
    virtual bool MixerResume() = 0;

    // The DSP group's id.
    virtual int32_t CreateGroupDsp(const std::vector<std::string>& groups, int32_t dspType) = 0;
    virtual bool SetGroupDspParameter(int32_t dspGroup, int32_t parameter, float value) = 0;
    virtual void SetGroupActive(const char* group, bool active) = 0;
    virtual bool SetGroupDspActive(int32_t dspGroup, bool active) = 0;
    virtual bool ReleaseAllDsp() = 0;
    // A null name switches the global reverb off.
    virtual bool SetGlobalReverb(const char* name) = 0;
    virtual bool SetGlobalReverbPreset(int32_t preset) = 0;

    // 3D sounds play within this distance.
    virtual void SetVisibleDistance(float distance) = 0;
    virtual void Purge() = 0;
    // Only while not initialised: initialises again and loads the projects loaded before.
    virtual bool Reinit() = 0;
    virtual void ForceUse2DMode(bool force) = 0;
    virtual void AutoFreeMemory(bool enable) = 0;
    virtual bool SetAutoFreeMemorySetting(const char* project, int32_t maxFreeTimes, float minLengthSeconds,
                                          float fourth) = 0;
    virtual bool FreeAllEventsMemory(const char* project) = 0;

    // Each output may be null.
    virtual void Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) = 0;
    virtual void Get3DListener(float* position, float* velocity, float* forward, float* up) = 0;
    // Pauses or resumes every event.
    virtual void SetPaused(bool paused) = 0;
    virtual int32_t GetReverbCount() = 0;
    // Leaves the name as it was when there is no such preset.
    virtual void GetReverbName(int32_t index, const char** name) = 0;
    virtual void EnumCues(ICueVisitor& visitor) = 0;
    virtual void OnRingerModeChanged(int32_t mode) = 0;
    // Whether the position is near enough the listener to be heard: the event's own "maxDistance",
    // else the given maximum distance, else the visible distance (all negative: always).
    virtual bool IsInAudibleRange(IAudioEvent* event, const float* position, float maxDistance) = 0;
    // The sound resource of a file, shared by name; the caller holds one use of it.
    virtual FModSound* CreateFModSound(const char* file, uint32_t typeFlags) = 0;
    // A sound of the resource, which takes over the caller's use.
    virtual ISound* CreateSoundFromResource(FModSound* resource, int32_t channelGroup) = 0;
    // The sound library's system; null while not initialised.
    virtual FMOD::System* GetFModSystem() = 0;
    // A new voice recorder, which the caller releases (IVoiceRecorder::Release).
    virtual IVoiceRecorder* CreateVoiceRecorder() = 0;
};

}  // namespace zubo::audio
