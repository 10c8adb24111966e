/*
 * Drives the animation of one model: a tick advances the animator at the model's own interval, and
 * the late update carries the results to the meshes, the node, the event hooks and the motion
 * tracks. Update runs both in a row unless the animation-thread option leaves the late update to a
 * separate call. The playback calls share one convention: a kind selects what is addressed, and
 * kNone stands for the current animation. Changes of time and rate go to the animator and to the
 * matching motion track together, so that the two stay in step.
 */
#include "engine/world/anim/animation_component.h"

#include <algorithm>

#include "engine/world/anim/animation_component_physical_bones.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/i_node_motion_track.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

AnimationComponent::AnimationComponent(IAnimModelHost& host, const FrameTimeControl* frameTime)
    : host(host), animator(new Animator(frameTime)) {
    animator->model = host.GetPlayerModel();
    animator->SetModelHost(&host);
}

// The tracks are held as raw pointers and must be released by hand; in the destructor's body the
// animator still exists.
AnimationComponent::~AnimationComponent() { ReleaseMotionTracks(); }

// Scripts may keep the animator after the model is gone: it forgets the model first.
void AnimationComponent::AnimatorRelease::operator()(Animator* animator) const {
    if (animator != nullptr) {
        animator->model = nullptr;
        animator->SetModelHost(nullptr);
    }
    Animator::Release(animator);
}

bool AnimationComponent::HasSkeletonData() const {
    // The list may contain null places, so a list that is not empty does not yet mean there is
    // data.
    return std::any_of(animator->animSets.begin(), animator->animSets.end(),
                       [](const GisData* data) { return data != nullptr; });
}

GisData* AnimationComponent::CurrentData() const {
    const uint16_t set = animator->current.setNumber;
    return set < animator->animSets.size() ? animator->animSets[set] : nullptr;
}

uint16_t AnimationComponent::GetCurrentAnimation() const {
    return animator->current.HasClip() && CurrentData() != nullptr ? animator->GlobalClipId(animator->current) : kNone;
}

uint16_t AnimationComponent::GetCurrentFrame() const {
    return animator->current.HasClip() ? animator->current.keyIndex : 0;
}

uint16_t AnimationComponent::FindAnimation(const char* name) const {
    return name != nullptr && name[0] != '\0' ? animator->FindAnimNumber(name) : kNone;
}

void AnimationComponent::Update(bool updatePose) {
    Tick(updatePose);
    // Set even when the tick returned early on its interval, so the late update still refreshes
    // bounds and marks the node in frames that did not advance the clip.
    lateUpdateDue = updatePose;
    if (!host.GetAnimOptions().animationThread) {
        LateUpdate();
    }
}

void AnimationComponent::Tick(bool updatePose) {
    // Stands before the interval check, so it also happens in calls that do not advance the
    // animation.
    if (updatePose) {
        host.ClearStalePose();
    }
    const double now = host.Now();
    // The interval is in seconds and the clock in milliseconds: 0.05 skips calls until 50 ms have
    // passed since the last tick. The very low starting value of lastTickTime lets the first call
    // through.
    if (now - lastTickTime < static_cast<double>(host.GetAnimUpdateInterval()) * 1000.0) {
        return;
    }
    lastTickTime = now;
    animator->Update(updatePose);
    // Runs after the animator's update so that it works on the new pose. A request made while
    // ticks are skipped or compute no pose stays pending.
    if (lookAtPending && updatePose) {
        RunLookAt();
        lookAtPending = false;
    }
}

void AnimationComponent::LateUpdate() {
    if (lateUpdateDue) {
        if (!animator->rootBones.empty()) {
            Matrix inverseWorld = host.GetNodeWorldMatrix();
            // Inverts the copy in place. If the node's matrix has no inverse, the meshes get null,
            // just as when world-space skinning is off.
            const bool worldSpace = host.IsWorldSpaceSkinning() && inverseWorld.Inverse();
            for (size_t i = 0; i < host.GetMeshCount(); ++i) {
                if (IAnimSkinnedMesh* mesh = host.GetMesh(i)) {
                    mesh->SetSkinInverseWorld(worldSpace ? &inverseWorld : nullptr);
                }
            }
        }
        if (!host.HasActivePhysics()) {
            host.RefreshBoundsFromBone();
        }
        host.MarkNodeChanged();
        lateUpdateDue = false;
    }
    // From here on the steps run in every late update, whether or not a pose was due.
    if (eventHooks != nullptr) {
        eventHooks->DispatchEvents();
    }
    animator->InvokePendingCallbacks();
    if (animator->fadeRemaining > 0.0f) {
        SyncMotionTracks();
    }
    host.RunPostAnimation();
    StepSequence();
    // Read only after the callbacks and the sequence step, since either may change what the main
    // clip is doing.
    const bool mainPlays = animator->current.IsPlaying();
    if (host.HasActivePhysics()) {
        host.SetPhysicsPlaying(mainPlays);
    }
    if (mainPlays) {
        ApplyRootMotion();
    }
}

void AnimationComponent::ApplyRootMotion() {
    // The offset is consumed: a late update without a new tick moves the node no further.
    const Vector3 offset = animator->rootDelta;
    animator->rootDelta = Vector3();
    Vector3 position = host.GetNodePosition();
    // Mode 2 moves on the ground plane, 3 only in height, 4 on all axes. With an offset of (1, 2,
    // 3), a node at (10, 0, 10) goes to (11, 0, 13) in mode 2. Other modes leave the node alone,
    // yet the offset has been dropped.
    switch (animator->rootMotionMode) {
        case 2:
            position.x += offset.x;
            position.z += offset.z;
            break;
        case 3:
            position.y += offset.y;
            break;
        case 4:
            position += offset;
            break;
        default:
            return;
    }
    host.SetNodePosition(position);
}

void AnimationComponent::SetRootMotionType(int16_t mode) { animator->rootMotionMode = mode; }

bool AnimationComponent::IsPlaying(uint16_t animation, int32_t kind) {
    // A sequence is tracked by the component itself, so the animation number is ignored and no
    // skeleton data is needed.
    if (kind == kKindSequence) {
        return seqActive;
    }
    if (kind != kKindSkeletal || !HasSkeletonData()) {
        return false;
    }
    if (animation == kNone || animation == GetCurrentAnimation()) {
        return animator->current.IsPlaying();
    }
    return animator->IsPlaying(animation);
}

bool AnimationComponent::IsAnimAtEnd(uint16_t animation, int32_t kind) {
    if (kind == kKindSequence) {
        return seqFinished;
    }
    if (kind != kKindSkeletal || !HasSkeletonData()) {
        return false;
    }
    // Another animation is looked up in the animator only while there are layers; otherwise the
    // main clip's clock gives the answer.
    if (animation != kNone && animation != GetCurrentAnimation() && !animator->currentLayers.empty()) {
        return animator->IsAnimAtEnd(animation);
    }
    return animator->current.clock.Event() == utils::kTimeLineEnded;
}

void AnimationComponent::SetAnimTime(float time, uint16_t animation, int32_t kind) {
    if (kind != kKindSkeletal || !HasSkeletonData()) {
        return;
    }
    // The animator takes no animation number here: the number only chooses which motion track is
    // moved along.
    animator->SetAnimTime(time);
    if (INodeMotionTrack* track = GetMotionTrack(animation == kNone ? GetCurrentAnimation() : animation)) {
        track->SetTime(time);
    }
}

void AnimationComponent::AddAnimTime(float delta, uint16_t animation, int32_t kind) {
    if (kind != kKindSkeletal || !HasSkeletonData()) {
        return;
    }
    const float time = animator->GetMainClipTime() + delta;
    animator->SetAnimTime(time);
    if (INodeMotionTrack* track = GetMotionTrack(animation == kNone ? GetCurrentAnimation() : animation)) {
        // The track moves by the delta from its own time instead of taking the clip's, so a gap
        // between them survives: clip 500 and track 480 become 600 and 580 for a delta of 100.
        track->SetTime(track->GetTime() + delta);
    }
}

void AnimationComponent::SetAnimRate(float rate, uint16_t animation, int32_t kind) {
    if (kind != kKindSkeletal || !HasSkeletonData()) {
        return;
    }
    const uint16_t target = animation == kNone ? GetCurrentAnimation() : animation;
    animator->SetSpeedRate(rate, target);
    if (INodeMotionTrack* track = GetMotionTrack(target)) {
        track->SetRate(rate);
    }
    if (!host.GetAnimOptions().inheritSpeedRate) {
        return;
    }
    // Children get kNone because the parent's animation number means nothing in their own data;
    // each applies the rate to its current animation and passes it on if its own options say so.
    for (size_t i = 0; i < host.GetChildCount(); ++i) {
        const AnimChildLink child = host.GetChild(i);
        if (child.model != nullptr) {
            child.model->SetAnimRate(rate, kNone, kKindSkeletal);
        } else if (child.isEffect) {
            host.SetChildEffectRate(i, rate);
        }
    }
}

float AnimationComponent::GetAnimRate(uint16_t animation) {
    if (!HasSkeletonData()) {
        return 0.0f;
    }
    // The running clip's clock holds its actual speed; for other animations the stored rate is
    // returned, or 0 when the number is out of range.
    if (animation == kNone || animation == GetCurrentAnimation()) {
        return animator->current.clock.Speed();
    }
    return animation < animator->animRate.size() ? animator->animRate[animation] : 0.0f;
}

void AnimationComponent::SetTrackRate(float rate, uint16_t animation, int32_t kind) {
    if (kind != kKindSkeletal) {
        return;
    }
    if (INodeMotionTrack* track = GetMotionTrack(animation == kNone ? GetCurrentAnimation() : animation)) {
        track->SetRate(rate);
    }
}

void AnimationComponent::CacheAnimation(const char* name, int32_t level) {
    if (name == nullptr || level < 0 || level > 2 || !HasSkeletonData()) {
        return;
    }
    // A name may occur in more than one data set, so the search does not stop at the first match.
    for (GisData* data : animator->animSets) {
        const uint16_t index = data != nullptr ? data->GetAnimIndex(name) : kNone;
        if (index == kNone) {
            continue;
        }
        data->SetCacheMode(index, static_cast<uint32_t>(level));
        // Level 0 only changes the mode; the other levels also ask for the keys now.
        if (level != 0) {
            data->EnsureAnimKeys(index, false);
        }
    }
    if (!host.GetAnimOptions().onDemandBoundObject) {
        return;
    }
    const auto found = animLoadLevel.find(name);
    // The recorded level only rises, which spares repeated requests: after level 2, a call with
    // level 1 stops here, though the cache mode above has already been set to 1.
    if (found != animLoadLevel.end() && found->second >= level) {
        return;
    }
    animLoadLevel[name] = level;
    if (eventHooks != nullptr) {
        eventHooks->RequestBoundObjects(name, level);
    }
}

int32_t AnimationComponent::GetAnimLoadLevel(const char* name) const {
    // A null name is looked up as an empty one, since a std::string key cannot be built from null.
    const auto found = animLoadLevel.find(name != nullptr ? name : "");
    return found != animLoadLevel.end() ? found->second : -1;
}

void AnimationComponent::OnEnterScene() {
    if ((host.GetNodeFlags() & IAnimModelHost::kNoAutoAnim) != 0 || !HasSkeletonData()) {
        return;
    }
    uint16_t animation = GetCurrentAnimation();
    // A model that already has a current animation starts that one again; otherwise the first data
    // set's initial animation is used, converted from its index in the set to the animator's
    // number.
    if (animation == kNone && !animator->animSets.empty() && animator->animSets[0] != nullptr) {
        const uint16_t initial = animator->animSets[0]->GetInitialAnim();
        animation = initial != kNone ? animator->MakeAnimNumber(initial, 0) : kNone;
    }
    if (host.GetAnimOptions().autoAnim && animation != kNone) {
        PlayAnimation(animation, 200.0f, 16, 0.0f, 2, 1.0f, 1);
    }
}

void AnimationComponent::OnLeaveScene() {
    // Drops the outstanding pose work, as the model is no longer in the scene.
    animator->posePending = 0;
    if (eventHooks != nullptr) {
        eventHooks->StopEventEffects();
    }
}

}  // namespace zubo::world
