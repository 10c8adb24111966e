/*
 * Plays one file sound, or an event and a cue per track, at the position of a scene node. Loading
 * replaces what a track held and may set up the area shape or the distance range; playing then
 * starts whatever is loaded. Node movement is passed on to the audio objects and the area, while a
 * turned node's orientation is delivered later, once the events report that they play. The fade
 * pair compares two speakers track by track, so that resources they share by name are neither
 * stopped nor started again.
 */
#include "engine/world/objects/speaker.h"

#include <cmath>
#include <cstring>

#include "engine/audio/i_audio.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/geo_shape_factory.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// Sounds made from files go to this channel group.
constexpr int32_t kSoundChannelGroup = 2;
constexpr float kFarAway = 100000.0f;
constexpr float kTurnTolerance = 0.0001f;
constexpr int32_t kCylinderShape = 1;

audio::IAudio* ReadyAudio() {
    audio::IAudio* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio);
    return audio != nullptr && audio->IsInitialized() ? audio : nullptr;
}

// Scanning from the end, a '.' before any separator makes a file; anything else is an event name.
bool NamesAFile(const char* path) {
    // The index stays one past the character looked at, so the unsigned loop ends cleanly at 0 and
    // an empty path is no file. "music/theme.ogg" meets the '.' first and is a file;
    // "bank.v2/theme" meets the '/' first and is an event.
    for (size_t i = std::strlen(path); i > 0; --i) {
        const char c = path[i - 1];
        if (c == '.')
            return true;
        if (c == '/' || c == '\\')
            return false;
    }
    return false;
}

bool SameName(audio::IAudioEvent* a, audio::IAudioEvent* b) {
    // Two empty tracks do not count as the same; both sides must hold something.
    return a != nullptr && b != nullptr && std::strcmp(a->GetName(), b->GetName()) == 0;
}

bool SameName(audio::ICueMusic* a, audio::ICueMusic* b) {
    return a != nullptr && b != nullptr && std::strcmp(a->GetName(), b->GetName()) == 0;
}

}  // namespace

Speaker::Speaker(bool autoPlay) : autoPlay(autoPlay) {}

Speaker::~Speaker() {
    if (sound != nullptr)
        sound->Release();
    for (int32_t track = 0; track < kTracks; ++track)
        ReleaseTrack(track);
}

// The pointers are nulled because every other method takes a non-null entry as loaded; it also
// makes a second release of the same track harmless.
void Speaker::ReleaseTrack(int32_t track) {
    if (events[track] != nullptr) {
        events[track]->Release();
        events[track] = nullptr;
    }
    if (cues[track] != nullptr) {
        cues[track]->Release();
        cues[track] = nullptr;
    }
}

Vector3 Speaker::NodePosition() const {
    ISpaceNode* node = GetSpaceNode();
    // Without a node the sound is placed 100000 units out on each axis instead of at the origin.
    return node != nullptr ? node->GetWorldPosition() : Vector3{kFarAway, kFarAway, kFarAway};
}

Vector3 Speaker::NodeForward() const {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return {0.0f, 0.0f, 1.0f};
    const math3d::Matrix3& rotation = node->GetWorldRotation();
    // The third row of the world rotation is the node's forward axis; an unrotated node gives (0,
    // 0, 1), the same as no node at all.
    return {rotation.m[2][0], rotation.m[2][1], rotation.m[2][2]};
}

bool Speaker::LoadSound(int32_t track, const char* path, int32_t flags, int32_t shapeType) {
    // A track past the last fails, as a cue's does.
    if (!ValidTrack(track))
        return false;
    modeFlags = static_cast<uint32_t>(flags);
    // The file sound is held once for the whole speaker, not per track, so loading either track
    // drops it. The old resources go before the new one is tried: a failed load leaves the track
    // silent rather than playing what it had.
    if (sound != nullptr) {
        sound->Release();
        sound = nullptr;
    }
    ReleaseTrack(track);
    if (path == nullptr || path[0] == '\0')
        return true;
    audio::IAudio* audio = ReadyAudio();
    if (audio == nullptr) {
        common::LogWarning("Failed to load audio resource: %s! Audio module not loaded.", path);
        return false;
    }
    audio::IAudioEvent* event = nullptr;
    if (NamesAFile(path)) {
        sound = audio->CreateSound(path, modeFlags, kSoundChannelGroup);
        if (sound == nullptr)
            return false;
    } else {
        event = audio->CreateEvent(path, 0, false);
        if (event == nullptr)
            return false;
        event->SetAutoPlay(autoPlay);
    }
    // Only the first track decides how far the speaker is heard, and only while it has no area. A
    // file sound gives its own distances, and so does a 3D event when global audio is off. Any
    // other event gets the requested shape instead, where a type of -1 leaves the speaker without
    // one. The event is not null here, since both failed loads have already returned.
    if (track == 0 && area == nullptr) {
        if (sound != nullptr) {
            sound->GetMinMaxDistance(&minDistance, &maxDistance);
        } else if (!GetWorldSwitches().useGlobalAudio && event->Is3D()) {
            event->GetMinMaxDistance(&minDistance, &maxDistance);
        } else {
            SetAreaShape(shapeType);
        }
    }
    // For a file this stores null, so a track never holds an event beside the sound just loaded.
    events[track] = event;
    return true;
}

bool Speaker::LoadCue(int32_t track, const char* name) {
    if (!ValidTrack(track))
        return false;
    ReleaseTrack(track);
    if (name == nullptr)
        return true;
    audio::IAudio* audio = GetEngineInterface<audio::IAudio>(EngineInterface::kAudio);
    audio::ICueMusic* cue = audio != nullptr ? audio->GetMusicCue(name) : nullptr;
    // The track was emptied above, so an unknown cue leaves it silent, but the file sound and the
    // area stay as they were.
    if (cue == nullptr)
        return false;
    cues[track] = cue;
    // A cue replaces any earlier area with a cylinder, and a file sound does not survive beside
    // it.
    SetAreaShape(kCylinderShape);
    if (sound != nullptr) {
        sound->Release();
        sound = nullptr;
    }
    return true;
}

const char* Speaker::GetResourceName(int32_t track, bool* isEvent) {
    if (isEvent != nullptr)
        *isEvent = false;
    if (!ValidTrack(track))
        return "";
    // A file sound answers for track 0 alone and leaves isEvent false.
    if (sound != nullptr && track == 0)
        return sound->GetName();
    if (events[track] != nullptr) {
        if (isEvent != nullptr)
            *isEvent = true;
        return events[track]->GetName();
    }
    return "";
}

const char* Speaker::GetCueName(int32_t track) const {
    return ValidTrack(track) && cues[track] != nullptr ? cues[track]->GetName() : "";
}

// The caller makes sure that the track holds an event. Volume and position are set on each start,
// with zero velocity; the real velocity follows with the next NotifyMoved.
void Speaker::StartEvent(int32_t track, const Vector3& position) {
    audio::IAudioEvent* event = events[track];
    const float still[3] = {0.0f, 0.0f, 0.0f};
    event->Start();
    event->SetVolume(volume);
    event->Set3DAttributes(&position.x, still);
    // Stop switches the event's own auto play off, so a restart has to switch it on again.
    if (autoPlay)
        event->SetAutoPlay(true);
}

void Speaker::Play() {
    const Vector3 position = NodePosition();
    const Vector3 forward = NodeForward();
    // A forward axis within 0.0001 of (0, 0, 1) needs no orientation. A node turned a quarter
    // about Y has an x of 1 or -1, so the orientation is marked as pending and RefreshOrientation
    // delivers it once the events play.
    if (std::fabs(forward.x) > kTurnTolerance || std::fabs(forward.y) > kTurnTolerance ||
        std::fabs(forward.z - 1.0f) > kTurnTolerance)
        orientationPending = true;
    const float still[3] = {0.0f, 0.0f, 0.0f};
    if (sound != nullptr) {
        sound->Play();
        sound->Set3DAttributes(&position.x, still);
    }
    for (int32_t track = 0; track < kTracks; ++track) {
        if (events[track] != nullptr)
            StartEvent(track, position);
        if (cues[track] != nullptr)
            cues[track]->SetOn(true);
    }
}

void Speaker::Stop() {
    if (sound != nullptr)
        sound->Stop();
    for (int32_t track = 0; track < kTracks; ++track) {
        if (events[track] != nullptr) {
            events[track]->Stop();
            if (autoPlay)
                events[track]->SetAutoPlay(false);
        }
        if (cues[track] != nullptr)
            cues[track]->SetOn(false);
    }
}

bool Speaker::IsPlaying() const {
    // A file sound decides alone; events and cues are asked only when there is none.
    if (sound != nullptr)
        return sound->IsPlaying();
    for (int32_t track = 0; track < kTracks; ++track) {
        if ((events[track] != nullptr && events[track]->IsPlaying()) || (cues[track] != nullptr && cues[track]->IsOn()))
            return true;
    }
    return false;
}

// Switching off stops the speaker in any case, but switching on starts it only with auto play. The
// call does not compare with the old state, so switching on twice plays twice.
void Speaker::SetActive(bool on) {
    active = on;
    if (!on)
        Stop();
    else if (autoPlay)
        Play();
}

void Speaker::NotifyMoved() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    const Vector3 position = node->GetWorldPosition();
    const Vector3 forward = NodeForward();
    if (sound != nullptr)
        sound->Set3DAttributes(&position.x, &velocity.x);
    for (audio::IAudioEvent* event : events) {
        if (event == nullptr)
            continue;
        event->Set3DAttributes(&position.x, &velocity.x);
        event->SetOrientation(&forward.x);
    }
    // The area must follow the node, or AreaContains would test the listener against the old
    // place.
    if (area != nullptr)
        area->SetTransform(node->GetWorldMatrix());
}

void Speaker::RefreshOrientation() {
    if (!orientationPending || !active || GetSpaceNode() == nullptr)
        return;
    const Vector3 forward = NodeForward();
    // One loaded event that is not playing yet keeps the orientation pending, so the next call
    // tries again; the events already playing are simply given it once more. With no events loaded
    // it is settled at once.
    bool all = true;
    for (audio::IAudioEvent* event : events) {
        if (event == nullptr)
            continue;
        if (event->IsPlaying())
            event->SetOrientation(&forward.x);
        else
            all = false;
    }
    if (all)
        orientationPending = false;
}

bool Speaker::AreaContains(const Vector3& point) const { return area != nullptr && area->Contains(point); }

void Speaker::FadeOutTo(ISpeaker* nextSpeaker) {
    if (nextSpeaker == this)
        return;
    if (nextSpeaker == nullptr) {
        Stop();
        return;
    }
    auto* next = dynamic_cast<Speaker*>(nextSpeaker);
    for (int32_t track = 0; track < kTracks; ++track) {
        // An event keeps running when the next speaker has one of the same name on the same track;
        // the same name on the other track does not count. A next speaker of another class matches
        // nothing, so all tracks stop.
        if (events[track] != nullptr && (next == nullptr || !SameName(events[track], next->events[track])))
            events[track]->Stop();
        if (cues[track] != nullptr && (next == nullptr || !SameName(cues[track], next->cues[track])))
            cues[track]->SetOn(false);
    }
}

// The counterpart of FadeOutTo: it makes the same comparison from the other side and starts just
// the tracks whose names differ from the previous speaker's. With no previous speaker it is a
// plain Play.
void Speaker::FadeInFrom(ISpeaker* previousSpeaker) {
    if (previousSpeaker == this)
        return;
    if (previousSpeaker == nullptr) {
        Play();
        return;
    }
    auto* previous = dynamic_cast<Speaker*>(previousSpeaker);
    const Vector3 position = NodePosition();
    for (int32_t track = 0; track < kTracks; ++track) {
        if (events[track] != nullptr && (previous == nullptr || !SameName(events[track], previous->events[track])))
            StartEvent(track, position);
        if (cues[track] != nullptr && (previous == nullptr || !SameName(cues[track], previous->cues[track])))
            cues[track]->SetOn(true);
    }
}

void Speaker::CheckModeFlags(uint32_t newFlags) {
    if (sound != nullptr && area == nullptr && (modeFlags & k3DSound) != 0)
        SetAreaShape(GeoObject::kSphere);
    // The bits are tested one by one, as flags may carry others: 5 contains the 2D bit 4, so going
    // from 5 to 8 warns, while 5 to 4 does not.
    if (((modeFlags & k3DSound) != 0 && (newFlags & k2DSound) != 0) ||
        ((modeFlags & k2DSound) != 0 && (newFlags & k3DSound) != 0))
        common::LogWarning("Change between 2D/3D sound may cause error!");
}

void Speaker::SetAreaShape(int32_t type) {
    // Assigning destroys the previous shape, so pointers taken from GetAreaShape are invalid after
    // this call.
    area = type >= 0 ? CreateGeoObject(static_cast<uint32_t>(type)) : nullptr;
    if (area != nullptr) {
        // A new shape gets the node's place right away; otherwise it would wait for the next move.
        if (ISpaceNode* node = GetSpaceNode())
            area->SetTransform(node->GetWorldMatrix());
    }
}

void Speaker::SetPaused(bool paused) {
    if (sound != nullptr)
        sound->SetPaused(paused);
    for (audio::IAudioEvent* event : events) {
        if (event == nullptr)
            continue;
        if (paused)
            event->Pause();
        else
            event->Resume();
    }
}

bool Speaker::GetMinMaxDistance(float* minOut, float* maxOut) const {
    // Both distances start at -1, and on false the outputs are left untouched.
    if (minDistance < 0.0f || maxDistance < 0.0f)
        return false;
    *minOut = minDistance;
    *maxOut = maxDistance;
    return true;
}

void Speaker::SetAutoPlay(bool on) {
    for (audio::IAudioEvent* event : events) {
        if (event != nullptr)
            event->SetAutoPlay(on);
    }
    // The flag is kept as well, because events loaded later take their setting from it.
    autoPlay = on;
}

void Speaker::SetVolume(float value) {
    // Kept so that StartEvent can apply it to events loaded or started after this call.
    volume = value;
    for (audio::IAudioEvent* event : events) {
        if (event != nullptr)
            event->SetVolume(value);
    }
}

void Speaker::SetEventParameter(const char* name, float value) {
    for (audio::IAudioEvent* event : events) {
        if (event != nullptr)
            event->SetParameter(name, value);
    }
}

}  // namespace zubo::world
