/*
 * Moves a scene node along animation tracks and blends from one track to the next. AttachToTrack
 * takes a reference to the new track, drops the old one or moves it to the fading slot, and keeps
 * the node in the scene's list of tracked nodes while either plays. UpdateTrack then takes one
 * frame's time: while blendLeft is positive BlendStep writes the mix into local, otherwise
 * SamplePlain stores the sample in trackRecord and leaves local alone. EndBlend releases the
 * fading track and clears the blend state.
 */
#include <cmath>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/trans_info.h"
#include "engine/math3d/quaternion.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// Bits of a track's channel mask, combined by OR: 5 drives translation and scale but not rotation.
// SampleTrack refuses 0 and anything above 7.
constexpr uint16_t kTrackTranslation = 1;
constexpr uint16_t kTrackRotation = 2;
constexpr uint16_t kTrackScale = 4;
constexpr uint16_t kTrackAll = 7;

Quaternion ToQuaternion(const math3d::Matrix3& rotation) {
    return Quaternion::FromRotationMatrix(rotation.ToMatrix4());
}

math3d::Matrix3 ToMatrix3(const Quaternion& rotation) {
    return math3d::Matrix3::FromMatrix4(Matrix::FromQuaternion(rotation));
}

math3d::TransInfo PoseOf(const math3d::Transform& transform) {
    math3d::TransInfo pose;
    pose.position = transform.translation;
    pose.rotation = ToQuaternion(transform.rotation);
    pose.scale = transform.scale;
    return pose;
}

// Copies the channels of `from` that `mask` lacks into `to`.
void FillMissingChannels(uint16_t mask, const math3d::TransInfo& from, math3d::TransInfo& to) {
    if ((mask & kTrackTranslation) == 0)
        to.position = from.position;
    if ((mask & kTrackRotation) == 0)
        to.rotation = from.rotation;
    if ((mask & kTrackScale) == 0)
        to.scale = from.scale;
}

// A track's motion over one advance: translation and scale, no rotation.
math3d::Transform FrameMotion(ITrack* track, float frameTimeMs) {
    math3d::Transform motion;
    if (track == nullptr)
        return motion;
    const math3d::Transform before = track->GetCurrentTransform();
    track->Advance(frameTimeMs);
    motion = track->GetCurrentTransform();
    motion.MakeRelative(before);
    motion.SetRotation(math3d::Matrix3::Identity());
    return motion;
}

// Puts neutral values in the channels a mask lacks: zero translation and unit scale leave the node
// as it was. Rotation needs no case, as FrameMotion has already reset it.
void KeepChannels(uint16_t mask, math3d::Transform& motion) {
    if ((mask & kTrackTranslation) == 0)
        motion.translation = {};
    if ((mask & kTrackScale) == 0)
        motion.scale = {1.0f, 1.0f, 1.0f};
}

}  // namespace

bool SpaceNode::SampleTrack(const ITrack* sampled, uint16_t mask, Vector3* position, math3d::Matrix3* rotation,
                            Vector3* scale) {
    if (sampled == nullptr || mask == 0 || mask > kTrackAll)
        return false;
    // Channels outside the mask are passed as null, so the caller's variables keep what they held
    // before the call.
    sampled->GetPRS((mask & kTrackTranslation) != 0 ? position : nullptr,
                    (mask & kTrackRotation) != 0 ? rotation : nullptr, (mask & kTrackScale) != 0 ? scale : nullptr);
    return true;
}

bool SpaceNode::GetTrackTransform(Vector3* position, math3d::Matrix3* rotation, Vector3* scale) const {
    return SampleTrack(track, trackMask, position, rotation, scale);
}

void SpaceNode::SaveStartPose() { *startPose = PoseOf(local); }

bool SpaceNode::AttachToTrack(ITrack* newTrack, float blendTime, bool relative, uint16_t mask, uint32_t start) {
    if (mask == 0 || newTrack == track)
        return false;
    if (startPose == nullptr)
        startPose = std::make_unique<math3d::TransInfo>();
    if (newTrack != nullptr) {
        // The caller's reference is the one allowed; a higher count is taken as another user. The
        // track this node is fading out is exempt, since the node itself holds a reference to it.
        if (newTrack != blendingOutTrack && newTrack->GetRefCount() > 1) {
            common::LogError("Do not use track instance for multiple target! ref count: %d", newTrack->GetRefCount());
            return false;
        }
        if (newTrack == blendingOutTrack)
            EndBlend();
    }
    if (scene != nullptr)
        scene->RemoveTrackedNode(this);
    float effectiveBlend = blendTime;
    if (blendLeft > math3d::kNearTolerance && !relative && newTrack == nullptr)
        effectiveBlend = 0.0f;
    if (effectiveBlend < math3d::kNearTolerance) {
        if (track != nullptr)
            track->Release();
        track = nullptr;
        trackMask = 0;
    } else {
        if (blendingOutTrack != nullptr)
            blendingOutTrack->Release();
        // The reference moves with the pointer, so neither AddRef nor Release is called for the
        // track that now fades out.
        blendingOutTrack = track;
        blendingOutMask = trackMask;
        track = nullptr;
        trackMask = 0;
        blendDuration = effectiveBlend;
        blendLeft = effectiveBlend;
    }
    relativeTrack = relative;
    // A track fading out still needs its frames, so the node stays listed while either plays.
    if (scene != nullptr && (newTrack != nullptr || blendingOutTrack != nullptr))
        scene->AddTrackedNode(this);
    track = newTrack;
    if (newTrack != nullptr) {
        if (blendingOutTrack == nullptr)
            SaveStartPose();
        newTrack->AddRef();
        newTrack->Play();
        newTrack->Update(static_cast<float>(start));
        // RebaseTrack reads the mask and the track's current transform, so both the mask and the
        // start time are set before it.
        trackMask = mask;
        if (relative)
            RebaseTrack();
        SetTransformDirty();
    } else if (blendingOutTrack == nullptr) {
        EndBlend();
    }
    return true;
}

// The pointer handed back carries no reference: the node's own was dropped at once or moved to the
// fading slot with the track.
ITrack* SpaceNode::DetachFromTrack(float blendTime) {
    ITrack* previous = track;
    AttachToTrack(nullptr, blendTime, true, kTrackAll, 0);
    return previous;
}

void SpaceNode::ReleaseTracks() {
    if (track == nullptr && blendingOutTrack == nullptr)
        return;
    DetachFromTrack(0.0f);
    EndBlend();
}

void SpaceNode::EndBlend() {
    if (blendingOutTrack != nullptr) {
        blendingOutTrack->Pause();
        blendingOutTrack->Release();
        blendingOutTrack = nullptr;
        if (track == nullptr && scene != nullptr)
            scene->RemoveTrackedNode(this);
    }
    blendLeft = 0.0f;
    blendDuration = 0.0f;
    blendingOutMask = 0;
    // A relative blend has been writing into local, so the offset computed at attach is out of
    // date and is solved again.
    if (relativeTrack)
        RebaseTrack();
}

// Solves for the track offset that brings the track's current transform onto local. Taking the old
// offset out leaves the raw motion, whose inverse times local is the new offset: raw x 10 with
// local x 3 gives -7, and 10 - 7 is 3 again.
void SpaceNode::RebaseTrack() {
    if (track == nullptr)
        return;
    math3d::Transform relative = track->GetCurrentTransform();
    relative.MakeRelative(track->GetLocalTransform());
    if (trackMask == (kTrackTranslation | kTrackRotation)) {
        relative.scale = {1.0f, 1.0f, 1.0f};
    } else if (trackMask == kTrackTranslation) {
        relative.scale = {1.0f, 1.0f, 1.0f};
        relative.SetRotation(math3d::Matrix3::Identity());
    } else if (trackMask != kTrackAll) {
        if ((trackMask & kTrackRotation) == 0)
            relative.SetRotation(math3d::Matrix3::Identity());
        if ((trackMask & kTrackTranslation) == 0)
            relative.translation = {};
    }
    relative.Invert();
    relative *= local;
    track->SetLocalTransform(relative);
}

void SpaceNode::UpdateTrack(float frameTimeMs) {
    if (track == nullptr && blendingOutTrack == nullptr)
        return;
    // In the plain case sampling precedes the advance, so a newly attached track is first shown at
    // its start time and not one frame later. BlendStep returns false on the frame the blend runs
    // out, and that frame is sampled plainly.
    if (blendLeft <= 0.0f || !BlendStep(frameTimeMs))
        SamplePlain();
    if (track != nullptr)
        track->Advance(frameTimeMs);
}

void SpaceNode::SamplePlain() {
    if (track == nullptr || !trackUpdateEnabled)
        return;
    Vector3 position;
    math3d::Matrix3 rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    if (!SampleTrack(track, trackMask, &position, &rotation, &scale))
        return;
    trackRecord.translation = position;
    trackRecord.scale = scale;
    trackRecord.SetRotation(rotation);
    SetTransformDirty();
}

bool SpaceNode::BlendStep(float frameTimeMs) {
    blendLeft -= frameTimeMs * (track != nullptr ? track->GetSpeed() : 1.0f);
    if (blendLeft <= 0.0f) {
        EndBlend();
        return false;
    }
    // t is the share of the outgoing pose and falls from 1 to 0: a 200 ms blend with 150 left
    // gives 0.75. AttachToTrack sets blendDuration together with blendLeft, to at least the near
    // tolerance, so the divisor is not zero here.
    const float t = blendLeft / blendDuration;
    if (!relativeTrack || !trackUpdateEnabled) {
        math3d::TransInfo from = *startPose;
        if (blendingOutTrack != nullptr && trackUpdateEnabled) {
            blendingOutTrack->Advance(frameTimeMs);
            math3d::Matrix3 rotation;
            SampleTrack(blendingOutTrack, blendingOutMask, &from.position, &rotation, &from.scale);
            from.rotation = ToQuaternion(rotation);
        }
        math3d::TransInfo to = PoseOf(local);
        if (track != nullptr && trackUpdateEnabled) {
            track->Advance(frameTimeMs);
            math3d::Matrix3 rotation;
            SampleTrack(track, trackMask, &to.position, &rotation, &to.scale);
            to.rotation = ToQuaternion(rotation);
        }
        // A side without a track borrows the other's mask. With fading mask 3 and new mask 1,
        // rotation is held from the fading track because the new one lacks it, and scale, in
        // neither mask, is not written to local.
        const uint16_t oldMask = blendingOutTrack != nullptr ? blendingOutMask : trackMask;
        const uint16_t newMask = track != nullptr ? trackMask : oldMask;
        FillMissingChannels(oldMask, to, from);
        FillMissingChannels(newMask, from, to);
        to.Lerp(from, t);
        const uint16_t written = oldMask | newMask;
        if ((written & kTrackTranslation) != 0)
            local.translation = to.position;
        if ((written & kTrackRotation) != 0)
            local.SetRotation(ToMatrix3(to.rotation));
        if ((written & kTrackScale) != 0)
            local.scale = to.scale;
    } else {
        math3d::Transform oldMotion = FrameMotion(blendingOutTrack, frameTimeMs);
        math3d::Transform newMotion = FrameMotion(track, frameTimeMs);
        if (blendingOutMask != kTrackAll || trackMask != kTrackAll) {
            KeepChannels(blendingOutMask, oldMotion);
            KeepChannels(trackMask, newMotion);
        }
        math3d::Transform motion;
        motion.translation = Vector3::Lerp(newMotion.translation, oldMotion.translation, t);
        motion.scale = Vector3::Lerp(newMotion.scale, oldMotion.scale, t);
        motion *= local;
        local = motion;
    }
    SetTransformDirty();
    return true;
}

}  // namespace zubo::world
