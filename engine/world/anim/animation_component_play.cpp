/*
 * Starts, stops and chains skeletal animations, and keeps the tracks that move the model in step
 * with the pose. A start notes the first-play flag and the old animation, lets the animator
 * switch, then hands both to OnAnimChanged, which picks the motion track for the new animation. A
 * sequence is a cursor, seqIndex and seqStep, that Advance moves and StepSequence watches frame by
 * frame. Since OnAnimChanged clears seqActive, a direct play ends a running sequence, and the
 * sequence code sets the flag again after its own plays.
 */
#include <cmath>

#include "engine/utils/log_front.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/i_node_motion_track.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/sfx/track_data.h"

namespace zubo::world {

namespace {

constexpr uint32_t kTrackFlags = 7;
// Given to children together with a transit time of -1; OnAnimChanged takes a negative time as a
// request to look it up in the transit table.
constexpr int32_t kTransitFromTable = 16;
// The transit type under which SyncMotionTracks copies rate and time from the animator's channels
// to both tracks of a fade.
constexpr int32_t kCrossFadeSync = 4;

}  // namespace

// Runs before the animator switches, while the old animation is still the current one. With
// onlyWhenChanged, replaying is silent: old 5 and requested 5 report nothing, while the same pair
// without the flag reports 5 as left and stops its effects.
void AnimationComponent::NotifyLeaving(uint16_t old, bool onlyWhenChanged, uint16_t requested) {
    if (old == kNone || (onlyWhenChanged && old == requested) || eventHooks == nullptr) {
        return;
    }
    eventHooks->OnAnimationLeft(old);
    eventHooks->StopEventEffects();
}

// Plays one animation here and then on the children that inherit it. A request for kNone is passed
// to NotifyLeaving as the old number, so it does not count as leaving. When the animator refuses,
// neither OnAnimChanged nor the children are reached.
bool AnimationComponent::PlayAnimation(uint16_t animation, float transitTime, int32_t transitType, float startTime,
                                       uint32_t mode, float rate, int32_t /*flag*/) {
    if (!HasSkeletonData()) {
        return false;
    }
    // The sign of the rate carries the direction: -1.5 becomes speed 1.5 with a reversed clock.
    const bool reverse = rate < 0.0f;
    rate = std::fabs(rate);
    // Both values must be read before the animator call, which replaces the current animation;
    // OnAnimChanged needs the state from before.
    const bool prevFlag = animator->firstPlay;
    const uint16_t old = GetCurrentAnimation();
    NotifyLeaving(old, true, animation == kNone ? old : animation);
    if (!animator->PlayAnimation(animation, transitTime, transitType, startTime, mode, rate, 0, nullptr, false)) {
        return false;
    }
    // The direction is set once the new clip is in the channel, and before OnAnimChanged reads
    // that channel's clock.
    animator->current.clock.SetReversed(reverse);
    OnAnimChanged(prevFlag, old, transitType, transitTime);
    // The number is asked for again, so the children follow what the animator settled on rather
    // than the argument.
    PlayChildren(GetCurrentAnimation(), startTime, mode, rate);
    return true;
}

// Matches by name, because the same animation can have a different number in a child's own data.
// Children without the inherit flag or without a model are passed over.
void AnimationComponent::PlayChildren(uint16_t animation, float startTime, uint32_t mode, float rate) {
    const char* name = animator->GetAnimName(animation);
    if (name == nullptr) {
        return;
    }
    for (size_t i = 0; i < host.GetChildCount(); ++i) {
        const AnimChildLink child = host.GetChild(i);
        if ((child.inheritFlags & IAnimModelHost::kInheritAnimation) == 0 || child.model == nullptr) {
            continue;
        }
        // A child without the name keeps what it plays.
        const uint16_t own = child.model->FindAnimation(name);
        if (own != kNone) {
            child.model->PlayAnimation(own, -1.0f, kTransitFromTable, startTime, mode, rate, 1);
        }
    }
}

// Unlike PlayAnimation, this reports the old animation as left even if the group picks the same
// one again, as the member is not known until the animator has chosen.
bool AnimationComponent::PlayGroup(uint16_t group, float transitTime, int32_t transitType, float rate) {
    if (!HasSkeletonData()) {
        return false;
    }
    const bool prevFlag = animator->firstPlay;
    const uint16_t old = GetCurrentAnimation();
    NotifyLeaving(old, false, kNone);
    if (!animator->PlayAnimGroup(group, transitTime, transitType, rate)) {
        return false;
    }
    OnAnimChanged(prevFlag, old, transitType, transitTime);
    return true;
}

bool AnimationComponent::PlayGroupByName(const char* name, float transitTime, int32_t transitType, float rate) {
    GisData* data = CurrentData();
    // FindGroup answers with a signed number, negative when the name is missing, so the check has
    // to come before the cast to unsigned. Missing data or a null name takes the same path.
    const int16_t group = data != nullptr && name != nullptr ? data->FindGroup(name) : -1;
    if (group < 0) {
        common::LogError("No animation group named %s!", name != nullptr ? name : "");
        return false;
    }
    return PlayGroup(static_cast<uint16_t>(group), transitTime, transitType, rate);
}

// Plays a group given directly as an array instead of by number. An empty or null array is refused
// before the old animation is reported as left.
bool AnimationComponent::PlayGroupMembers(const AnimGroupMember* members, size_t count, float transitTime,
                                          int32_t transitType, float rate) {
    if (!HasSkeletonData() || members == nullptr || count == 0) {
        return false;
    }
    const bool prevFlag = animator->firstPlay;
    const uint16_t old = GetCurrentAnimation();
    NotifyLeaving(old, false, kNone);
    animator->PlayMembers(members, count, transitTime, transitType, rate);
    OnAnimChanged(prevFlag, old, transitType, transitTime);
    return true;
}

AnimGroup* AnimationComponent::FindGroup(const char* name) {
    GisData* data = CurrentData();
    return data != nullptr && name != nullptr ? data->GetGroupByName(name) : nullptr;
}

// Plays a named part of an animation. A missing name fails without a log entry, unlike groups and
// sequences, and leaves the current animation running.
bool AnimationComponent::PlaySegment(const char* name, float transitTime, int32_t transitType, float startTime,
                                     float rate) {
    GisData* data = CurrentData();
    const AnimSegment* segment = data != nullptr && name != nullptr ? data->FindSegment(name) : nullptr;
    if (segment == nullptr) {
        return false;
    }
    const bool prevFlag = animator->firstPlay;
    const uint16_t old = GetCurrentAnimation();
    if (!animator->PlayAnimSegment(*segment, transitTime, transitType, startTime, rate)) {
        return false;
    }
    OnAnimChanged(prevFlag, old, transitType, transitTime);
    return true;
}

bool AnimationComponent::PlaySequence(const char* name) {
    GisData* data = CurrentData();
    const int16_t sequence = data != nullptr && name != nullptr ? data->FindSequence(name) : -1;
    if (sequence < 0) {
        common::LogError("No animation sequence named %s!", name != nullptr ? name : "");
        return false;
    }
    // Checked before the cursor is touched, so an empty sequence leaves one that is already
    // running as it was.
    if (data->GetSequenceStepCount(static_cast<size_t>(sequence)) == 0) {
        common::LogError("Failed to play animation sequence %s! No animations in this sequence!", name);
        return false;
    }
    seqIndex = static_cast<uint16_t>(sequence);
    // Advance increments the step before reading it, so kNone stands for the place just before
    // step 0.
    seqStep = kNone;
    // The flag must be taken from the return value after the play, because the OnAnimChanged call
    // inside Advance has just cleared it.
    seqActive = Advance();
    return seqActive;
}

// Moves to the next step that can be played, skipping those that fail. If step 0 has index -1 and
// step 1 plays, seqStep ends at 1. Past the last step the cursor goes back to kNone and the result
// is false; callers store the result in seqActive.
bool AnimationComponent::Advance() {
    seqElapsed = 0.0f;
    for (;;) {
        ++seqStep;
        GisData* data = CurrentData();
        const AnimSequenceStep* step = data != nullptr ? data->GetSequenceStep(seqIndex, seqStep) : nullptr;
        if (step == nullptr) {
            seqIndex = seqStep = kNone;
            return false;
        }
        bool played = false;
        if (step->isGroup != 0) {
            played = step->index >= 0 && PlayGroup(static_cast<uint16_t>(step->index), step->transitTimeLength,
                                                   step->transitType, step->speedRate);
        } else if (step->isSegment != 0) {
            played = PlaySegment(step->name, step->transitTimeLength, step->transitType, 0.0f, step->speedRate);
        } else if (step->index >= 0) {
            // The step's index is local to a set, so it is joined with the set of the current
            // channel to make a full animation number.
            const uint16_t number =
                animator->MakeAnimNumber(static_cast<uint16_t>(step->index), animator->current.setNumber);
            played = PlayAnimation(number, step->transitTimeLength, step->transitType, 0.0f, 2, step->speedRate, 1);
        }
        if (played) {
            return true;
        }
    }
}

// Meant to be called once per frame, as it adds one frame time per call.
void AnimationComponent::StepSequence() {
    if (!seqActive) {
        return;
    }
    GisData* data = CurrentData();
    const AnimSequenceStep* step = data != nullptr ? data->GetSequenceStep(seqIndex, seqStep) : nullptr;
    if (step == nullptr) {
        seqActive = false;
        return;
    }
    seqElapsed += host.GetFrameTime();
    // A duration of zero or more is a time limit, and a negative one waits for the animation's
    // end. Time past the limit is dropped: at 90 with a limit of 100, a frame of 20 makes the step
    // due at 110, and the next step starts from 0.
    const bool due = step->duration >= -0.0001f ? seqElapsed >= step->duration : IsAnimAtEnd(kNone, kKindSkeletal);
    if (!due) {
        return;
    }
    seqActive = Advance();
    seqFinished = !seqActive;
    // The last step may still be running, for instance when it loops, so the end of the sequence
    // stops it.
    if (!seqActive && animator->current.IsPlaying()) {
        StopAnimation(kNone, kKindSkeletal);
    }
}

// Ends the current animation whatever number is given. Stopping a running sequence is turned into
// a full skeletal stop; with other kinds the event hooks are told and the pose goes on.
void AnimationComponent::StopAnimation(uint16_t /*animation*/, int32_t kind) {
    if (kind == kKindSequence && seqActive) {
        kind = kKindSkeletal;
    }
    const uint16_t currentAnim = GetCurrentAnimation();
    if (currentAnim != kNone && eventHooks != nullptr) {
        eventHooks->OnAnimationStopped(currentAnim);
        eventHooks->StopEventEffects();
    }
    if (kind != kKindSkeletal) {
        return;
    }
    animator->current.clock.SetPlaying(false);
    if (INodeMotionTrack* track = GetMotionTrack(currentAnim)) {
        track->Stop();
        // Movement is taken off the model only if this track is the one driving it, so another
        // track's movement survives.
        if (host.GetMovingTrack() == track) {
            host.RemoveTrackMovement(0.0f);
        }
    }
    seqElapsed = 0.0f;
    seqActive = false;
    seqIndex = seqStep = kNone;
}

// Common last step of every successful play. It expects old and prevFlag from before the switch
// and the animator already on the new animation.
void AnimationComponent::OnAnimChanged(bool prevFlag, uint16_t old, int32_t /*transitType*/, float transitTime) {
    animChanged = true;
    if (eventHooks != nullptr) {
        eventHooks->OnAnimationStarted(GetCurrentAnimation());
    }
    if (!host.HasSpaceNode()) {
        common::LogError("Model::OnAnimChanged failed: model has no space node!");
        return;
    }
    const uint16_t now = GetCurrentAnimation();
    uint16_t set = 0;
    uint16_t fromLocal = 0;
    uint16_t toLocal = 0;
    uint16_t toSet = 0;
    uint16_t tableType = 0;
    uint16_t tableTime = 0;
    GisData* data = CurrentData();
    // Transit times are stored by local number within one set, so both animations must belong to
    // the same set. With -1 and a stored 200 the time becomes 200; a time of 0 is kept as an
    // immediate change.
    if (transitTime < -0.0001f && data != nullptr && animator->SplitClipId(old, set, fromLocal) &&
        animator->SplitClipId(now, toSet, toLocal) && set == toSet &&
        data->GetTransit(fromLocal, toLocal, tableType, tableTime)) {
        transitTime = tableTime;
    }
    if (!motionTracks.empty()) {
        INodeMotionTrack* next = GetMotionTrack(now);
        INodeMotionTrack* last = GetMotionTrack(old);
        // The new animation has no track of its own, so the movement of the old one is faded out
        // over the transit time.
        if (next == nullptr) {
            if (last != nullptr) {
                host.RemoveTrackMovement(transitTime);
            }
        } else {
            bool restart = true;
            const auto continues = [](const INodeMotionTrack* track) {
                return track->GetData() != nullptr && (track->GetData()->accumulateMask & INodeMotionTrack::kContinues);
            };
            // If both tracks are marked as continuing and this is not the first play, the new one
            // picks up where the old one stands and is not restarted. A kNoContinuation flag on
            // either forbids that, and the change of movement is then immediate.
            if (!prevFlag && last != nullptr && continues(next) && continues(last)) {
                if (((next->GetFlags() | last->GetFlags()) & INodeMotionTrack::kNoContinuation) == 0) {
                    next->ContinueFrom(*last);
                    restart = false;
                } else {
                    transitTime = 0.0f;
                }
            }
            const float rate = GetAnimRate(now);
            host.MoveWithTrack(next, transitTime, restart, kTrackFlags, rate);
            const utils::TimeLine& clock = animator->current.clock;
            // The track gets the clock's range and looping, so it covers the same part of the
            // animation as the pose.
            next->SetRange(static_cast<float>(clock.RangeStart()), static_cast<float>(clock.RangeEnd()));
            next->SetLoop(clock.Looping());
            next->SetRate(rate);
            // The split is done again because the earlier one is skipped when the transit time is
            // not negative, which would leave toLocal at 0.
            const BonesAnimData* anim =
                animator->SplitClipId(now, toSet, toLocal) && data != nullptr ? data->GetAnim(toLocal) : nullptr;
            if (anim != nullptr && anim->HasPivotMotion()) {
                next->Play();
            } else {
                next->Stop();
            }
        }
    }
    SyncMotionTracks();
    seqActive = false;
}

// Acts only while the current animation's track is the one moving the model; otherwise the host is
// still led by something else.
void AnimationComponent::SyncMotionTracks() {
    INodeMotionTrack* running = GetMotionTrack(GetCurrentAnimation());
    if (running == nullptr || host.GetMovingTrack() != running) {
        return;
    }
    INodeMotionTrack* before = host.GetPreviousTrack();
    // The outgoing track has no clock of its own to follow once the previous channel stops, so it
    // is stopped too.
    if (before != nullptr && before->IsPlaying() && !animator->previous.IsPlaying()) {
        before->Stop();
    }
    // During such a fade both tracks copy speed and time from their channels, so the blended
    // movement matches the blended pose.
    if (animator->fadeRemaining > 0.0f && animator->transitType == kCrossFadeSync) {
        if (before != nullptr) {
            before->SetRate(animator->previous.clock.Speed());
            before->SetTime(static_cast<float>(animator->previous.clock.Time()));
        }
        running->SetRate(animator->current.clock.Speed());
        running->SetTime(static_cast<float>(animator->current.clock.Time()));
    }
}

}  // namespace zubo::world
