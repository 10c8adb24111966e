/*
 * Plays nothing and turns the calls it receives into lines of text, which Entry builds and Note
 * takes, so a test can check what was asked and in what order. RecordingAudio owns the sounds,
 * events, cues, reverbs and projects it creates and hands out raw pointers to them. Release on
 * such an object logs the call and then has RecordingAudio delete it through Forget. Fields such
 * as answer, soundsFound and cueNames decide beforehand what calls return. End events given to the
 * play calls wait in endEvents until FinishPlayedEvents posts them or the destructor destroys
 * them.
 */
#include "tests/support/recording_audio/recording_audio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/game/i_event.h"

namespace zubo::testing {
namespace {

// The operation's name and its arguments, separated by spaces; bools as true or false.
template <typename... Args>
std::string Entry(const char* operation, const Args&... args) {
    // The stream's default format drops trailing zeros, so 1.0f is logged as 1 and 0.25f as 0.25;
    // expected lines in tests must be written that way.
    std::ostringstream out;
    out << std::boolalpha << operation;
    ((out << ' ' << args), ...);
    return out.str();
}

// Building a std::string from a null pointer is undefined, so null becomes a visible word. The
// lookups by name use this text too, so a null name is searched for as "(null)".
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// Reads exactly three floats. There are no spaces inside the brackets, as in (1,2.5,0), so a
// vector stays one field in a line whose fields are separated by spaces.
std::string Floats(const float* values) {
    if (values == nullptr)
        return "(null)";
    std::ostringstream out;
    out << '(' << values[0] << ',' << values[1] << ',' << values[2] << ')';
    return out.str();
}

// Finds the owner by address and destroys the object with it; a pointer that is not in the list
// changes nothing.
template <typename T>
void Erase(std::vector<std::unique_ptr<T>>& owned, T* object) {
    owned.erase(std::remove_if(owned.begin(), owned.end(), [object](const auto& held) { return held.get() == object; }),
                owned.end());
}

}  // namespace

// The line is logged first because Forget deletes this object, and its name with it. Nothing may
// touch a member after Forget; the other Release methods keep the same order.
void RecordingSound::Release() {
    audio.Note(Entry("ISound::Release", name));
    audio.Forget(this);
}

// Starting also ends a pause. The result is true whatever audio.answer says, unlike
// RecordingAudioEvent::Start.
bool RecordingSound::Play() {
    playing = true;
    paused = false;
    audio.Note(Entry("ISound::Play", name));
    return true;
}

void RecordingSound::Stop() {
    playing = false;
    audio.Note(Entry("ISound::Stop", name));
}

void RecordingSound::Set3DAttributes(const float* position, const float* velocity) {
    audio.Note(Entry("ISound::Set3DAttributes", name, Floats(position), Floats(velocity)));
}

// Leaves playing alone, so a sound paused in the middle still counts as playing.
void RecordingSound::SetPaused(bool value) {
    paused = value;
    audio.Note(Entry("ISound::SetPaused", name, value));
}

// The position is kept as given and is not limited to lengthMs.
void RecordingSound::SetPosition(uint32_t milliseconds) {
    positionMs = milliseconds;
    audio.Note(Entry("ISound::SetPosition", name, milliseconds));
}

void RecordingSound::SetLoop(bool loop) {
    looping = loop;
    audio.Note(Entry("ISound::SetLoop", name, loop));
}

void RecordingCue::Release() {
    audio.Note(Entry("ICueMusic::Release", name));
    audio.Forget(this);
}

void RecordingCue::SetOn(bool value) {
    on = value;
    audio.Note(Entry("ICueMusic::SetOn", name, value));
}

void RecordingReverb::Set3DAttributes(const float* position, float minDistance, float maxDistance) {
    audio.Note(Entry("IReverb::Set3DAttributes", preset, Floats(position), minDistance, maxDistance));
}

void RecordingReverb::Release() {
    audio.Note(Entry("IReverb::Release", preset));
    audio.Forget(this);
}

// The stem is taken from path because file has already been moved from, which relies on path being
// declared before stem. For "sound/ui.fev" the stem is "ui", the part CreateEvent compares with
// event names.
RecordingProject::RecordingProject(std::string file)
    : path(std::move(file)), stem(std::filesystem::path(path).stem().string()) {}

void RecordingAudioEvent::Release() {
    audio.Note(Entry("IAudioEvent::Release", name));
    audio.Forget(this);
}

// With answer false the attempt is still logged, and the event ends up not playing even if it was
// playing before.
bool RecordingAudioEvent::Start() {
    playing = audio.answer;
    audio.Note(Entry("IAudioEvent::Start", name));
    return audio.answer;
}

// The event stops even when answer makes the call report failure.
bool RecordingAudioEvent::Stop() {
    playing = false;
    audio.Note(Entry("IAudioEvent::Stop", name));
    return audio.answer;
}

bool RecordingAudioEvent::SelectIndex(int32_t index) {
    audio.Note(Entry("IAudioEvent::SelectIndex", name, index));
    return audio.answer;
}

void RecordingAudioEvent::Pause() { audio.Note(Entry("IAudioEvent::Pause", name)); }

void RecordingAudioEvent::Resume() { audio.Note(Entry("IAudioEvent::Resume", name)); }

void RecordingAudioEvent::KeyOff(const char* parameter) {
    audio.Note(Entry("IAudioEvent::KeyOff", name, Text(parameter)));
}

void RecordingAudioEvent::SetParameter(const char* parameter, float value) {
    audio.Note(Entry("IAudioEvent::SetParameter", name, Text(parameter), value));
}

bool RecordingAudioEvent::Set3DAttributes(const float* position, const float* velocity) {
    audio.Note(Entry("IAudioEvent::Set3DAttributes", name, Floats(position), Floats(velocity)));
    return true;
}

void RecordingAudioEvent::SetOrientation(const float* forward) {
    audio.Note(Entry("IAudioEvent::SetOrientation", name, Floats(forward)));
}

void RecordingAudioEvent::SetAutoPlay(bool on) {
    autoPlay = on;
    audio.Note(Entry("IAudioEvent::SetAutoPlay", name, on));
}

// Keeps the address of the caller's pointer, not the pointer itself, because UnloadEventProject
// writes null through it. That pointer must therefore stay in place as long as the event is
// registered. The log says only whether there is one, since an address would differ between runs.
void RecordingAudioEvent::SetScriptObject(audio::IAudioEvent** handle) {
    owner = handle;
    audio.Note(Entry("IAudioEvent::SetScriptObject", name, handle != nullptr ? "owner" : "none"));
}

// Destroys the end events that were not posted. Posted ones have already left the list, so they
// are not destroyed a second time here.
RecordingAudio::~RecordingAudio() {
    for (common::IEvent* event : endEvents)
        event->Destroy();
}

// Deletes the object, so the caller's pointer is dangling on return. The overloads differ only in
// the list they search.
void RecordingAudio::Forget(RecordingSound* sound) { Erase(sounds, sound); }

void RecordingAudio::Forget(RecordingAudioEvent* event) { Erase(events, event); }

void RecordingAudio::Forget(RecordingCue* cue) { Erase(cues, cue); }

void RecordingAudio::Forget(RecordingReverb* reverb) { Erase(reverbs, reverb); }

// The list is emptied before the first post, so a handler may start another play: its end event
// goes into the fresh list and waits for the next call, without disturbing this loop. Each event
// passes to post, and this object no longer destroys it.
void RecordingAudio::FinishPlayedEvents(const std::function<void(common::IEvent*)>& post) {
    std::vector<common::IEvent*> finished;
    finished.swap(endEvents);
    for (common::IEvent* event : finished)
        post(event);
}

void RecordingAudio::ReportVolumeState(int32_t ringerMode, int32_t silent) {
    if (volumeStateCallback != nullptr)
        volumeStateCallback(ringerMode, silent);
}

// Compares the path as plain text, so two spellings of one file count as two projects.
RecordingProject* RecordingAudio::FindProject(const std::string& path) {
    for (const auto& project : projects) {
        if (project->path == path)
            return project.get();
    }
    return nullptr;
}

bool RecordingAudio::Init(int32_t maxSoundCount) {
    Note("audio init " + std::to_string(maxSoundCount));
    return initResult;
}

void RecordingAudio::SetActive(bool active) { Note(active ? "audio on" : "audio off"); }

void RecordingAudio::Update() { Note("audio update"); }

void RecordingAudio::OnVolumeChanged(float volume) {
    // The cast cuts off the fraction: a volume of 0.75 becomes 7.5 and is logged as 7.
    Note("audio volume " + std::to_string(static_cast<int>(volume * 10)));
}

void RecordingAudio::OnVolumeSilent(int32_t state) { Note("audio silent " + std::to_string(state)); }

void RecordingAudio::SetVolumeStateCallback(VolumeStateCallback callback) {
    volumeStateCallback = callback;
    Note(Entry("SetVolumeStateCallback", callback != nullptr ? "set" : "none"));
}

void RecordingAudio::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) {
    Note(Entry("Set3DSettings", dopplerScale, distanceFactor, rolloffScale));
}

void RecordingAudio::Set3DListener(const float* position, const float* velocity, const float* forward,
                                   const float* up) {
    Note(Entry("Set3DListener", Floats(position), Floats(velocity), Floats(forward), Floats(up)));
    // A null position keeps the last one; the other three vectors are logged but not stored.
    if (position != nullptr)
        std::copy(position, position + 3, listener.begin());
}

// Not logged, and the target is not tested for null; Get3DListener makes that test before it calls
// here.
void RecordingAudio::GetListenerPosition(float* position) { std::copy(listener.begin(), listener.end(), position); }

audio::IEventProject* RecordingAudio::LoadEventProject(const char* file) {
    Note(Entry("LoadEventProject", Text(file)));
    // The call is already logged at this point, so a refused load leaves a line as well.
    if (!answer || file == nullptr)
        return nullptr;
    // Loading the same path again returns the existing project, so one unload is enough to remove
    // it.
    if (RecordingProject* loaded = FindProject(file))
        return loaded;
    projects.push_back(std::make_unique<RecordingProject>(file));
    return projects.back().get();
}

bool RecordingAudio::UnloadEventProject(const char* file) {
    Note(Entry("UnloadEventProject", Text(file)));
    RecordingProject* project = file != nullptr ? FindProject(file) : nullptr;
    if (project == nullptr)
        return false;
    // The events are collected first because Forget erases from the events list, which would
    // invalidate the loop over it. Events made by PlayEvent have a null project and are not
    // collected.
    std::vector<RecordingAudioEvent*> doomed;
    for (const auto& event : events) {
        if (event->project == project)
            doomed.push_back(event.get());
    }
    for (RecordingAudioEvent* event : doomed) {
        // The owner's pointer is cleared while the event still exists, since the handle is read
        // from the event that Forget deletes.
        if (event->owner != nullptr)
            *event->owner = nullptr;
        Forget(event);
    }
    // The project goes last, after the events that point to it. It is gone even when answer makes
    // the call return false.
    Erase(projects, project);
    return answer;
}

void RecordingAudio::SetProjectAlias(const char* project, const char* alias) {
    Note(Entry("SetProjectAlias", Text(project), Text(alias)));
}

void RecordingAudio::LimitEvents(bool limit) { Note(Entry("LimitEvents", limit)); }

int32_t RecordingAudio::GetEventCount() { return static_cast<int32_t>(eventNames.size()); }

bool RecordingAudio::GetEventName(int32_t index, char* buffer, uint32_t size) {
    Note(Entry("GetEventName", index, size));
    // The size must leave room for the closing zero: "ui/click" has 8 characters, so a buffer of 8
    // is refused and one of 9 is filled. The index is tested first, so the names are not read out
    // of range.
    if (index < 0 || static_cast<size_t>(index) >= eventNames.size() || eventNames[index].size() >= size)
        return false;
    std::memcpy(buffer, eventNames[index].c_str(), eventNames[index].size() + 1);
    return true;
}

void RecordingAudio::SetGroupVolumeByType(float volume, int32_t groupType) {
    Note(Entry("SetGroupVolumeByType", volume, groupType));
}

// Answers from typeVolumes, which SetGroupVolumeByType does not change. An unknown type leaves the
// caller's value as it was, so it should be initialised.
void RecordingAudio::GetGroupVolumeByType(float* volume, int32_t groupType) {
    auto found = typeVolumes.find(groupType);
    if (found != typeVolumes.end())
        *volume = found->second;
}

void RecordingAudio::SetGroupVolumeByName(const char* group, float volume) {
    Note(Entry("SetGroupVolumeByName", Text(group), volume));
}

void RecordingAudio::GetGroupVolumeByName(const char* group, float* volume) {
    auto found = groupVolumes.find(Text(group));
    if (found != groupVolumes.end())
        *volume = found->second;
}

void RecordingAudio::StopGroup(const char* group) { Note(Entry("StopGroup", Text(group))); }

// With soundsFound false this acts as a missing file: the call is logged, null is returned and no
// sound is added.
audio::ISound* RecordingAudio::CreateSound(const char* file, uint32_t typeFlags, int32_t channelGroup) {
    Note(Entry("CreateSound", Text(file), typeFlags, channelGroup));
    if (!soundsFound)
        return nullptr;
    sounds.push_back(std::make_unique<RecordingSound>(*this, Text(file)));
    sounds.back()->modeFlags = typeFlags;
    sounds.back()->lengthMs = soundLengthMs;
    return sounds.back().get();
}

audio::ISound* RecordingAudio::CreateSoundFromMemory(const void* data, const audio::RawSoundDescription& description,
                                                     int32_t channelGroup) {
    // The flag is cast to int so that it appears as a number whatever its own type is.
    Note(Entry("CreateSoundFromMemory", description.length, description.sampleRate, description.channels,
               description.format, static_cast<int>(description.flag), channelGroup));
    // Copies the samples, so the caller may free its buffer afterwards; data must hold at least
    // description.length bytes. This comes before the soundsFound test, so failed calls keep their
    // bytes and use up a number: after one failure, the next sound is "raw2".
    rawSampleData.emplace_back(static_cast<const char*>(data), description.length);
    if (!soundsFound)
        return nullptr;
    sounds.push_back(std::make_unique<RecordingSound>(*this, "raw" + std::to_string(rawSampleData.size())));
    sounds.back()->lengthMs = soundLengthMs;
    return sounds.back().get();
}

audio::IAudioEvent* RecordingAudio::CreateEvent(const char* name, uint32_t flags, bool oneShot) {
    Note(Entry("CreateEvent", Text(name), flags, oneShot));
    const std::string full = Text(name);
    // The part before the first slash names the project: "ui/menu/open" gives "ui". Without a
    // slash, find returns npos and the whole name is used.
    const std::string stem = full.substr(0, full.find('/'));
    // The first loaded project with that stem wins. If none matches the result is null, so the
    // project must be loaded before its events are created.
    for (const auto& project : projects) {
        if (project->stem != stem)
            continue;
        // An event without a configured length gets 1.0.
        auto length = eventLengths.find(full);
        events.push_back(std::make_unique<RecordingAudioEvent>(*this, full, project.get(),
                                                               length != eventLengths.end() ? length->second : 1.0f));
        return events.back().get();
    }
    return nullptr;
}

// Shared end of both play calls. On success a given end event belongs to this object; on failure
// it is not stored and stays with the caller.
bool RecordingAudio::Play(const std::string& entry, common::IEvent* endEvent) {
    Note(entry + (endEvent != nullptr ? " end" : " none"));
    if (!answer)
        return false;
    if (endEvent != nullptr)
        endEvents.push_back(endEvent);
    return true;
}

bool RecordingAudio::PlayEvent(const char* name, float volume, const float* position, audio::IAudioEvent** instance,
                               common::IEvent* endEvent, float maxDistance) {
    if (!Play(Entry("PlayEvent", Text(name), volume, Floats(position), instance != nullptr ? "out" : "-", maxDistance),
              endEvent))
        return false;
    // The played instance, playing, for a caller that asks for it.
    if (instance != nullptr) {
        events.push_back(std::make_unique<RecordingAudioEvent>(*this, Text(name), nullptr, 1.0f));
        events.back()->playing = true;
        *instance = events.back().get();
    }
    return true;
}

bool RecordingAudio::PlayEventWithSelectedIndex(const char* name, int32_t index, float volume, const float* position,
                                                audio::IAudioEvent** instance, common::IEvent* endEvent,
                                                float maxDistance) {
    return Play(Entry("PlayEventWithSelectedIndex", Text(name), index, volume, Floats(position),
                      instance != nullptr ? "out" : "-", maxDistance),
                endEvent);
}

// Each successful call makes a new cue, so asking twice for one name gives two objects, each with
// its own on state and its own Release.
audio::ICueMusic* RecordingAudio::GetMusicCue(const char* name) {
    Note(Entry("GetMusicCue", Text(name)));
    if (std::find(cueNames.begin(), cueNames.end(), Text(name)) == cueNames.end())
        return nullptr;
    cues.push_back(std::make_unique<RecordingCue>(*this, Text(name)));
    return cues.back().get();
}

audio::IReverb* RecordingAudio::CreateReverb(const char* preset) {
    Note(Entry("CreateReverb", Text(preset)));
    if (std::find(reverbPresets.begin(), reverbPresets.end(), Text(preset)) == reverbPresets.end())
        return nullptr;
    reverbs.push_back(std::make_unique<RecordingReverb>(*this, Text(preset)));
    return reverbs.back().get();
}

bool RecordingAudio::PlayCue(const char* cue) {
    Note(Entry("PlayCue", Text(cue)));
    return answer;
}

void RecordingAudio::StopCue(const char* cue) { Note(Entry("StopCue", Text(cue))); }

void RecordingAudio::StopAllCues() { Note("StopAllCues"); }

// Answers from the field and is not logged; SetMusicVolume logs its value but does not change this
// one.
float RecordingAudio::GetMusicVolume() { return musicVolume; }

void RecordingAudio::SetMusicVolume(float volume) { Note(Entry("SetMusicVolume", volume)); }

float RecordingAudio::GetMusicParameter(const char* name) {
    Note(Entry("GetMusicParameter", Text(name)));
    return musicParameter;
}

void RecordingAudio::SetMusicParameter(const char* name, float value) {
    Note(Entry("SetMusicParameter", Text(name), value));
}

bool RecordingAudio::PreloadGroup(const char* group) {
    Note(Entry("PreloadGroup", Text(group)));
    return answer;
}

void RecordingAudio::SetMute(bool mute) {
    muted = mute;
    Note(Entry("SetMute", mute));
}

void RecordingAudio::PrintMemoryStatus() { Note("PrintMemoryStatus"); }

void RecordingAudio::RecordSoundPath(bool enable) {
    // Cleared when recording is switched off as well as on, so pointers from GetPlayedSoundPath
    // must not be used after this call.
    playedPaths.clear();
    Note(Entry("RecordSoundPath", enable));
}

// The text belongs to playedPaths, so the caller borrows it; an index out of range gives null.
const char* RecordingAudio::GetPlayedSoundPath(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= playedPaths.size())
        return nullptr;
    return playedPaths[index].c_str();
}

bool RecordingAudio::PrintPlayingEvents(int32_t limit) {
    Note(Entry("PrintPlayingEvents", limit));
    return answer;
}

bool RecordingAudio::MixerSuspend() {
    Note("MixerSuspend");
    return answer;
}

bool RecordingAudio::MixerResume() {
    Note("MixerResume");
    return answer;
}

int32_t RecordingAudio::CreateGroupDsp(const std::vector<std::string>& groups, int32_t dspType) {
    std::string names;
    for (const std::string& group : groups)
        names += (names.empty() ? "" : ",") + group;
    Note(Entry("CreateGroupDsp", "[" + names + "]", dspType));
    // A fixed id, whatever answer says, so a test can expect it in later calls that take the
    // group.
    return 7;
}

bool RecordingAudio::SetGroupDspParameter(int32_t dspGroup, int32_t parameter, float value) {
    Note(Entry("SetGroupDspParameter", dspGroup, parameter, value));
    return answer;
}

void RecordingAudio::SetGroupActive(const char* group, bool active) {
    Note(Entry("SetGroupActive", Text(group), active));
}

bool RecordingAudio::SetGroupDspActive(int32_t dspGroup, bool active) {
    Note(Entry("SetGroupDspActive", dspGroup, active));
    return answer;
}

bool RecordingAudio::ReleaseAllDsp() {
    Note("ReleaseAllDsp");
    return answer;
}

bool RecordingAudio::SetGlobalReverb(const char* name) {
    Note(Entry("SetGlobalReverb", Text(name)));
    return answer;
}

bool RecordingAudio::SetGlobalReverbPreset(int32_t preset) {
    Note(Entry("SetGlobalReverbPreset", preset));
    return answer;
}

void RecordingAudio::SetVisibleDistance(float distance) { Note(Entry("SetVisibleDistance", distance)); }

void RecordingAudio::Purge() { Note("Purge"); }

bool RecordingAudio::Reinit() {
    Note("Reinit");
    return answer;
}

void RecordingAudio::ForceUse2DMode(bool force) { Note(Entry("ForceUse2DMode", force)); }

void RecordingAudio::AutoFreeMemory(bool enable) { Note(Entry("AutoFreeMemory", enable)); }

bool RecordingAudio::SetAutoFreeMemorySetting(const char* project, int32_t maxFreeTimes, float minLengthSeconds,
                                              float fourth) {
    Note(Entry("SetAutoFreeMemorySetting", Text(project), maxFreeTimes, minLengthSeconds, fourth));
    return answer;
}

bool RecordingAudio::FreeAllEventsMemory(const char* project) {
    Note(Entry("FreeAllEventsMemory", Text(project)));
    return answer;
}

// Gives 1 for all three, whatever Set3DSettings was given; a null output is skipped.
void RecordingAudio::Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) {
    Note("Get3DSettings");
    for (float* out : {dopplerScale, distanceFactor, rolloffScale})
        if (out != nullptr)
            *out = 1.0f;
}

// The position is the last one Set3DListener stored; velocity and both directions come back as
// zeros. Each output may be null.
void RecordingAudio::Get3DListener(float* position, float* velocity, float* forward, float* up) {
    Note("Get3DListener");
    if (position != nullptr)
        GetListenerPosition(position);
    for (float* out : {velocity, forward, up})
        if (out != nullptr)
            out[0] = out[1] = out[2] = 0.0f;
}

// Only logged: the paused state of the individual sounds does not change.
void RecordingAudio::SetPaused(bool paused) { Note(Entry("SetPaused", paused)); }

// An index out of range leaves the caller's pointer as it was. Otherwise the text is borrowed from
// reverbPresets.
void RecordingAudio::GetReverbName(int32_t index, const char** name) {
    if (index >= 0 && static_cast<size_t>(index) < reverbPresets.size())
        *name = reverbPresets[index].c_str();
}

// Visits the names in list order with their position as the index, and stops as soon as the
// visitor returns false.
void RecordingAudio::EnumCues(audio::ICueVisitor& visitor) {
    for (size_t i = 0; i < cueNames.size(); ++i)
        if (!visitor.Visit(cueNames[i].c_str(), static_cast<uint32_t>(i)))
            return;
}

void RecordingAudio::OnRingerModeChanged(int32_t mode) { Note(Entry("OnRingerModeChanged", mode)); }

// The distance is not calculated: answer decides, and the event is neither read nor logged.
bool RecordingAudio::IsInAudibleRange(audio::IAudioEvent*, const float* position, float maxDistance) {
    Note(Entry("IsInAudibleRange", Floats(position), maxDistance));
    return answer;
}

// Returns null even when soundsFound is true, so callers follow their path for a sound that could
// not be loaded.
audio::FModSound* RecordingAudio::CreateFModSound(const char* file, uint32_t typeFlags) {
    Note(Entry("CreateFModSound", Text(file), typeFlags));
    return nullptr;
}

audio::ISound* RecordingAudio::CreateSoundFromResource(audio::FModSound*, int32_t channelGroup) {
    Note(Entry("CreateSoundFromResource", channelGroup));
    return nullptr;
}

}  // namespace zubo::testing
