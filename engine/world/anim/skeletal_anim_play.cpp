/*
 * Starts, switches, re-times and stops clips on a skeletal animation. With layers active, a play
 * request becomes a group of one member; otherwise the current channel is copied to the previous
 * one, re-aimed at the new clip, and a transition is set up between the two. Playback speed lives
 * in the channel clock, in a relative rate on the channel and in a table with one entry per clip
 * number. A jump to a chosen time also looks up the key index and fraction, so that sampling and
 * clock agree.
 */
#include <algorithm>
#include <cmath>

#include "engine/utils/log_front.h"
#include "engine/world/anim/gis_clip_set.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/i_anim_clip_set.h"
#include "engine/world/anim/i_skeletal_anim_model.h"
#include "engine/world/anim/skel_anims_keys_index.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

namespace {

// Moves one step round a ring of count entries. Adding n - 1 instead of subtracting 1 keeps the
// unsigned sum from wrapping: with 4 entries, index 0 backwards gives (0 + 3) % 4 = 3. An empty
// ring gives 0 and never reaches the modulo.
uint16_t StepIndex(uint16_t index, size_t count, bool backwards) {
    if (count == 0) {
        return 0;
    }
    const auto n = static_cast<uint32_t>(count);
    return static_cast<uint16_t>(backwards ? (index + n - 1) % n : (index + 1u) % n);
}

}  // namespace

// Callers set keyHint to keyIndex first, and that value stays when the channel lies between two
// keys. On a key the hint moves one behind: key 5 at fraction 0.00005 becomes fraction 0 with hint
// 4, and key 0 of a clip with 10 keys gets hint 9.
void SkeletalAnim::ApplyOnKeyRule(AnimChannel& channel) {
    // A clip right on a key has not passed it yet: the next update steps across it.
    if (channel.keyFraction > 0.0001f) {
        return;
    }
    channel.keyFraction = 0.0f;
    GisData* data = SetData(channel.setNumber);
    const uint16_t keys = data != nullptr ? data->GetKeyCount(channel.clipId) : 0;
    // Without the test for keys > 0, an empty clip at key 0 would get the hint 65535.
    channel.keyHint = channel.keyIndex == 0 ? static_cast<uint16_t>(keys > 0 ? keys - 1 : 0)
                                            : static_cast<uint16_t>(channel.keyIndex - 1);
}

// Points a channel at a clip and loads length, loop flag and speed from the set and the rate
// table. If the set has no data, the channel stays as it was.
void SkeletalAnim::SetChannelClip(AnimChannel& channel, uint16_t animIndex, uint16_t set, float startTime) {
    GisData* data = SetData(set);
    if (data == nullptr) {
        return;
    }
    // A start time below kNoStart means that none was asked for. Then the clip already on the
    // channel just runs on, and only a one-shot that has ended goes back to 0.
    if (channel.clipId == animIndex && channel.setNumber == set && startTime < SkeletalAnim::kNoStart) {
        if (!channel.clock.Looping() && channel.clock.Event() == utils::kTimeLineEnded) {
            channel.clock.SetTime(0.0);
        }
        return;
    }
    channel.setNumber = set;
    channel.clipId = animIndex;
    channel.componentMask = static_cast<uint16_t>(data->GetAnimComponentMask(animIndex));
    channel.clock.SetLength(data->GetAnimLength(animIndex));
    channel.clock.SetLoop(data->IsAnimLoop(animIndex));
    const float* rate = RateOf(animIndex, set);
    channel.clock.SetSpeed(rate != nullptr ? *rate : 1.0f);
    channel.rate = 1.0f;
    if (startTime >= SkeletalAnim::kNoStart) {
        channel.clock.SetTime(startTime);
        // The time is read back from the clock instead of using startTime directly, so the key
        // matches what the clock made of it with the new length and loop flag.
        channel.keyIndex =
            data->FindKey(animIndex, static_cast<float>(channel.clock.Time()), 0, &channel.keyFraction, false);
        channel.keyHint = channel.keyIndex;
        ApplyOnKeyRule(channel);
    } else {
        channel.clock.SetTime(0.0);
        channel.keyIndex = 0;
        channel.keyFraction = 0.0f;
        const uint16_t keys = data->GetKeyCount(animIndex);
        // This is the state ApplyOnKeyRule gives for key 0, so the first update counts that key as
        // crossed.
        channel.keyHint = static_cast<uint16_t>(keys > 0 ? keys - 1 : 0);
    }
}

void SkeletalAnim::RequestKeysOf(const AnimChannel& channel) {
    if (GisData* data = SetData(channel.setNumber); data != nullptr && channel.HasClip()) {
        data->EnsureAnimKeys(channel.clipId, true);
        data->ResetUntilUsed(channel.clipId);
    }
}

// Passing kNoClip as the number replays the current clip. In loopMode, bit 4 takes the clip's own
// loop flag and wins over bit 2, which forces looping: 6 follows the clip, 2 loops, 0 plays once.
bool SkeletalAnim::PlayAnimation(uint16_t number, float fadeTime, int32_t type, float startTime, uint32_t loopMode,
                                 float speedRate, int32_t addWord, const AnimPose* addPose, bool asyncKeys) {
    uint16_t set = current.setNumber;
    uint16_t anim = current.clipId;
    if (number == kNoClip) {
        if (!current.HasClip()) {
            return false;
        }
    } else if (!SplitClipId(number, set, anim)) {
        return false;
    }
    GisData* data = SetData(set);
    if (data == nullptr) {
        return false;
    }
    // Nothing has been changed before this point, so a request that cannot be resolved leaves
    // playback and history as they were.
    EmptyHistory();
    // PlayMembers takes over while layers are active; addWord, addPose and asyncKeys are not used
    // on this route.
    if (!currentLayers.empty()) {
        AnimGroupMember member;
        member.animIndex = MakeAnimNumber(anim, set);
        member.loop = (loopMode & 4) != 0 ? (data->IsAnimLoop(anim) ? 1 : 0) : ((loopMode & 2) != 0 ? 1 : 0);
        member.startTime = startTime;
        member.speedRate = speedRate;
        PlayMembers(&member, 1, fadeTime, type, 1.0f);
        return true;
    }
    // Bones served from the model's cache were never sampled into the channel, so they are filled
    // in before it becomes the source of the fade. The copy has to come before SetChannelClip,
    // which overwrites current.
    if (!firstPlay) {
        ResampleCachedPose();
        previous = current;
        previousCombineMode = combineMode;
        previousCombinePose = combinePose;
    }
    SetChannelClip(current, anim, set, startTime);
    combineMode = addWord;
    combinePose = addPose;
    current.clock.SetLoop((loopMode & 4) != 0 ? data->IsAnimLoop(anim) : (loopMode & 2) != 0);
    // The table entry must be written before SetupTransit, which reads it back when it syncs the
    // two clips.
    if (float* rate = RateOf(anim, set)) {
        *rate = speedRate;
    }
    current.clock.SetSpeed(speedRate);
    current.clock.Play();
    const float length = data->GetAnimLength(anim);
    // A one-shot asked to start at or past its end is pinned there and type 0 cuts to it without a
    // fade: length 2 with startTime 5 gives time 2.
    if (!current.clock.Looping() && startTime >= length && length > 0.0f) {
        current.clock.SetTime(length);
        current.keyIndex = data->FindKey(anim, length, 0, &current.keyFraction, false);
        current.keyHint = current.keyIndex;
        type = 0;
    }
    float fade = fadeTime;
    // The transit table is indexed by clip numbers local to one set, so it is used only when both
    // clips share a set. Type 16 takes the type from the table and a fadeTime not above kNoStart
    // takes the time; explicit values win. With no entry, 16 stays and SetupTransit handles it
    // like 4.
    if (!firstPlay && previous.HasClip() && previous.setNumber == current.setNumber) {
        uint16_t tableType = 0;
        uint16_t tableTime = 0;
        if (data->GetTransit(previous.clipId, current.clipId, tableType, tableTime)) {
            if (type == 16) {
                type = tableType;
            }
            if (fadeTime <= SkeletalAnim::kNoStart) {
                fade = tableTime;
            }
        }
    }
    // firstPlay is cleared only after this call, because SetupTransit tests it to skip the fade.
    SetupTransit(current, firstPlay ? nullptr : &previous, fade, type, startTime);
    previousLayers.clear();
    firstPlay = false;
    rootLast = rootDelta = Vector3();
    if (asyncKeys) {
        RequestKeysOf(current);
    } else {
        data->EnsureAnimKeys(anim, false);
        data->ResetUntilUsed(anim);
    }
    if (model != nullptr) {
        model->OnAnimationChanged();
    }
    // A clip without length gives the clock nothing to advance, so the pose is marked stale by
    // hand.
    if (std::fabs(length) < 0.0001f) {
        poseStale = 1;
    }
    return true;
}

// Turns the requested type into the transition that will run. Type 0, a first play or a source
// without a clip gives a plain cut. Types below 3 freeze the source clip, 3 lets both run, and 4
// and 16 try to sync them by named triggers.
void SkeletalAnim::SetupTransit(AnimChannel& channel, AnimChannel* from, float fade, int32_t type, float startTime) {
    (void)startTime;
    if (firstPlay || type == 0 || from == nullptr || !from->HasClip()) {
        transitType = 0;
        fadeLength = fadeRemaining = 0.0f;
        return;
    }
    const float length = std::max(fade, 0.0f);
    // A source that is still fading or has stopped overrides the requested type. Type 4 with fade
    // 0.3, asked for in the middle of another fade, becomes type 1 with 0.3 remaining and no sync.
    if (fadeRemaining > 0.0f || !from->IsPlaying()) {
        transitType = 1;
        fadeLength = fadeRemaining = length;
        return;
    }
    transitType = type;
    fadeLength = fadeRemaining = length;
    if (type < 3) {
        from->clock.SetPlaying(false);
        return;
    }
    if (type == 3) {
        return;
    }
    // Fading a clip into itself with equal combine settings would blend nothing new, so it becomes
    // a cut. Only types above 3 get this far.
    const bool sameClip = from->clipId == channel.clipId && from->setNumber == channel.setNumber;
    if (sameClip && previousCombineMode == combineMode && previousCombinePose == combinePose) {
        transitType = 0;
        fadeLength = fadeRemaining = 0.0f;
        return;
    }
    // transitType is set before the call because SyncByMorphTriggers lowers it to 3 when the clips
    // cannot be synced.
    if (type == 4 || type == 16) {
        transitType = kTransitSync;
        SyncByMorphTriggers(channel, *from);
    }
}

// Finds the trigger nearest behind the old clip's playhead whose name the new clip also has, puts
// the new clip equally far past its own copy, and scales the old clip's speed to match.
void SkeletalAnim::SyncByMorphTriggers(AnimChannel& channel, AnimChannel& from) {
    GisData* to = SetData(channel.setNumber);
    GisData* was = SetData(from.setNumber);
    const size_t newCount = to != nullptr ? to->GetMorphTriggerCount(channel.clipId) : 0;
    const size_t oldCount = was != nullptr ? was->GetMorphTriggerCount(from.clipId) : 0;
    if (newCount == 0 || oldCount == 0) {
        transitType = 3;
        return;
    }
    const bool reversed = from.clock.Reversed();
    const int32_t start = was->FindMorphTrigger(from.clipId, from.keyIndex, !reversed);
    if (start < 0) {
        transitType = 3;
        return;
    }
    auto p = static_cast<uint16_t>(start);
    int32_t match = -1;
    // The visit count limits the walk to one round, as StepIndex wraps and would go on forever. p
    // moves only after a miss, so it still names the matching trigger when the loop ends.
    for (size_t visited = 0; visited < oldCount && match < 0; ++visited) {
        const std::string name = was->GetMorphTriggerName(from.clipId, p);
        for (size_t n = 0; n < newCount; ++n) {
            if (name == to->GetMorphTriggerName(channel.clipId, static_cast<uint16_t>(n))) {
                match = static_cast<int32_t>(n);
                break;
            }
        }
        if (match < 0) {
            p = StepIndex(p, oldCount, !reversed);
        }
    }
    if (match < 0) {
        transitType = 3;
        return;
    }
    from.syncField = p;
    // The sync runs on a scratch channel because SyncByTriggers also sets the clock speed of its
    // first argument. Only time, key position and syncField are copied back, so the real channel's
    // clock keeps its speed.
    AnimChannel fresh(frameTime);
    fresh.setNumber = channel.setNumber;
    fresh.clipId = channel.clipId;
    fresh.syncField = static_cast<uint16_t>(match);
    fresh.clock.SetReversed(false);
    const float* rate = RateOf(fresh.clipId, fresh.setNumber);
    fresh.clock.SetSpeed(rate != nullptr ? *rate : 1.0f);
    const float ratio = SyncByTriggers(fresh, from);
    channel.clock.SetTime(fresh.clock.Time());
    channel.keyIndex = fresh.keyIndex;
    channel.keyHint = fresh.keyIndex;
    channel.keyFraction = fresh.keyFraction;
    channel.syncField = fresh.syncField;
    // keyHint was just set to the plain index, so the on-key rule is applied again.
    ApplyOnKeyRule(channel);
    // The ratio is new trigger distance over old. With 1.0 against 0.5 it is 2, so at new speed 1
    // the old clip runs at 0.5 and both reach their next trigger together.
    const float speed = channel.clock.Speed() / ratio;
    from.clock.SetSpeed(speed);
    if (float* fromRate = RateOf(from.clipId, from.setNumber)) {
        *fromRate = speed;
    }
    // The rate is kept relative to globalRate so that SetSpeedRate can scale it again: speed 0.5
    // at globalRate 2 is stored as 0.25, and a later globalRate of 1 gives 0.25.
    from.rate = globalRate != 0.0f ? speed / globalRate : speed;
}

// Puts a at the same phase as b and returns the ratio of their trigger distances. Both syncField
// values must name matching triggers on entry. The clock of b is only read, but its syncField may
// advance. If a set is missing, nothing changes and 1 is returned.
float SkeletalAnim::SyncByTriggers(AnimChannel& a, AnimChannel& b) {
    GisData* da = SetData(a.setNumber);
    GisData* db = SetData(b.setNumber);
    if (da == nullptr || db == nullptr) {
        return 1.0f;
    }
    const float la = da->GetAnimLength(a.clipId);
    const float lb = db->GetAnimLength(b.clipId);
    const size_t countA = da->GetMorphTriggerCount(a.clipId);
    const size_t countB = db->GetMorphTriggerCount(b.clipId);
    const bool reverseA = a.clock.Reversed();
    const bool reverseB = b.clock.Reversed();
    const float ta = da->GetMorphTriggerTime(a.clipId, a.syncField);
    const float tb = db->GetMorphTriggerTime(b.clipId, b.syncField);
    // A zero length or trigger distance gives the ratio 1.
    float ratio = lb > 0.0f && la > 0.0f ? la / lb : 1.0f;
    // A clip with a single trigger has no distance between two triggers to measure, so the ratio
    // of the whole lengths stands.
    if (countA != 1 && countB != 1 && countA > 0 && countB > 0) {
        a.syncField = StepIndex(a.syncField, countA, reverseA);
        b.syncField = StepIndex(b.syncField, countB, reverseB);
        bool matched = false;
        // A failed inner loop takes b one full round back to where it began, so each trigger of a
        // is compared with all of b's.
        for (size_t i = 0; i < countA && !matched; ++i) {
            const std::string name = da->GetMorphTriggerName(a.clipId, a.syncField);
            for (size_t j = 0; j < countB; ++j) {
                if (name == db->GetMorphTriggerName(b.clipId, b.syncField)) {
                    matched = true;
                    break;
                }
                b.syncField = StepIndex(b.syncField, countB, reverseB);
            }
            if (!matched) {
                a.syncField = StepIndex(a.syncField, countA, reverseA);
            }
        }
        if (matched) {
            float distanceA = da->GetMorphTriggerTime(a.clipId, a.syncField) - ta;
            float distanceB = db->GetMorphTriggerTime(b.clipId, b.syncField) - tb;
            distanceA = reverseA ? -distanceA : distanceA;
            distanceB = reverseB ? -distanceB : distanceB;
            // A distance that is not positive crosses the end of the clip, so one length is added:
            // from 1.5 to 0.25 in a clip of length 2 is -1.25 + 2 = 0.75. Coming back to the same
            // trigger counts as a full length.
            distanceA += distanceA <= 0.0f ? la : 0.0f;
            distanceB += distanceB <= 0.0f ? lb : 0.0f;
            ratio = distanceB > 0.0f && distanceA > 0.0f ? distanceA / distanceB : 1.0f;
        }
    }
    const auto bTime = static_cast<float>(b.clock.Time());
    // Measures how far b has run past its trigger in its own direction. With tb 1.8, time 0.1 and
    // length 2 this is -1.7 + 2 = 0.3, and a ratio of 2 puts a 0.6 past its trigger.
    float e = reverseB ? tb - bTime : bTime - tb;
    if (e < 0.0f) {
        e += lb;
    }
    float time = reverseA ? ta - e * ratio : ta + e * ratio;
    if (!reverseA && time >= la) {
        time -= la;
    } else if (reverseA && time < 0.0f) {
        time += la;
    }
    a.keyIndex = reverseA ? da->FindKeyBackward(a.clipId, time, a.keyHint, &a.keyFraction)
                          : da->FindKey(a.clipId, time, a.keyHint, &a.keyFraction, false);
    a.clock.SetLength(la);
    a.clock.SetTime(time);
    float* rate = RateOf(a.clipId, a.setNumber);
    // A missing or zero table rate counts as 1, which keeps the division valid. It is read before
    // the entry is overwritten below.
    const float own = rate != nullptr && *rate != 0.0f ? *rate : 1.0f;
    const float speed = b.clock.Speed() * ratio / own;
    a.clock.SetSpeed(speed);
    if (rate != nullptr) {
        *rate = speed;
    }
    a.keyHint = a.keyIndex;
    a.rate = globalRate != 0.0f ? speed / globalRate : speed;
    ApplyOnKeyRule(a);
    return ratio;
}

// A named clip gets its own table entry, and its clock changes at once if it is the current clip.
// With kNoClip the global rate changes instead, capped at kMaxSpeedRate. Rates of zero or less are
// ignored.
void SkeletalAnim::SetSpeedRate(float rate, uint16_t number) {
    if (rate <= 0.0f) {
        return;
    }
    if (number != kNoClip) {
        if (number < animRate.size()) {
            animRate[number] = rate;
        }
        if (current.HasClip() && number == GlobalClipId(current)) {
            current.clock.SetSpeed(rate);
        }
        return;
    }
    if (rate > kMaxSpeedRate) {
        GisData* data = SetData(current.setNumber);
        const char* clip = GetAnimName(kNoClip);
        common::LogWarning("the speed rate of animation [%s : %s] exceed the limit of %f",
                           data != nullptr ? data->GetName().c_str() : "", clip != nullptr ? clip : "",
                           static_cast<double>(kMaxSpeedRate));
        rate = kMaxSpeedRate;
    }
    globalRate = rate;
    auto refresh = [this](AnimChannel& channel, float speed) {
        channel.clock.SetSpeed(speed);
        if (float* entry = channel.HasClip() ? RateOf(channel.clipId, channel.setNumber) : nullptr) {
            *entry = speed;
        }
    };
    // Speeds are rebuilt from the relative rates, so clips that were synced to each other keep
    // their proportion.
    refresh(previous, previous.rate * globalRate);
    for (AnimChannel& layer : previousLayers) {
        refresh(layer, layer.rate * globalRate);
    }
    // Without layers the current clip runs at exactly the global rate; its relative rate counts
    // only when layers are active.
    refresh(current, currentLayers.empty() ? globalRate : current.rate * globalRate);
    for (AnimChannel& layer : currentLayers) {
        refresh(layer, layer.rate * globalRate);
    }
}

// Returns -1 for a number that belongs to no set and 0 for a valid clip that is on no channel, so
// 0 alone does not show that a clip is at its start.
float SkeletalAnim::GetAnimTime(uint16_t number) {
    uint16_t set = 0;
    uint16_t anim = 0;
    if (number != kNoClip && !SplitClipId(number, set, anim)) {
        return -1.0f;
    }
    if (number == kNoClip || (current.HasClip() && number == GlobalClipId(current))) {
        return static_cast<float>(current.clock.Time());
    }
    for (const AnimChannel& layer : currentLayers) {
        if (GlobalClipId(layer) == number) {
            return static_cast<float>(layer.clock.Time());
        }
    }
    return 0.0f;
}

float SkeletalAnim::GetMainClipTime() const {
    return current.HasClip() ? static_cast<float>(current.clock.Time()) : 0.0f;
}

void SkeletalAnim::SetAnimTime(float time) {
    GisData* data = SetData(current.setNumber);
    if (data == nullptr || !current.HasClip()) {
        return;
    }
    current.clock.SetTime(time);
    // The lookup passes 0 instead of keyHint, since the old hint says nothing about the new time.
    current.keyIndex =
        data->FindKey(current.clipId, static_cast<float>(current.clock.Time()), 0, &current.keyFraction, false);
    current.keyHint = current.keyIndex;
    // A jump ends a running fade, so the new time shows without a blend.
    fadeRemaining = fadeRemaining > 0.0f ? 0.0f : fadeRemaining;
    previous.clock.SetPlaying(false);
    poseStale = 1;
}

// Looks through the current layers only; a number that is not among them gives false.
bool SkeletalAnim::IsPlaying(uint16_t number) {
    for (const AnimChannel& layer : currentLayers) {
        if (GlobalClipId(layer) == number) {
            return layer.IsPlaying();
        }
    }
    return false;
}

bool SkeletalAnim::IsAnimAtEnd(uint16_t number) {
    for (const AnimChannel& layer : currentLayers) {
        if (GlobalClipId(layer) == number) {
            return layer.clock.Event() == utils::kTimeLineEnded;
        }
    }
    return false;
}

// Poses the current clip exactly on one key. Bones that SampleBone cannot supply take the
// reference pose, so none keeps a leftover value.
void SkeletalAnim::ResetToBasePose(uint16_t keyIndex) {
    IAnimClipSet* set = GetSet(current.setNumber);
    if (set == nullptr || !current.HasClip()) {
        return;
    }
    current.keyIndex = keyIndex;
    current.keyFraction = 0.0f;
    AnimPose& pose = current.EnsurePose();
    for (uint16_t b = 0; b < BoneLimit(); ++b) {
        if (!SampleBone(current, static_cast<uint8_t>(b))) {
            pose.bones[b] = referencePose[b];
        }
    }
    outputPose = &pose;
    RefreshMatrices();
}

// The pointer leads into firedEvents itself, so do not hold it across a later play call, which
// empties the history.
const FiredEvent* SkeletalAnim::GetHistory(uint16_t i) const {
    return i < firedEvents.Size() ? &firedEvents.At(i) : nullptr;
}

void SkeletalAnim::Clear() {
    currentLayers.clear();
    previousLayers.clear();
    // Each filled slot holds one counted reference, taken in AddSkelAnimsData, and it must be
    // given back before the list is emptied.
    for (GisData* data : animSets) {
        if (data != nullptr) {
            data->Release();
        }
    }
    for (SkelAnimsKeysIndexData* index : keysIndex) {
        if (index != nullptr) {
            index->Release();
        }
    }
    animSets.clear();
    keysIndex.clear();
    setViews.clear();
    boneOffsets.clear();
    retargetedSets.clear();
    differencePoses.clear();
    for (size_t slot = 0; slot < overlays.size(); ++slot) {
        overlays[slot].reset();
        fadingOverlays[slot].reset();
    }
    partner = nullptr;
    additive.reset();
    // outputPose can point at the pose of the current channel, so it is dropped before the
    // channels are reset.
    outputPose = nullptr;
    RebuildSets();
    ResetChannel(current);
    ResetChannel(previous);
    firstPlay = true;
    transitType = 0;
    fadeLength = 0.0f;
    fadeRemaining = 0.0f;
}

}  // namespace zubo::world
