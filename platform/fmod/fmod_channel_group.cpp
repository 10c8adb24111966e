/*
 * Keeps the tree of channel groups, whose nodes point at each other through raw parent and child
 * pointers, and each group's chain of DSP units. The calls hold the library lock while they use
 * this state, because voices, units and other groups point into it. Membership is stored in the
 * voice, not the group, so stopping, counting and finding channels scan the core's voices. Whoever
 * moves or removes a group must keep both directions of every link in agreement.
 */
#include "platform/fmod/fmod_channel_group.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/fmod/fmod_dsp.h"
#include "platform/fmod/library_lock.h"
#include "platform/fmod/system_core.h"

namespace FMOD {
namespace {

using fmodstandin::GroupState;
using fmodstandin::LibraryGuard;
using fmodstandin::LibraryLock;

// Climbs from the group towards the root. A group counts as within itself, and a null start gives
// false. The walk ends only because addGroup refuses cycles.
bool Within(const GroupState* group, const GroupState* ancestor) {
    for (; group != nullptr; group = group->parent)
        if (group == ancestor)
            return true;
    return false;
}

// Clears the link on both sides; a group without a parent is left alone.
void Detach(GroupState& group) {
    if (group.parent == nullptr)
        return;
    auto& siblings = group.parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &group), siblings.end());
    group.parent = nullptr;
}

}  // namespace

// In the initialiser the outer name is the member and the inner one the parameter, whose ownership
// moves in.
ChannelGroup::ChannelGroup(std::unique_ptr<GroupState> state) : state(std::move(state)) {}

// Defined here because the header only declares GroupState, and unique_ptr needs the complete type
// to delete it.
ChannelGroup::~ChannelGroup() = default;

// Every pointer to this group is redirected or cleared before the object deletes itself; a step
// moved after the delete would use freed state. The caller's pointer is dead once this succeeds.
FMOD_RESULT ChannelGroup::release() {
    LibraryGuard guard(LibraryLock());
    fmodstandin::SystemCore& core = *state->core;
    // The master group takes in what other groups leave behind, so it cannot be released itself.
    if (core.master.get() == this)
        return FMOD_ERR_INVALID_PARAM;
    GroupState* master = core.master != nullptr ? &core.master->State() : nullptr;
    // What hung below the group goes to the master group.
    for (GroupState* child : state->children) {
        child->parent = master;
        if (master != nullptr)
            master->children.push_back(child);
    }
    state->children.clear();
    // Only slots with a handle are in use. Voices play on below the master group; left alone, they
    // would point at a deleted group.
    for (fmodstandin::Voice& voice : core.voices)
        if (voice.handle != nullptr && voice.group == state.get())
            voice.group = master;
    // The units outlive the group. Clearing the owner lets addDSP accept them again elsewhere.
    for (DSP* dsp : state->chain)
        dsp->State().owner = nullptr;
    state->chain.clear();
    Detach(*state);
    core.groups.erase(std::remove(core.groups.begin(), core.groups.end(), this), core.groups.end());
    delete this;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setVolume(float volume) {
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_FLOAT;
    LibraryGuard guard(LibraryLock());
    state->volume = std::clamp(volume, 0.0f, 1.0f);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getVolume(float* volume) {
    LibraryGuard guard(LibraryLock());
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = state->volume;
    return FMOD_OK;
}

// Pitch has no upper limit, unlike volume: 4 is stored as 4. An infinite or NaN value gets
// FMOD_ERR_INVALID_PARAM here, where setVolume answers FMOD_ERR_INVALID_FLOAT.
FMOD_RESULT ChannelGroup::setPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    LibraryGuard guard(LibraryLock());
    state->pitch = pitch;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getPitch(float* pitch) {
    LibraryGuard guard(LibraryLock());
    if (pitch == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *pitch = state->pitch;
    return FMOD_OK;
}

// Only this group's own flag changes; groups below keep theirs, so unmuting does not lose their
// settings.
FMOD_RESULT ChannelGroup::setMute(bool mute) {
    LibraryGuard guard(LibraryLock());
    state->mute = mute;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getMute(bool* mute) {
    LibraryGuard guard(LibraryLock());
    if (mute == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mute = state->mute;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setPaused(bool paused) {
    LibraryGuard guard(LibraryLock());
    state->paused = paused;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getPaused(bool* paused) {
    LibraryGuard guard(LibraryLock());
    if (paused == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *paused = state->paused;
    return FMOD_OK;
}

// Reaches voices of the groups further down too, whereas getNumChannels and getChannel see only
// those directly in this group.
FMOD_RESULT ChannelGroup::stop() {
    LibraryGuard guard(LibraryLock());
    for (fmodstandin::Voice& voice : state->core->voices)
        if (voice.handle != nullptr && Within(voice.group, state.get()))
            fmodstandin::StopVoice(voice);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group) {
    LibraryGuard guard(LibraryLock());
    if (group == nullptr || group == this || group->state->core != state->core)
        return FMOD_ERR_INVALID_PARAM;
    // A group cannot hang below itself.
    if (Within(state.get(), group->state.get()))
        return FMOD_ERR_DSP_CONNECTION;
    // Detaching first keeps the group in one child list at a time. Adding a group to the parent it
    // already has moves it to the end of the list.
    Detach(*group->state);
    group->state->parent = state.get();
    state->children.push_back(group->state.get());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumGroups(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(state->children.size());
    return FMOD_OK;
}

// Indexes follow the order of the child list and shift when an earlier child leaves.
FMOD_RESULT ChannelGroup::getGroup(int index, ChannelGroup** group) {
    LibraryGuard guard(LibraryLock());
    if (group == nullptr || index < 0 || static_cast<size_t>(index) >= state->children.size())
        return FMOD_ERR_INVALID_PARAM;
    *group = state->children[static_cast<size_t>(index)]->api;
    return FMOD_OK;
}

// A group at the root answers null with FMOD_OK, so null is not a failure.
FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup** group) {
    LibraryGuard guard(LibraryLock());
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = state->parent != nullptr ? state->parent->api : nullptr;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getDSPHead(DSP** dsp) {
    LibraryGuard guard(LibraryLock());
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *dsp = state->head.get();
    return FMOD_OK;
}

// Heads are refused because they belong to a group or the system already. On failure the caller's
// connection is null, not stale.
FMOD_RESULT ChannelGroup::addDSP(DSP* dsp, DSPConnection** connection) {
    LibraryGuard guard(LibraryLock());
    if (connection != nullptr)
        *connection = nullptr;
    if (dsp == nullptr || dsp->State().core != state->core || dsp->State().isGroupHead || dsp->State().isSystemHead)
        return FMOD_ERR_INVALID_PARAM;
    fmodstandin::DspState& unit = dsp->State();
    // A unit sits in one chain at most, so adding it twice to the same group is refused as well.
    if (unit.owner != nullptr)
        return FMOD_ERR_DSP_CONNECTION;
    unit.owner = state.get();
    // The newest unit sits right below the head, above the ones added before it.
    state->chain.push_back(dsp);
    // The connection is part of the unit, so the caller has nothing to free and must not use it
    // after the unit is gone.
    if (connection != nullptr)
        *connection = &unit.connection;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getName(char* name, int length) {
    LibraryGuard guard(LibraryLock());
    if (name == nullptr || length <= 0)
        return FMOD_ERR_INVALID_PARAM;
    // One byte is kept for the terminator: a length of 5 turns "Music" into "Musi", and a length
    // of 1 gives an empty string.
    const size_t copied = std::min(state->name.size(), static_cast<size_t>(length - 1));
    std::memcpy(name, state->name.data(), copied);
    name[copied] = '\0';
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumChannels(int* count) {
    LibraryGuard guard(LibraryLock());
    if (count == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *count = static_cast<int>(
        std::count_if(state->core->voices.begin(), state->core->voices.end(),
                      [this](const fmodstandin::Voice& v) { return v.handle != nullptr && v.group == state.get(); }));
    return FMOD_OK;
}

// The index counts matching voices in slot order, so it may name another channel once a voice
// starts or ends.
FMOD_RESULT ChannelGroup::getChannel(int index, Channel** channel) {
    LibraryGuard guard(LibraryLock());
    if (channel == nullptr || index < 0)
        return FMOD_ERR_INVALID_PARAM;
    *channel = nullptr;
    int seen = 0;
    for (fmodstandin::Voice& voice : state->core->voices) {
        if (voice.handle == nullptr || voice.group != state.get())
            continue;
        // The count is compared before it grows, so index 0 finds the first match.
        if (seen++ == index) {
            *channel = voice.handle;
            return FMOD_OK;
        }
    }
    return FMOD_ERR_INVALID_PARAM;
}

}  // namespace FMOD
