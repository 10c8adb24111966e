/*
 * Runs the FMOD event system behind one process-wide object, from start-up through the per-frame
 * update to release. Init creates the library's systems and channel groups; Update then advances
 * the library first and the loaded projects after it, giving them the last accepted listener
 * position. Purge drops the library objects but keeps the module's own projects, cues and sounds,
 * so that Reinit can start again and reload the projects. Calls on the systems run under one lock,
 * which has to be re-entrant because locked methods call each other, and a null eventSystem marks
 * the library as not running.
 */
#include "engine/audio/module/audio.h"
#include "engine/audio/module/audio_constants.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/module/audio_event.h"
#include "engine/audio/module/audio_flags.h"
#include "engine/audio/module/cue_music.h"
#include "engine/audio/module/event_project.h"
#include "engine/audio/module/file_callbacks.h"
#include "engine/audio/module/fmod_check.h"
#include "engine/audio/module/fmod_sound_resource.h"
#include "engine/audio/module/reverb.h"
#include "engine/audio/module/sound.h"
#include "engine/audio/module/voice_recorder.h"
#include "engine/utils/log_front.h"
#include "platform/fmod/event/fmod_event_category.h"
#include "platform/fmod/event/fmod_event_system.h"
#include "platform/fmod/event/fmod_music_system.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/reverb_presets.h"

namespace zubo::audio {
namespace {

constexpr unsigned int kRequiredVersion = 0x00044457;
constexpr unsigned short kNetEventPort = 17997;
// Compared with each component on its own, not with the vector's length.
constexpr float kZeroAxis = 0.0001f;
constexpr const char* kGroupNames[Audio::kGroupTypes] = {"fx", "ui", "scene", "character"};

// On a change of the device list it takes the first driver again.
FMOD_RESULT F_CALLBACK SystemCallback(FMOD_SYSTEM* handle, FMOD_SYSTEM_CALLBACKTYPE type, void*, void*) {
    if (type == FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED) {
        auto* system = reinterpret_cast<FMOD::System*>(handle);
        int drivers = 0;
        system->getDriverCount(&drivers);
        system->setDriver(0);
    }
    return FMOD_OK;
}

// Normalises the copy; false for a zero vector.
bool Normalised(const float* in, FMOD_VECTOR& out) {
    out = {in[0], in[1], in[2]};
    // Rejecting near-zero vectors here avoids a division by zero below: (0, 0.00005, 0) is
    // refused, while (0, 0, 2) becomes (0, 0, 1).
    if (std::fabs(out.x) <= kZeroAxis && std::fabs(out.y) <= kZeroAxis && std::fabs(out.z) <= kZeroAxis)
        return false;
    const float length = std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z);
    out = {out.x / length, out.y / length, out.z / length};
    // A NaN component passes the comparison above, since comparisons with NaN are false, and is
    // caught here.
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

}  // namespace

// Built on the first call and destroyed at program exit, where the destructor releases whatever is
// still held.
Audio& Audio::Instance() {
    static Audio audio;
    return audio;
}

// Only reads settings and sets flags; the library's systems do not exist until Init.
Audio::Audio() : settings(ReadAudioSettings()) {
    GetAudioFlags().autoFree = AutoFreeMemoryOption();
    FMOD::Debug_SetLevel(0);
}

Audio::~Audio() { ReleaseAll(); }

// Stops at the first failure and leaves what was already created in the members; Init then calls
// DropSystems to take it down. The caller holds the lock.
bool Audio::StartSystems(int32_t channels) {
    // The order matters: the low-level system comes out of the event system, and the file
    // callbacks and the software channel count must be set before eventSystem->init.
    if (!FmodOk("Audio::Init", FMOD::EventSystem_Create(&eventSystem)) ||
        !FmodOk("Audio::Init", eventSystem->getSystemObject(&system)) ||
        !FmodOk("Audio::Init", system->setFileSystem(OpenAudioFile, CloseAudioFile, ReadAudioFile, SeekAudioFile,
                                                     nullptr, nullptr, 2048)) ||
        !FmodOk("Audio::Init", system->setSoftwareChannels(channels)))
        return false;
    unsigned int bufferLength = 0;
    int buffers = 0;
    if (!FmodOk("Audio::Init", system->getDSPBufferSize(&bufferLength, &buffers)))
        return false;
    common::LogMessage(kAudioSetUpLevel, "Audio::Init - getDSPBufferSize: buffer_length = %u, num_buffers = %d",
                       bufferLength, buffers);
    // Channels at zero volume turn virtual and so give up their real voice to audible ones.
    FMOD_INITFLAGS flags = FMOD_INIT_VOL0_BECOMES_VIRTUAL;
    if (settings.profiling)
        flags |= FMOD_INIT_ENABLE_PROFILE;
    common::LogMessage(kAudioSetUpLevel, "Audio::Init - FMOD_INITFLAGS: %u", flags);
    if (!FmodOk("Audio::Init", eventSystem->init(channels, flags, nullptr, FMOD_EVENT_INIT_NORMAL)))
        return false;
    unsigned int version = 0;
    if (!FmodOk("Audio::Init", system->getVersion(&version)))
        return false;
    // A plain numeric comparison: 0x00044456 is refused, 0x00044457 and anything higher is
    // accepted.
    if (version < kRequiredVersion) {
        common::LogError("You are using an old version of FMOD %08x. This program requires %08x", version,
                         kRequiredVersion);
        return false;
    }
    common::LogMessage(kAudioSetUpLevel, "Init audio system, FMOD version %08x.", version);
    return true;
}

// Failures here do not fail Init. A group that could not be made stays null, which the code using
// the groups has to check for.
void Audio::MakeChannelGroups() {
    if (!FmodOk("Audio::Init", system->createChannelGroup("MainGroup", &mainGroup)))
        mainGroup = nullptr;
    for (int32_t type = 0; type < kGroupTypes; ++type) {
        FMOD::ChannelGroup* group = nullptr;
        if (FmodOk("Audio::Init", system->createChannelGroup(kGroupNames[type], &group))) {
            groupsByType[static_cast<size_t>(type)] = group;
            // Hanging the type groups under the main group lets ApplyMute silence them with one
            // call. Without a main group they still work on their own.
            if (mainGroup != nullptr)
                CheckFmod("Audio::Init", mainGroup->addGroup(group));
        }
    }
    FMOD_REVERB_PROPERTIES off = fmodstandin::ReverbOff();
    off.Instance = 0;
    off.Environment = -1;
    CheckFmod("Audio::Init", eventSystem->setReverbAmbientProperties(&off));
    CheckFmod("Audio::Init", system->setCallback(SystemCallback));
    // Needs the initialised event system, hence its place after StartSystems; DropSystems shuts it
    // down again.
    CheckFmod("Audio::Init", FMOD::NetEventSystem_Init(eventSystem, kNetEventPort));
}

// Shared by a failed Init, Purge and ReleaseAll, so it has to cope with systems that were only
// partly created or are already gone. Sounds, reverbs and recorders let go of their library
// objects first, because releasing the event system destroys the low-level system those belong to.
void Audio::DropSystems() {
    PurgeSounds();
    for (Reverb* reverb : reverbs)
        reverb->Purge();
    for (VoiceRecorder* recorder : recorders)
        recorder->ForgetSystem();
    groupDsps.clear();
    if (eventSystem != nullptr) {
        eventSystem->release();
        FMOD::NetEventSystem_Shutdown();
    }
    // Null pointers make the other methods return early and let a later Init through. The channel
    // groups died with the system, so they must not be kept either.
    eventSystem = nullptr;
    system = nullptr;
    mainGroup = nullptr;
    groupsByType.fill(nullptr);
}

bool Audio::Init(int32_t maxSoundCount) {
    Guard guard(lock);
    // Stored before the check and before the start, so that Reinit has a channel count even after
    // a failed Init. A refused second Init replaces it as well.
    maxChannels = maxSoundCount;
    if (initialised || eventSystem != nullptr)
        return false;
    if (!StartSystems(maxSoundCount)) {
        DropSystems();
        common::LogError("Audio::Init - failed!");
        return false;
    }
    MakeChannelGroups();
    initialised = true;
    return true;
}

// Works after Purge or a failed Init, with the channel count given to Init last. The answer tells
// only whether the systems started; a project that fails to load does not change it.
bool Audio::Reinit() {
    if (initialised)
        return false;
    const bool started = Init(maxChannels);
    if (started) {
        // Walks a copy, so that a change to loadedProjects during loading cannot invalidate the
        // loop.
        const std::vector<std::string> names = loadedProjects;
        for (const std::string& name : names)
            LoadEventProject(name.c_str());
    }
    return started;
}

void Audio::Update() {
    Guard guard(lock);
    if (eventSystem == nullptr)
        return;
    // Begins a new frame for the limit of one start per event, so it must come before the projects
    // update and may start events.
    GetAudioFlags().startedThisFrame.clear();
    const FMOD_RESULT result = eventSystem->update();
    // Projects may go in their update (never their own), so walk a copy.
    std::vector<EventProject*> walked;
    for (const auto& [hash, project] : projects)
        walked.push_back(project);
    for (EventProject* project : walked)
        project->Update(listener);
    // A failed library update does not hold back the projects; it only raises FMOD's debug level,
    // which the constructor had set to 0.
    if (result != FMOD_OK)
        FMOD::Debug_SetLevel(2);
    FMOD::NetEventSystem_Update();
}

// The Sound objects and their resources stay alive and only drop their library handles. A resource
// can be told more than once, through the cache and through each sound using it, so ForgetSound
// has to bear repeated calls.
void Audio::PurgeSounds() {
    for (auto& [hash, cached] : soundCache)
        cached.resource->ForgetSound();
    // Sounds of memory blocks are in no cache: their sounds reach them.
    for (Sound* sound : liveSounds) {
        sound->ForgetChannel();
        sound->GetResource()->ForgetSound();
    }
}

// Cues and projects drop their objects while the systems still exist; only then do the systems go.
// The maps keep their entries, so the module's pointers to them remain valid.
void Audio::Purge() {
    Guard guard(lock);
    if (eventSystem == nullptr)
        return;
    for (auto& [hash, cue] : scriptCues)
        cue->Purge();
    for (auto& [hash, cue] : cues)
        cue->Purge();
    for (auto& [hash, project] : projects)
        project->Purge();
    DropSystems();
    // Reinit refuses to run while this is set.
    initialised = false;
}

IVoiceRecorder* Audio::CreateVoiceRecorder() {
    Guard guard(lock);
    auto* recorder = new VoiceRecorder(*this);
    // The set lets DropSystems reach the recorders but does not own them: the caller does. A
    // recorder must leave it through ForgetRecorder before it is destroyed, or DropSystems would
    // call into freed memory.
    recorders.insert(recorder);
    return recorder;
}

void Audio::ForgetRecorder(VoiceRecorder* recorder) {
    Guard guard(lock);
    recorders.erase(recorder);
}

// ReleaseAll calls this with the lock already held, one of the places that need the lock to be
// re-entrant.
void Audio::DetachScriptObjects() {
    Guard guard(lock);
    for (auto& [hash, project] : projects)
        project->DetachScriptObjects();
}

// Tears down from the users to what they use: cues, projects, systems and finally the sound cache,
// which DropSystems still walks through PurgeSounds.
void Audio::ReleaseAll() {
    Guard guard(lock);
    // The cues are collected and the map emptied first, so that a Release which looks into
    // scriptCues cannot disturb the loop.
    std::vector<CueMusic*> owned;
    for (auto& [hash, cue] : scriptCues)
        owned.push_back(cue);
    scriptCues.clear();
    for (CueMusic* cue : owned)
        cue->Release();
    // A moved-from map has no guaranteed content, hence the clear that follows. The cues are
    // deleted from the local map, out of reach of lookups in the member.
    const std::map<uint32_t, CueMusic*> shared = std::move(cues);
    cues.clear();
    for (const auto& [hash, cue] : shared)
        delete cue;
    DetachScriptObjects();
    // Relies on the project's destructor to take itself out of the map; otherwise the loop would
    // delete the same project again.
    while (!projects.empty())
        delete projects.begin()->second;
    DropSystems();
    DropSoundCache();
}

// The caller holds the lock and has checked that eventSystem is not null. Sound reaches the output
// by several routes, so the channel groups, the music system, the events' "Master" category and
// the live sounds are each muted.
void Audio::ApplyMute(bool mute) {
    if (mainGroup != nullptr)
        mainGroup->setMute(mute);
    FMOD::MusicSystem* music = nullptr;
    if (eventSystem->getMusicSystem(&music) == FMOD_OK && music != nullptr)
        music->setMute(mute);
    FMOD::EventCategory* master = nullptr;
    if (!FmodOk("Audio::SetMute", eventSystem->getCategory("Master", &master)))
        return;
    CheckFmod("Audio::SetMute", master->setMute(mute));
    for (Sound* sound : liveSounds)
        sound->SetMute(mute);
}

void Audio::SetActive(bool active) {
    Guard guard(lock);
    // The user's mute wins and is not altered here: after SetMute(true), a window that becomes
    // active again stays silent.
    if (!userMute && eventSystem != nullptr)
        ApplyMute(!active);
}

void Audio::SetMute(bool mute) {
    Guard guard(lock);
    // Remembered even without a running system, so that SetActive respects it later.
    userMute = mute;
    if (eventSystem != nullptr)
        ApplyMute(mute);
}

void Audio::SetPaused(bool paused) {
    Guard guard(lock);
    FMOD::EventCategory* master = nullptr;
    if (eventSystem != nullptr && FmodOk("Audio::SetPaused", eventSystem->getCategory("Master", &master)))
        CheckFmod("Audio::SetPaused", master->setPaused(paused));
}

// Takes no lock and runs the callback on the calling thread. The new state is stored first, and
// the callback gets it together with the last known ringer mode.
void Audio::OnVolumeSilent(int32_t state) {
    common::LogWarning("[kk]Audio::OnVolumeSilent  %d", state);
    volumeSilent = state;
    if (volumeStateCallback != nullptr)
        volumeStateCallback(ringerMode, volumeSilent);
}

void Audio::OnRingerModeChanged(int32_t mode) {
    ringerMode = mode;
    if (volumeStateCallback != nullptr)
        volumeStateCallback(ringerMode, volumeSilent);
}

void Audio::SetVolumeStateCallback(VolumeStateCallback callback) { volumeStateCallback = callback; }

void Audio::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) {
    Guard guard(lock);
    if (system != nullptr)
        CheckFmod("Audio::Set3DSettings", system->set3DSettings(dopplerScale, distanceFactor, rolloffScale));
}

void Audio::Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) {
    Guard guard(lock);
    if (system != nullptr)
        CheckFmod("Audio::Get3DSettings", system->get3DSettings(dopplerScale, distanceFactor, rolloffScale));
}

// Either the whole update is taken or none of it: a null position, forward or up, a zero direction
// or a position that is not finite leaves the previous listener in place. Only the velocity may be
// null, and then counts as standing still.
void Audio::Set3DListener(const float* position, const float* velocity, const float* forward, const float* up) {
    Guard guard(lock);
    if (eventSystem == nullptr || position == nullptr || forward == nullptr || up == nullptr)
        return;
    FMOD_VECTOR ahead;
    FMOD_VECTOR above;
    // FMOD expects unit vectors for the listener's directions.
    if (!Normalised(forward, ahead) || !Normalised(up, above)) {
        common::LogError("invalid forward / up value");
        return;
    }
    if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(position[2])) {
        common::LogError("invalid listener position: %f, %f, %f", position[0], position[1], position[2]);
        return;
    }
    const FMOD_VECTOR at{position[0], position[1], position[2]};
    const FMOD_VECTOR moving =
        velocity != nullptr ? FMOD_VECTOR{velocity[0], velocity[1], velocity[2]} : FMOD_VECTOR{0.0f, 0.0f, 0.0f};
    // The copy follows only on success, so that the position handed to the projects in Update
    // matches the one the library uses.
    if (FmodOk("Audio::Set3DAttribute", system->set3DListenerAttributes(0, &at, &moving, &ahead, &above)))
        std::copy(position, position + 3, listener);
}

void Audio::Get3DListener(float* position, float* velocity, float* forward, float* up) {
    Guard guard(lock);
    if (eventSystem == nullptr)
        return;
    // Read into locals first, so that null outputs can be skipped and a failed read leaves the
    // caller's values untouched.
    FMOD_VECTOR values[4];
    if (system->get3DListenerAttributes(0, &values[0], &values[1], &values[2], &values[3]) != FMOD_OK)
        return;
    float* outs[4] = {position, velocity, forward, up};
    for (int i = 0; i < 4; ++i) {
        if (outs[i] == nullptr)
            continue;
        outs[i][0] = values[i].x;
        outs[i][1] = values[i].y;
        outs[i][2] = values[i].z;
    }
}

// Needs no running system: it answers from the stored copy, which also survives Purge.
void Audio::GetListenerPosition(float* position) {
    Guard guard(lock);
    if (position != nullptr)
        std::copy(listener, listener + 3, position);
}

// The result may be null for a valid type too, when its group could not be made, so callers test
// it. Type 0 is "fx", 3 is "character".
FMOD::ChannelGroup* Audio::ChannelGroupOfType(int32_t type) {
    if (type < 0 || type >= kGroupTypes) {
        common::LogMessage(kAudioSetUpLevel, "Can't find group: (ID) %d", type);
        return nullptr;
    }
    return groupsByType[static_cast<size_t>(type)];
}

void Audio::SetGroupVolumeByType(float volume, int32_t type) {
    Guard guard(lock);
    if (eventSystem == nullptr)
        return;
    if (FMOD::ChannelGroup* group = ChannelGroupOfType(type))
        group->setVolume(volume);
}

void Audio::GetGroupVolumeByType(float* volume, int32_t type) {
    Guard guard(lock);
    if (eventSystem == nullptr || volume == nullptr)
        return;
    if (FMOD::ChannelGroup* group = ChannelGroupOfType(type))
        group->getVolume(volume);
}

// The name means a category of the event system, not one of the channel groups that
// SetGroupVolumeByType changes; the two volumes are set independently.
void Audio::SetGroupVolumeByName(const char* group, float volume) {
    Guard guard(lock);
    FMOD::EventCategory* category = nullptr;
    if (eventSystem != nullptr && group != nullptr &&
        FmodOk("Audio::SetGroupVolume", eventSystem->getCategory(group, &category)))
        CheckFmod("Audio::SetGroupVolume", category->setVolume(volume));
}

void Audio::GetGroupVolumeByName(const char* group, float* volume) {
    Guard guard(lock);
    FMOD::EventCategory* category = nullptr;
    // A local takes the reading, so that the caller's value changes only when both library calls
    // succeed.
    float read = 0.0f;
    if (eventSystem != nullptr && group != nullptr && volume != nullptr &&
        FmodOk("Audio::GetGroupVolume", eventSystem->getCategory(group, &category)) &&
        FmodOk("Audio::GetGroupVolume", category->getVolume(&read)))
        *volume = read;
}

void Audio::StopGroup(const char* group) {
    Guard guard(lock);
    FMOD::EventCategory* category = nullptr;
    if (eventSystem != nullptr && group != nullptr &&
        FmodOk("Audio::GetGroupVolume", eventSystem->getCategory(group, &category)))
        category->stopAllEvents();
}

bool Audio::MixerSuspend() {
    Guard guard(lock);
    if (system == nullptr) {
        common::LogError("%s", kSoundSystemMissing);
        return false;
    }
    return system->mixerSuspend() == FMOD_OK;
}

bool Audio::MixerResume() {
    Guard guard(lock);
    if (system == nullptr) {
        common::LogError("%s", kSoundSystemMissing);
        return false;
    }
    return system->mixerResume() == FMOD_OK;
}

// Kept squared, to be compared with squared distances: 30 is stored as 900.
void Audio::SetVisibleDistance(float distance) { squaredVisibleDistance = distance * distance; }

void Audio::LimitEvents(bool limit) { GetAudioFlags().limitEvents = limit; }

void Audio::AutoFreeMemory(bool enable) { GetAudioFlags().autoFree = enable; }

// Switching the record off empties it as well, so the paths must be read before that.
void Audio::RecordSoundPath(bool enable) {
    AudioFlags& flags = GetAudioFlags();
    flags.recordedPaths.clear();
    flags.recordPaths = enable;
}

int32_t Audio::GetPlayedSoundPathCount() { return static_cast<int32_t>(GetAudioFlags().recordedPaths.size()); }

const char* Audio::GetPlayedSoundPath(int32_t index) {
    const auto& paths = GetAudioFlags().recordedPaths;
    // With three recorded paths, 0 to 2 are answered; -1 and 3 give null.
    if (index < 0 || static_cast<size_t>(index) >= paths.size())
        return nullptr;
    return paths[static_cast<size_t>(index)].path;
}

}  // namespace zubo::audio
