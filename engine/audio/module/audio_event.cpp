/*
 * Pairs two library handles in each AudioEvent: an info event, used to read and change the
 * authored properties, and an instance, which makes the sound. The instance is fetched late, by
 * TakeInstance, when something has to start, choose a sound or set a parameter. The library may
 * take it back at any time, so most methods go through HoldsValidInstance before they touch it.
 * Position and velocity are kept in the object, so they can be set before there is an instance.
 * Purge drops both handles and Reattach finds the info event again by path. The per-frame start
 * limit and the path recording share the global audio flags.
 */
#include "engine/audio/module/audio_event.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/audio/module/audio.h"
#include "engine/audio/module/audio_constants.h"
#include "engine/audio/module/audio_flags.h"
#include "engine/audio/module/event_project.h"
#include "engine/audio/module/fmod_check.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_event.h"
#include "engine/game/i_game.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "platform/fmod/event/fmod_event.h"
#include "platform/fmod/event/fmod_event_project.h"
#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"

namespace zubo::audio {
namespace {

// Compared with the whole value of the position property, not tested as a bit.
constexpr int kHeadRelative = 0x40000;
constexpr int kModeProperty = 14;
constexpr int kMode3DBit = 0x10;
// Has no bit in common with kMode3DBit (8 & 0x10 is 0), so an event set to it no longer counts as
// 3D.
constexpr int kForced2D = 8;
constexpr int kMinDistanceProperty = 17;
constexpr int kMaxDistanceProperty = 18;
constexpr int kPositionProperty = 19;
constexpr int kOneShotProperty = 35;
constexpr FMOD_EVENT_STATE kPlaying = 8;
constexpr FMOD_EVENT_STATE kChannelsActive = 0x10;

// The event's sound selection: type 10 takes the index the event stored as the callback's data. A
// programmer sound (type 6) is left to the event to make.
FMOD_RESULT F_CALLBACK SelectionCallback(FMOD_EVENT*, FMOD_EVENT_CALLBACKTYPE type, void*, void* param2,
                                         void* userData) {
    // The index travels in the pointer value itself: for index 3 the user data is the address 3,
    // which is turned back into a number and never dereferenced.
    if (type == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_SELECTINDEX && param2 != nullptr)
        *static_cast<int*>(param2) = static_cast<int>(reinterpret_cast<intptr_t>(userData));
    return FMOD_OK;
}

void RecordStart(const char* fullPath, uint32_t hash) {
    AudioFlags& flags = GetAudioFlags();
    if (!flags.recordPaths)
        return;
    for (RecordedPath& recorded : flags.recordedPaths) {
        // Found by hash alone, so a path already listed only has its count raised, even when the
        // list is full.
        if (recorded.hash == hash) {
            ++recorded.starts;
            return;
        }
    }
    // When the list is full, new paths are left out while those already in it go on counting.
    if (flags.recordedPaths.size() >= kMaxRecordedPaths)
        return;
    RecordedPath& recorded = flags.recordedPaths.emplace_back();
    recorded.hash = hash;
    std::snprintf(recorded.path, sizeof(recorded.path), "%s", fullPath);
    recorded.starts = 1;
}

}  // namespace

AudioEvent::AudioEvent(EventProject& project, FMOD::Event* info, const char* eventPath, bool oneShot)
    : info(info), project(&project), oneShot(oneShot) {
    // Both paths are cut to their buffers by snprintf. Project "sfx" and path "door/open" give
    // "sfx/door/open"; the path alone is what the library is asked for, the full one serves for
    // logs and the hash.
    std::snprintf(path, sizeof(path), "%s", eventPath);
    const char* name = project.GetProjectName();
    std::snprintf(fullPath, sizeof(fullPath), "%s/%s", name != nullptr ? name : "", path);
    // Identifies the path, not the object: two AudioEvents for the same event share the hash and
    // so count against each other in the start limit.
    fullPathHash = common::HashString(fullPath);
}

IEventProject* AudioEvent::GetProject() { return project; }

// Removes each entry with this hash, including those added by other objects of the same path,
// which may then start again in this frame.
void AudioEvent::ForgetStart() {
    auto& started = GetAudioFlags().startedThisFrame;
    started.erase(std::remove(started.begin(), started.end(), fullPathHash), started.end());
}

// Ends the object's life: the pointer must not be used after this call. An end callback still
// waiting is destroyed, not posted, and the script's handle is set to null so that it cannot reach
// the freed storage.
void AudioEvent::Release() {
    if (endCallback != nullptr)
        endCallback->Destroy();
    endCallback = nullptr;
    DetachScriptObject();
    // The project is told with the stopped instance still held: it frees the sample data of an
    // event that played.
    if (instance != nullptr)
        instance->stop(false);
    ForgetStart();
    project->RemoveEvent(this);
    // Fetched before the destructor runs, since the way to the pool leads through the project
    // member, which may not be read afterwards.
    AudioEventPool& pool = project->GetAudio().GetEventPool();
    // The destructor is called by hand because the storage belongs to the pool; a delete would
    // hand it to the wrong allocator.
    this->~AudioEvent();
    pool.Give(this);
}

// Lets go of both library handles but keeps the object and its paths, so it can outlive the
// library's data. Until Reattach, methods that need the info event answer false or 0.
void AudioEvent::Purge() {
    if (instance != nullptr)
        instance->stop(false);
    instance = nullptr;
    ForgetStart();
    info = nullptr;
}

bool AudioEvent::HoldsValidInstance() {
    if (instance == nullptr)
        return false;
    bool mute = false;
    // The mute query serves only as a probe of the handle. An invalid handle is dropped, so later
    // calls see no instance; other errors leave it in place.
    if (instance->getMute(&mute) == FMOD_ERR_INVALID_HANDLE) {
        instance = nullptr;
        return false;
    }
    return true;
}

// Returns the instance already held or fetches a new one. Only a new fetch is subject to the
// limit, so an object can be restarted in the same frame as long as its instance is valid.
bool AudioEvent::TakeInstance() {
    if (HoldsValidInstance())
        return true;
    AudioFlags& flags = GetAudioFlags();
    // With the limit on, a second object of the same path gets no instance while the hash is still
    // listed, and its Start answers false.
    if (flags.limitEvents && std::find(flags.startedThisFrame.begin(), flags.startedThisFrame.end(), fullPathHash) !=
                                 flags.startedThisFrame.end())
        return false;
    if (info != nullptr) {
        const FMOD_VECTOR at = ToFmodVector(position);
        const FMOD_VECTOR moving = ToFmodVector(velocity);
        // The info event is given the position before getEvent runs, so the library already knows
        // where the sound will be when it picks an instance.
        CheckFmod("AudioEvent::GetResource", info->set3DAttributes(&at, &moving), fullPath);
    }
    FMOD::EventProject* fmodProject = project->GetFmodProject();
    if (fmodProject == nullptr)
        return false;
    FMOD::Event* made = nullptr;
    if (!FmodOk("AudioEvent::GetResource", fmodProject->getEvent(path, FMOD_EVENT_DEFAULT, &made), fullPath))
        return false;
    instance = made;
    // Listed when the instance is taken, not when it starts, so SelectIndex or SetParameter alone
    // also uses up the path. It is listed with the limit off too, so a limit switched on later
    // finds it.
    flags.startedThisFrame.push_back(fullPathHash);
    int positionMode = 0;
    if (instance->getPropertyByIndex(kPositionProperty, &positionMode) == FMOD_OK)
        headRelative = positionMode == kHeadRelative;
    if (oneShot) {
        int one = 1;
        // Written to this instance only. The info event keeps its authored value, so IsLooped can
        // still answer true for an event made as one-shot.
        instance->setPropertyByIndex(kOneShotProperty, &one, true);
    }
    return true;
}

bool AudioEvent::Start() {
    if (!TakeInstance())
        return false;
    bool paused = false;
    instance->getPaused(&paused);
    // A start of a playing event starts it over.
    if (!paused)
        instance->stop(false);
    if (project->GetAudio().IsUse2DOnly()) {
        int mode = kForced2D;
        // Must come before start, and applies to this instance only: Is3D reads the info event and
        // still reports the authored mode.
        instance->setPropertyByIndex(kModeProperty, &mode, true);
    }
    if (!FmodOk("AudioEvent::Start", instance->start(), fullPath))
        return false;
    instance->setPaused(false);
    // Reached only after the library accepted the start, so refused starts are not counted.
    RecordStart(fullPath, fullPathHash);
    return true;
}

bool AudioEvent::Stop() {
    // Done even if there is no valid instance left, so stopping an event frees its path for
    // another start in the same frame.
    ForgetStart();
    if (!HoldsValidInstance())
        return false;
    return FmodOk("AudioEvent::Stop", instance->stop(false), fullPath);
}

void AudioEvent::StopAndForget() {
    // Stops at once, without the fade-out that stop(false) allows, as the handle is given up right
    // after.
    if (instance != nullptr)
        instance->stop(true);
    instance = nullptr;
    ForgetStart();
}

bool AudioEvent::SelectIndex(int32_t index) {
    if (!TakeInstance())
        return false;
    // The object keeps the number for itself; the library gets it as the callback's user data and
    // asks for it when it picks the sound.
    selectedIndex = index;
    return FmodOk("AudioEvent::SelectIdx",
                  instance->setCallback(SelectionCallback, reinterpret_cast<void*>(static_cast<intptr_t>(index))),
                  fullPath);
}

bool AudioEvent::IsPlaying(bool strict) {
    if (!HoldsValidInstance())
        return false;
    FMOD_EVENT_STATE state = 0;
    if (!FmodOk("AudioEvent::IsPlaying", instance->getState(&state), fullPath))
        return false;
    if (strict)
        return (state & (kPlaying | kChannelsActive)) == (kPlaying | kChannelsActive);
    return (state & kPlaying) != 0;
}

void AudioEvent::Pause() {
    if (HoldsValidInstance())
        instance->setPaused(true);
}

void AudioEvent::Resume() {
    if (HoldsValidInstance())
        instance->setPaused(false);
}

bool AudioEvent::Set3DAttributes(const float* at, const float* moving) {
    if (at == nullptr)
        return false;
    // Checked before anything is stored, so a NaN or infinite position leaves the last good one in
    // place.
    if (!std::isfinite(at[0]) || !std::isfinite(at[1]) || !std::isfinite(at[2])) {
        common::LogError("Invalid audio event position: %f, %f, %f", at[0], at[1], at[2]);
        return false;
    }
    std::copy(at, at + 3, position);
    if (moving != nullptr)
        std::copy(moving, moving + 3, velocity);
    // Still a success: the values are stored, and TakeInstance passes them on when it fetches an
    // instance.
    if (!HoldsValidInstance())
        return true;
    const FMOD_VECTOR place = ToFmodVector(position);
    const FMOD_VECTOR speed = ToFmodVector(velocity);
    return FmodOk("AudioEvent::Set3DAttributes", instance->set3DAttributes(&place, &speed), fullPath);
}

void AudioEvent::SetVolume(float volume) {
    if (HoldsValidInstance())
        CheckFmod("AudioEvent::SetVolume", instance->setVolume(volume), fullPath);
}

// Answers 0 when there is no valid instance, which cannot be told from a volume really set to 0.
float AudioEvent::GetVolume() {
    float volume = 0.0f;
    if (HoldsValidInstance())
        CheckFmod("AudioEvent::GetVolume", instance->getVolume(&volume), fullPath);
    return volume;
}

bool AudioEvent::Is3D() {
    int mode = 0;
    return info != nullptr && FmodOk("Audio::Is3D", info->getPropertyByIndex(kModeProperty, &mode), fullPath) &&
           (mode & kMode3DBit) != 0;
}

bool AudioEvent::IsLooped() {
    // Starts as 1, and only a value of 0 read from the event means looping; a failed read or a
    // missing info event gives false.
    int oneShotValue = 1;
    return info != nullptr &&
           FmodOk("AudioEvent::IsLooped", info->getPropertyByIndex(kOneShotProperty, &oneShotValue), fullPath) &&
           oneShotValue == 0;
}

// Either pointer may be null if that distance is not wanted. Both values are read before one is
// written, so a failure leaves the caller's variables alone.
bool AudioEvent::GetMinMaxDistance(float* minDistance, float* maxDistance) {
    if (info == nullptr || !Is3D())
        return false;
    float minimum = 0.0f;
    float maximum = 0.0f;
    if (!FmodOk("AudioEvent::Get3DMinMaxDistance", info->getPropertyByIndex(kMinDistanceProperty, &minimum),
                fullPath) ||
        !FmodOk("AudioEvent::Get3DMinMaxDistance", info->getPropertyByIndex(kMaxDistanceProperty, &maximum), fullPath))
        return false;
    if (minDistance != nullptr)
        *minDistance = minimum;
    if (maxDistance != nullptr)
        *maxDistance = maximum;
    return true;
}

bool AudioEvent::SetMinMaxDistance(float minDistance, float maxDistance) {
    if (info == nullptr || !Is3D())
        return false;
    // Written through the info event, so no instance is needed. The minimum goes first; if the
    // maximum is then refused, the new minimum stays.
    return FmodOk("AudioEvent::Set3DMinMaxDistance", info->setPropertyByIndex(kMinDistanceProperty, &minDistance),
                  fullPath) &&
           FmodOk("AudioEvent::Set3DMinMaxDistance", info->setPropertyByIndex(kMaxDistanceProperty, &maxDistance),
                  fullPath);
}

float AudioEvent::GetLengthSeconds() {
    if (info == nullptr)
        return 0.0f;
    FMOD_EVENT_INFO details{};
    if (!FmodOk("AudioEvent::GetLengthSeconds", info->getInfo(nullptr, nullptr, &details), fullPath))
        return 0.0f;
    // Milliseconds become seconds, so 1500 gives 1.5. Values below 1 are passed on unscaled: -1
    // stays -1.0 and does not become -0.001, which keeps it recognisable as a special value.
    return details.lengthms >= 1 ? details.lengthms * 0.001f : static_cast<float>(details.lengthms);
}

void AudioEvent::SetOrientation(const float* forward) {
    if (forward == nullptr || !HoldsValidInstance())
        return;
    FMOD::ChannelGroup* group = nullptr;
    if (!FmodOk("AudioEvent::SetOrientation", instance->getChannelGroup(&group), fullPath) || group == nullptr)
        return;
    int count = 0;
    group->getNumChannels(&count);
    FMOD_VECTOR direction = ToFmodVector(forward);
    // The cone is set on the channels sounding at this moment. Channels that start later do not
    // get it, so the call has to be repeated when the sound changes.
    for (int i = 0; i < count; ++i) {
        FMOD::Channel* channel = nullptr;
        if (FmodOk("AudioEvent::SetOrientation", group->getChannel(i, &channel), fullPath))
            CheckFmod("AudioEvent::SetOrientation", channel->set3DConeOrientation(&direction), fullPath);
    }
}

void AudioEvent::SetParameter(const char* name, float value) {
    // Fetches an instance if there is none, so a parameter can be set before Start and is in force
    // when the sound begins.
    if (name == nullptr || !TakeInstance())
        return;
    FMOD::EventParameter* parameter = nullptr;
    if (!FmodOk("event get parameter", instance->getParameter(name, &parameter), fullPath))
        return;
    float minimum = 0.0f;
    float maximum = 0.0f;
    parameter->getRange(&minimum, &maximum);
    // Both ends of the range are allowed. The test is written as a negation so that NaN, for which
    // each comparison is false, is refused as well.
    if (!(value >= minimum && value <= maximum)) {
        common::LogError("set event parameter value %f invalid, value should in range [%f, %f]", value, minimum,
                         maximum);
        return;
    }
    CheckFmod("event set parameter value", parameter->setValue(value), fullPath);
}

void AudioEvent::KeyOff(const char* name) {
    // Unlike SetParameter this fetches no instance: with nothing playing there is no held key to
    // let go.
    if (name == nullptr || !HoldsValidInstance())
        return;
    FMOD::EventParameter* parameter = nullptr;
    if (FmodOk("AudioEvent::KeyOff", instance->getParameter(name, &parameter), fullPath))
        CheckFmod("AudioEvent::KeyOff", parameter->keyOff(), fullPath);
}

void AudioEvent::SetAutoRelease(bool on) {
    // A looping event never ends by itself, so releasing it at its end would never happen. One
    // made as one-shot passes, since TakeInstance overrides the loop on its instance.
    if (on && IsLooped() && !oneShot) {
        common::LogError("looping audio event can not be auto releasing!");
        autoRelease = false;
        return;
    }
    autoRelease = on;
}

void AudioEvent::SetScriptObject(IAudioEvent** ownerHandle) {
    // The handle is the address of the script's pointer to this event. Only one can be registered;
    // a different one is refused, while null clears it without writing to the old address.
    if (ownerHandle != nullptr && scriptObject != nullptr && ownerHandle != scriptObject) {
        common::LogError("fatal internal error, audio event script object already exist!");
        return;
    }
    scriptObject = ownerHandle;
}

void AudioEvent::DetachScriptObject() {
    // Sets the script's own pointer to null, so the script sees that the event is gone. The
    // address must still be valid at this point.
    if (scriptObject != nullptr)
        *scriptObject = nullptr;
    scriptObject = nullptr;
}

void AudioEvent::SetEndCallback(common::IEvent* callback) {
    // The event owns its callback and destroys the one it replaces. Setting the same pointer again
    // must not destroy it, or the event would keep a dead callback.
    if (endCallback != nullptr && endCallback != callback)
        endCallback->Destroy();
    endCallback = callback;
}

void AudioEvent::PostEndCallback() {
    if (endCallback == nullptr)
        return;
    if (auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame)) {
        // Posting hands the callback over to the game, so the pointer is cleared and it goes out
        // at most once. Without a game interface it is kept, and Release destroys it.
        game->PostEvent(endCallback);
        endCallback = nullptr;
    }
}

bool AudioEvent::ReadProperty(const char* name, float* value) {
    // Fails without a log line, so it suits properties that an event may not have.
    return info != nullptr && info->getProperty(name, value) == FMOD_OK;
}

bool AudioEvent::HasNoActiveInstance() {
    FMOD_EVENT_INFO details{};
    // False also covers a missing info event or a failed query, so true is a definite answer that
    // no instance of the event is active.
    return info != nullptr && info->getInfo(nullptr, nullptr, &details) == FMOD_OK && details.instancesactive == 0;
}

void AudioEvent::Reattach(FMOD::EventProject& fmodProject) {
    // An event that still has its info handle is left alone, so calling this for a project's whole
    // list only repairs the purged ones.
    if (info != nullptr)
        return;
    FMOD::Event* found = nullptr;
    // Asks for information only, so this takes no playing instance; that waits for TakeInstance.
    // If the path is not found, info stays null and a later call may try again.
    if (FmodOk("EventProject::CreateAudioEvent", fmodProject.getEvent(path, FMOD_EVENT_INFOONLY, &found), fullPath))
        info = found;
    else
        common::LogWarning("[AUDIO]: %s not found in project %s", path, project->GetName());
}

}  // namespace zubo::audio
