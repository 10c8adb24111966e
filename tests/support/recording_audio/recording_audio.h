/*
 * Test doubles for the audio interfaces, with RecordingAudio at the centre: it owns the sounds,
 * events, cues, reverbs and projects through unique_ptr and hands callers plain pointers to them.
 * Sounds, events, cues and reverbs keep a reference back to it, through which they reach the
 * journal and have themselves removed. A test steers the answers by writing public fields and
 * checks results by reading the journal or the fields of the owned objects. Getters defined inline
 * just return such fields and leave no journal entry. The journal belongs to the test and has to
 * outlive the service.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/i_audio.h"

namespace zubo::testing {

// Named ahead because the classes below hold a reference to it while it holds them by unique_ptr.
// A reference needs only the name, so bodies that call into RecordingAudio cannot stand inside
// these classes, where it is still incomplete.
class RecordingAudio;

// A sound of the stand-in: it plays until the test says it ended (playing = false), and stands at
// the position last set (or the one the test gives it). Releasing it deletes it.
class RecordingSound final : public audio::ISound {
public:
    // In the initialisers the outer name is the member and the one in parentheses the parameter,
    // so the string is moved in. The service is kept by reference and must outlive the sound.
    RecordingSound(RecordingAudio& audio, std::string name) : name(std::move(name)), audio(audio) {}
    void Release() override;
    bool Play() override;
    void Stop() override;
    // Reads the playing flag alone: neither paused nor positionMs enters the answer, so a test
    // that expects a sound to end by reaching its length must clear the flag itself.
    bool IsPlaying() override { return playing; }
    float GetFrequency() override { return frequency; }
    void SetFrequency(float hertz) override { frequency = hertz; }
    float GetVolume() override { return volume; }
    void SetVolume(float value) override { volume = value; }
    int32_t GetPriority() override { return priority; }
    void SetPriority(int32_t value) override { priority = value; }
    void Set3DAttributes(const float* position, const float* velocity) override;
    uint32_t GetModeFlags() override { return modeFlags; }
    void SetPaused(bool paused) override;
    // Writes through both pointers without a check, so callers must pass two valid addresses. With
    // the defaults they receive 1 and 10000.
    bool GetMinMaxDistance(float* minDistance, float* maxDistance) override {
        *minDistance = distances[0];
        *maxDistance = distances[1];
        return true;
    }
    // The pointer leads into the name member, so it is good only until that string changes or the
    // sound is released.
    const char* GetName() override { return name.c_str(); }
    // The same value for each sound, so code under test cannot tell two of these sounds apart by
    // hash.
    uint32_t GetHash() override { return 0; }
    uint32_t GetLength() override { return lengthMs; }
    void SetMute(bool mute) override { muted = mute; }
    void SetPosition(uint32_t milliseconds) override;
    uint32_t GetPosition() override { return positionMs; }
    void SetLoop(bool loop) override;

    std::string name;
    uint32_t modeFlags = 0;
    uint32_t lengthMs = 1000;
    uint32_t positionMs = 0;
    bool looping = false;
    bool paused = false;
    bool muted = false;
    // Index 0 is the minimum and index 1 the maximum, the order in which GetMinMaxDistance hands
    // them out.
    std::array<float, 2> distances{1.0f, 10000.0f};
    bool playing = false;
    float frequency = 44100.0f;
    float volume = 1.0f;
    int32_t priority = 128;

private:
    // As a reference it cannot be pointed at another service later, which also leaves the class
    // without copy assignment.
    RecordingAudio& audio;
};

// A loaded project of the stand-in: its path, and the stem that event names start with.
class RecordingProject final : public audio::IEventProject {
public:
    explicit RecordingProject(std::string path);
    // Answers with the whole path, whereas GetProjectName answers with the stem alone; comparing
    // one with the other finds no match as soon as the path has a directory or extension.
    const char* GetName() override { return path.c_str(); }
    const char* GetProjectName() override { return stem.c_str(); }
    void Purge() override {}
    // A project makes no events here: the answer is null whatever the name, and the caller has to
    // cope with that. Events come from RecordingAudio::CreateEvent and the play calls.
    audio::IAudioEvent* CreateAudioEvent(const char*, bool) override { return nullptr; }
    // Zero agrees with GetEventName below, which refuses each index and leaves the buffer
    // untouched; a loop over the count therefore never runs.
    int32_t GetEventCount() override { return 0; }
    bool GetEventName(int32_t, char*, uint32_t) override { return false; }

    std::string path;
    std::string stem;
};

// An event instance of the stand-in. Releasing it, or unloading its project, deletes it.
class RecordingAudioEvent final : public audio::IAudioEvent {
public:
    // The project is a plain pointer that the event does not own. The length is in seconds, and
    // its sign carries meaning too: see IsLooped.
    RecordingAudioEvent(RecordingAudio& audio, std::string name, RecordingProject* project, float length)
        : name(std::move(name)), project(project), length(length), audio(audio) {}
    void Release() override;
    bool Start() override;
    bool Stop() override;
    bool SelectIndex(int32_t index) override;
    // The argument is ignored, so both forms of the question get the same flag.
    bool IsPlaying(bool) override { return playing; }
    void Pause() override;
    void Resume() override;
    void KeyOff(const char* parameter) override;
    void SetParameter(const char* parameter, float value) override;
    bool Set3DAttributes(const float* position, const float* velocity) override;
    void SetOrientation(const float* forward) override;
    float GetVolume() override { return volume; }
    void SetVolume(float value) override { volume = value; }
    float GetLengthSeconds() override { return length; }
    const char* GetName() override { return name.c_str(); }
    audio::IEventProject* GetProject() override { return project; }
    // Only stores the value, which starts as true. Nothing is released by this call, so a test can
    // read flag afterwards to see what was asked for.
    void SetAutoRelease(bool value) override { flag = value; }
    void SetScriptObject(audio::IAudioEvent** handle) override;
    // Gives the address of a handle, not the event itself, so a caller has to dereference twice to
    // reach an event. It is null as long as no handle has been set.
    audio::IAudioEvent** GetScriptObject() override { return owner; }
    void SetAutoPlay(bool on) override;
    bool IsAutoPlay() override { return autoPlay; }
    bool Is3D() override { return threeD; }
    // Looping has no field of its own but is read from the length: -1.0 answers true, while 0.0
    // and 1.0 answer false. GetLengthSeconds returns the same negative number for such an event.
    bool IsLooped() override { return length < 0.0f; }
    // Both distances are written even when the event is not 3D; the result tells only whether they
    // mean anything, so false does not imply untouched outputs.
    bool GetMinMaxDistance(float* minDistance, float* maxDistance) override {
        *minDistance = distances[0];
        *maxDistance = distances[1];
        return threeD;
    }
    // Stores the pair as given, without comparing the two, and does so for a 2D event as well. The
    // result reports threeD, not whether the values were taken.
    bool SetMinMaxDistance(float minDistance, float maxDistance) override {
        distances = {minDistance, maxDistance};
        return threeD;
    }
    void Purge() override {}

    std::string name;
    bool autoPlay = false;
    bool threeD = true;
    std::array<float, 2> distances{2.0f, 50.0f};
    RecordingProject* project;
    float length;
    float volume = 1.0f;
    bool playing = false;
    bool flag = true;
    audio::IAudioEvent** owner = nullptr;

private:
    RecordingAudio& audio;
};

// A music cue of the stand-in; releasing it deletes it.
class RecordingCue final : public audio::ICueMusic {
public:
    // A new cue starts switched off; only its name and the service are needed to make one.
    RecordingCue(RecordingAudio& audio, std::string name) : name(std::move(name)), audio(audio) {}
    void Release() override;
    void SetOn(bool value) override;
    bool IsOn() override { return on; }
    const char* GetName() override { return name.c_str(); }

    std::string name;
    bool on = false;

private:
    RecordingAudio& audio;
};

// A placed reverb of the stand-in; releasing it deletes it.
class RecordingReverb final : public audio::IReverb {
public:
    RecordingReverb(RecordingAudio& audio, std::string preset) : preset(std::move(preset)), audio(audio) {}
    void Set3DAttributes(const float* position, float minDistance, float maxDistance) override;
    void Release() override;
    // Changes the flag without a journal entry, so a test has to read active to notice a switch.
    void SetActive(bool value) override { active = value; }
    bool IsActive() override { return active; }

    std::string preset;
    // A reverb counts as active from the moment it is made, unlike a cue, which starts off.
    bool active = true;

private:
    RecordingAudio& audio;
};

// The audio service for tests: every call goes to the journal as "Operation arguments" (the
// game's and the client's calls in their own words: "audio init 32", "audio on"), and the
// answers are the fields the test sets. Sounds and events stay owned by the stand-in, so a test
// can look at them while the script holds them.
class RecordingAudio final : public audio::IAudio {
public:
    // The pointer is stored unchecked and not owned. It must not be null by the time of the first
    // entry, because Note dereferences it directly.
    explicit RecordingAudio(std::vector<std::string>* journal) : journal(journal) {}
    ~RecordingAudio() override;
    // The objects handed out refer back to this one instance, so a copy could not take them over.
    // Declaring these two also leaves the class without move operations, which keeps its address
    // fixed.
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    // Public because the journal pointer is private and sounds, events, cues and reverbs have no
    // other way to it. Entries stand in call order, also among those of other writers to the same
    // vector.
    void Note(const std::string& entry) { journal->push_back(entry); }
    // One overload for each kind, as each has a vector of its own. The element there is the sole
    // owner, so removing it deletes the object, and the caller's pointer must not be used
    // afterwards.
    void Forget(RecordingSound* sound);
    void Forget(RecordingAudioEvent* event);
    void Forget(RecordingCue* cue);
    void Forget(RecordingReverb* reverb);

    // Posts the end events of the played events, as the service does when they finish.
    void FinishPlayedEvents(const std::function<void(common::IEvent*)>& post);
    // The device's volume state changed: the registered callback hears of it.
    void ReportVolumeState(int32_t ringerMode, int32_t silent);
    RecordingProject* FindProject(const std::string& path);

    bool Init(int32_t maxSoundCount) override;
    // Independent of initResult: a test can let Init succeed and still have the service report
    // itself as not initialized, or the reverse.
    bool IsInitialized() override { return working; }
    void SetActive(bool active) override;
    void Update() override;
    void OnVolumeChanged(float volume) override;
    void OnVolumeSilent(int32_t state) override;
    void SetVolumeStateCallback(VolumeStateCallback callback) override;

    void Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) override;
    void Set3DListener(const float* position, const float* velocity, const float* forward, const float* up) override;
    void GetListenerPosition(float* position) override;
    audio::IEventProject* LoadEventProject(const char* file) override;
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
    audio::ISound* CreateSound(const char* file, uint32_t typeFlags, int32_t channelGroup) override;
    audio::ISound* CreateSoundFromMemory(const void* data, const audio::RawSoundDescription& description,
                                         int32_t channelGroup) override;
    audio::IAudioEvent* CreateEvent(const char* name, uint32_t flags, bool oneShot) override;
    bool PlayEvent(const char* name, float volume, const float* position, audio::IAudioEvent** instance,
                   common::IEvent* endEvent, float maxDistance) override;
    bool PlayEventWithSelectedIndex(const char* name, int32_t index, float volume, const float* position,
                                    audio::IAudioEvent** instance, common::IEvent* endEvent,
                                    float maxDistance) override;
    audio::ICueMusic* GetMusicCue(const char* name) override;
    audio::IReverb* CreateReverb(const char* preset) override;
    bool PlayCue(const char* cue) override;
    void StopCue(const char* cue) override;
    void StopAllCues() override;
    float GetMusicVolume() override;
    void SetMusicVolume(float volume) override;
    float GetMusicParameter(const char* name) override;
    void SetMusicParameter(const char* name, float value) override;
    bool PreloadGroup(const char* group) override;
    void SetMute(bool mute) override;
    bool IsMute() override { return muted; }
    void PrintMemoryStatus() override;
    int32_t GetMemSize() override { return memSize; }
    void RecordSoundPath(bool enable) override;
    // Counted afresh from playedPaths at each call, so paths a test adds or removes show at once.
    int32_t GetPlayedSoundPathCount() override { return static_cast<int32_t>(playedPaths.size()); }
    const char* GetPlayedSoundPath(int32_t index) override;
    bool PrintPlayingEvents(int32_t limit) override;
    bool MixerSuspend() override;
    bool MixerResume() override;
    int32_t CreateGroupDsp(const std::vector<std::string>& groups, int32_t dspType) override;
    bool SetGroupDspParameter(int32_t dspGroup, int32_t parameter, float value) override;
    void SetGroupActive(const char* group, bool active) override;
    bool SetGroupDspActive(int32_t dspGroup, bool active) override;
    bool ReleaseAllDsp() override;
    bool SetGlobalReverb(const char* name) override;
    bool SetGlobalReverbPreset(int32_t preset) override;
    void SetVisibleDistance(float distance) override;
    void Purge() override;
    bool Reinit() override;
    void ForceUse2DMode(bool force) override;
    void AutoFreeMemory(bool enable) override;
    bool SetAutoFreeMemorySetting(const char* project, int32_t maxFreeTimes, float minLengthSeconds,
                                  float fourth) override;
    bool FreeAllEventsMemory(const char* project) override;
    void Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) override;
    void Get3DListener(float* position, float* velocity, float* forward, float* up) override;
    void SetPaused(bool paused) override;
    int32_t GetReverbCount() override { return static_cast<int32_t>(reverbPresets.size()); }
    void GetReverbName(int32_t index, const char** name) override;
    void EnumCues(audio::ICueVisitor& visitor) override;
    void OnRingerModeChanged(int32_t mode) override;
    bool IsInAudibleRange(audio::IAudioEvent* event, const float* position, float maxDistance) override;
    audio::FModSound* CreateFModSound(const char* file, uint32_t typeFlags) override;
    audio::ISound* CreateSoundFromResource(audio::FModSound* resource, int32_t channelGroup) override;
    // No FMOD system stands behind this class, so code that asks for one, or for a voice recorder
    // below, gets null and has to handle it.
    FMOD::System* GetFModSystem() override { return nullptr; }
    audio::IVoiceRecorder* CreateVoiceRecorder() override { return nullptr; }

    // The answers.
    bool initResult = true;
    bool working = true;
    // Of every operation that answers a bool, except the mute state.
    bool answer = true;
    // Whether CreateSound and CreateSoundFromMemory find the sound, and the length of those they make.
    bool soundsFound = true;
    uint32_t soundLengthMs = 1000;
    bool muted = false;
    int32_t memSize = 0;
    float musicVolume = 1.0f;
    float musicParameter = 0.0f;
    // The group volumes the getters report; a group not listed leaves the caller's value.
    std::map<std::string, float> groupVolumes;
    // Keyed by the group type number, where groupVolumes is keyed by the group's name.
    std::map<int32_t, float> typeVolumes;
    std::vector<std::string> eventNames;
    std::vector<std::string> playedPaths;
    // Event lengths by event name; 1.0 second for the others.
    std::map<std::string, float> eventLengths;
    // The music cues and reverb presets the service has.
    std::vector<std::string> cueNames;
    std::vector<std::string> reverbPresets;

    // What the service was handed.
    std::array<float, 3> listener{};
    // Held by unique_ptr so that each object keeps its address while the vector grows; pointers
    // already handed out stay valid until their own element goes.
    std::vector<std::unique_ptr<RecordingSound>> sounds;
    std::vector<std::unique_ptr<RecordingAudioEvent>> events;
    std::vector<std::unique_ptr<RecordingCue>> cues;
    std::vector<std::unique_ptr<RecordingReverb>> reverbs;
    // A string serves as the byte container here, since it can hold zero bytes within its length;
    // compare by size and content, not as C text.
    std::vector<std::string> rawSampleData;
    // Plain pointers: destroying or clearing this vector does not delete the events in it.
    std::vector<common::IEvent*> endEvents;
    VolumeStateCallback volumeStateCallback = nullptr;

private:
    bool Play(const std::string& entry, common::IEvent* endEvent);

    std::vector<std::string>* journal;
    // Events point at their project, so a project must keep its address while others are loaded;
    // unique_ptr sees to that.
    std::vector<std::unique_ptr<RecordingProject>> projects;
};

}  // namespace zubo::testing
