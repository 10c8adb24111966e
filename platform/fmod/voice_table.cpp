/*
 * Gives each playing sound a slot in the core's voice table and a handle that leads back to it.
 * StartVoice picks a free slot or steals one, clears it, issues the handle and copies the sound's
 * defaults in; StopVoice undoes that. A slot is free exactly when its handle is null.
 */
#include <algorithm>

#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/handle_space.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/system_core.h"

namespace fmodstandin {
namespace {

using ChannelHandles = HandleSpace<FMOD::Channel, Voice>;

FMOD::Channel g_channelCells[ChannelHandles::kCells];

ChannelHandles& Handles() {
    static ChannelHandles handles(g_channelCells);
    return handles;
}

// A free voice, or the one to steal: the least important at or below the new sound's importance
// (the larger priority number), the oldest among equals.
Voice* ChooseVoice(SystemCore& core, int priority) {
    Voice* chosen = nullptr;
    for (Voice& voice : core.voices) {
        if (voice.handle == nullptr)
            return &voice;
        // A voice with a smaller number matters more and is not stolen. For a new sound of 128
        // among voices of 64, 128 and 200, the one of 200 goes; if all were 64, the result is null
        // and the start fails.
        if (voice.priority < priority)
            continue;
        if (chosen == nullptr || voice.priority > chosen->priority ||
            (voice.priority == chosen->priority && voice.order < chosen->order))
            chosen = &voice;
    }
    return chosen;
}

}  // namespace

Voice* ResolveChannel(const FMOD::Channel* channel) { return Handles().Resolve(channel); }

void StopVoice(Voice& voice) {
    if (voice.handle == nullptr)
        return;
    // Retiring needs the handle, so it comes before the reset that wipes it.
    Handles().Retire(voice.handle);
    voice = Voice{};
}

FMOD_RESULT StartVoice(SystemCore& core, SoundState& sound, bool paused, FMOD::Channel** channel) {
    if (channel != nullptr)
        *channel = nullptr;
    if (!core.initialised)
        return FMOD_ERR_UNINITIALIZED;
    if (sound.stream != nullptr) {
        // A stream plays on one channel at a time: a new play takes it over from the start.
        for (Voice& voice : core.voices)
            if (voice.handle != nullptr && voice.sound == &sound)
                StopVoice(voice);
        // The loop flag goes first because Restart already decodes a chunk, and a short sound can
        // reach its end within it.
        sound.stream->SetLoop(sound.Loops());
        sound.stream->Restart();
    } else if (sound.samples == nullptr || sound.samples->Frames() == 0) {
        return FMOD_ERR_FORMAT;
    }
    Voice* voice = ChooseVoice(core, sound.priority);
    if (voice == nullptr)
        return FMOD_ERR_CHANNEL_ALLOC;
    // Does nothing to a free slot. A stolen one returns to its defaults, so position and stream
    // window do not carry over.
    StopVoice(*voice);
    FMOD::Channel* handle = Handles().Issue(voice);
    if (handle == nullptr)
        return FMOD_ERR_CHANNEL_ALLOC;
    voice->handle = handle;
    voice->sound = &sound;
    voice->group = &core.master->State();
    voice->frequency = static_cast<float>(sound.rate);
    voice->volume = sound.volume;
    voice->priority = sound.priority;
    voice->paused = paused;
    voice->loop = sound.Loops();
    voice->is3D = sound.Is3D();
    voice->headRelative = (sound.mode & FMOD_3D_HEADRELATIVE) != 0;
    voice->minDistance = sound.minDistance;
    voice->maxDistance = sound.maxDistance;
    // Grows with each start, so among equal priorities the smallest order is the oldest voice.
    voice->order = ++core.playCount;
    if (channel != nullptr)
        *channel = handle;
    return FMOD_OK;
}

// Walks up the parents on every call, so pausing a group needs no change to those below it. A null
// group counts as not paused.
bool GroupPaused(const GroupState* group) {
    for (; group != nullptr; group = group->parent)
        if (group->paused)
            return true;
    return false;
}

bool GroupMuted(const GroupState* group) {
    for (; group != nullptr; group = group->parent)
        if (group->mute)
            return true;
    return false;
}

}  // namespace fmodstandin
