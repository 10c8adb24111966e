/*
 * Samples clip tracks into a channel's pose bone by bone, and converts between global clip numbers
 * and a set with a local index. A channel pass first settles what its bones share, such as set,
 * interpolation mode and bone offsets, then walks the skeleton, or one subtree when the clip
 * starts at a lower bone. The sampled flags let a bone keep a pose that is already in place. The
 * subtree blends work from source to destination, two shared pointers that must be set beforehand.
 */
#include <cmath>

#include "engine/world/anim/i_anim_clip_set.h"
#include "engine/world/anim/i_skeletal_anim_model.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

IAnimClipSet* SkeletalAnim::GetSet(uint16_t set) const { return set < clipSets.size() ? clipSets[set] : nullptr; }

// Numbers run on through the sets in order. With 10, 5 and 8 clips, clip 3 of set 2 is 3 + 10 + 5
// = 18. The sum is 32 bits wide, so a number that does not fit becomes kNoClip instead of wrapping
// onto another clip.
uint16_t SkeletalAnim::GlobalClipId(const AnimChannel& channel) const {
    if (!channel.HasClip() || channel.setNumber >= setClipCounts.size()) {
        return kNoClip;
    }
    uint32_t id = channel.clipId;
    for (uint16_t set = 0; set < channel.setNumber; ++set) {
        id += setClipCounts[set];
    }
    return id < kNoClip ? static_cast<uint16_t>(id) : kNoClip;
}

// Undoes GlobalClipId: with 10, 5 and 8 clips, 18 leaves 8, then 3, which is clip 3 of set 2.
// Empty sets are passed over. On failure both outputs keep their old values.
bool SkeletalAnim::SplitClipId(uint16_t clip, uint16_t& set, uint16_t& local) const {
    if (clip >= kNoClip) {
        return false;
    }
    uint32_t rest = clip;
    for (size_t k = 0; k < setClipCounts.size(); ++k) {
        if (rest < setClipCounts[k]) {
            set = static_cast<uint16_t>(k);
            local = static_cast<uint16_t>(rest);
            return true;
        }
        rest -= setClipCounts[k];
    }
    return false;
}

// A missing set or clip counts as rooted. SampleChannelPass relies on this, as it uses the set
// without a test when the answer is false.
bool SkeletalAnim::IsClipRooted(const AnimChannel& channel) {
    IAnimClipSet* set = GetSet(channel.setNumber);
    if (set == nullptr || !channel.HasClip()) {
        return true;
    }
    const uint16_t root = set->GetClipRootBone(channel.clipId);
    return root >= BoneLimit() || boneParent[root] == kNoBone;
}

bool SkeletalAnim::IsClipAvailable(const AnimChannel& channel) {
    IAnimClipSet* set = GetSet(channel.setNumber);
    return set != nullptr && channel.HasClip() && set->IsClipLoaded(channel.clipId);
}

void SkeletalAnim::RequestClip(const AnimChannel& channel, int32_t mode) {
    if (IAnimClipSet* set = GetSet(channel.setNumber); set != nullptr && channel.HasClip()) {
        set->RequestClipKeys(channel.clipId, mode);
    }
}

bool SkeletalAnim::ClipHasTrack(const AnimChannel& channel, uint8_t bone) {
    IAnimClipSet* set = GetSet(channel.setNumber);
    return set != nullptr && channel.HasClip() && set->GetTrackIndex(channel.clipId, bone) != kNoTrack;
}

// True means the bone's pose can be used, either because it was already in place or because it was
// sampled now. The range test has to come before sampled is read.
bool SkeletalAnim::SampleBone(AnimChannel& channel, uint8_t bone) {
    if (bone >= kMaxAnimBones) {
        return false;
    }
    if (sampled[bone] != 0) {
        return true;
    }
    IAnimClipSet* set = GetSet(channel.setNumber);
    if (set == nullptr || !channel.HasClip()) {
        return false;
    }
    const int32_t mode = model != nullptr && model->UsesAlternateInterpolation() ? 2 : 0;
    return SampleBoneFrom(channel, *set, mode, bone);
}

// The channel must already have a pose, since the track is written straight into it.
bool SkeletalAnim::SampleBoneFrom(AnimChannel& channel, IAnimClipSet& set, int32_t mode, uint8_t bone) {
    const uint16_t track = set.GetTrackIndex(channel.clipId, bone);
    if (track == kNoTrack) {
        return false;
    }
    const BoneOffset* offset = nullptr;
    if (channel.offsetSet != 0) {
        const auto found = boneOffsets.find(channel.offsetSet);
        // While an offset set is active, a bone without a record reports success but is not
        // sampled. It keeps the pose it had, and callers do not treat it as missing.
        if (found == boneOffsets.end() || found->second == nullptr) {
            return true;
        }
        const auto record = found->second->find(bone);
        if (record == found->second->end()) {
            return true;
        }
        offset = &record->second;
    }
    math3d::TransInfo& pose = channel.pose->bones[bone];
    // Saved before SampleTrack overwrites the pose, because a translation lock may have to put it
    // back.
    const Vector3 before = pose.position;
    if (!set.SampleTrack(channel.clipId, track, channel.keyIndex, channel.keyFraction, mode, pose)) {
        return false;
    }
    if (offset != nullptr) {
        // Only scale.x is read, as BuildRetargetOffsets stores one length ratio in all three
        // components. A coordinate of 2 with ratio 1.5 and offset 0.1 becomes 3.1.
        pose.position = pose.position * offset->transform.scale.x + offset->transform.position;
        pose.rotation = offset->transform.rotation * pose.rotation;
        pose.scale = referencePose[bone].scale;
    }
    if (channel.ignoreLocks == 0 && translationLocks[bone] != 0) {
        // A zero lockPosition means that no fixed place is given, so locked axes keep their value
        // from before sampling. Each axis has one bit: a lock value of 5 holds axes 0 and 2 and
        // lets axis 1 move.
        const Vector3 lock = lockPosition.IsZero() ? before : lockPosition;
        for (int axis = 0; axis < 3; ++axis) {
            if ((translationLocks[bone] & (1u << axis)) != 0) {
                pose.position[axis] = lock[axis];
            }
        }
    }
    return true;
}

void SkeletalAnim::BlendBoneWeighted(math3d::TransInfo& destination, const math3d::TransInfo& from, float weight,
                                     uint8_t bone, uint16_t mask, bool hasTrack) {
    float factors[3];
    BoneBlendFactors(weight, bone, mask, hasTrack, factors);
    destination.LerpPerChannel(from, factors);
}

void SkeletalAnim::ClearWeights() {
    for (uint16_t bone = 0; bone < BoneLimit(); ++bone) {
        accumulatedWeights[bone] = {0.0f, 0.0f, 0.0f};
    }
}

// Weight is added only for bones that delivered a pose, so bones without a track do not count
// towards the total.
void SkeletalAnim::SampleSubtreeWeighted(AnimChannel& channel, uint8_t bone) {
    source = &channel;
    ForEachSubtreeBone(bone, [&](uint8_t b) {
        if (SampleBone(channel, b)) {
            AccumulateBoneWeight(b);
        }
    });
}

void SkeletalAnim::SampleSubtree(AnimChannel& channel, uint8_t bone) {
    ForEachSubtreeBone(bone, [&](uint8_t b) { SampleBone(channel, b); });
}

// The destination gets a pose on demand, but a source without one ends the call. Each bone is
// sampled just before it is blended, and t = 0.25 moves the destination a quarter of the way.
void SkeletalAnim::LerpSubtree(uint8_t bone, float t) {
    if (source == nullptr || destination == nullptr || source->pose == nullptr) {
        return;
    }
    AnimPose& to = destination->EnsurePose();
    ForEachSubtreeBone(bone, [&](uint8_t b) {
        if (SampleBone(*source, b)) {
            to.bones[b].Lerp(source->pose->bones[b], t);
        }
    });
}

// Unlike LerpSubtree, this blends with separate factors for each component, worked out from the
// destination's mask and from whether the source clip has a track for the bone.
void SkeletalAnim::BlendSubtreeWeighted(uint8_t bone, float weight) {
    if (source == nullptr || destination == nullptr || source->pose == nullptr) {
        return;
    }
    AnimPose& to = destination->EnsurePose();
    ForEachSubtreeBone(bone, [&](uint8_t b) {
        if (SampleBone(*source, b)) {
            BlendBoneWeighted(to.bones[b], source->pose->bones[b], weight, b, destination->componentMask,
                              ClipHasTrack(*source, b));
        }
    });
}

void SkeletalAnim::SampleChannelWeighted(AnimChannel& channel, int32_t partMode, const float* weights) {
    SampleChannelPass(channel, partMode, weights, true);
}

void SkeletalAnim::SampleChannel(AnimChannel& channel, int32_t partMode, const float* weights) {
    SampleChannelPass(channel, partMode, weights, false);
}

// Shared body of the weighted and plain passes; accumulate is the only difference between them. It
// leaves source pointing at the channel for a blend that follows.
void SkeletalAnim::SampleChannelPass(AnimChannel& channel, int32_t partMode, const float* weights, bool accumulate) {
    source = &channel;
    const void* cacheEntry = nullptr;
    uint16_t cachedClip = kNoClip;
    uint32_t cachedFrame = 0;
    // Only the current clip's own pass reads the cache, and not while a hook reads the sampled pose.
    const bool ownPass = &channel == &current && postSampleHook == 0;
    if (ownPass && model != nullptr && model->IsAnimationCacheOn() && model->IsAnimationCacheReady() &&
        model->GetCachedClip() == GlobalClipId(channel)) {
        cachedClip = model->GetCachedClip();
        cachedFrame = model->GetCachedFrame();
        cacheEntry = model->GetCacheEntry(cachedClip);
    }
    if (&channel == &current) {
        poseFromCache = false;
    }
    IAnimClipSet* set = GetSet(channel.setNumber);
    channel.EnsurePose();
    if (!IsClipRooted(channel)) {
        const auto root = static_cast<uint8_t>(set->GetClipRootBone(channel.clipId));
        if (accumulate) {
            SampleSubtreeWeighted(channel, root);
        } else {
            SampleSubtree(channel, root);
        }
        return;
    }
    channel.offsetSet = 0;
    uint16_t k = 0;
    uint16_t local = 0;
    // The first set needs no offsets, so an offsetSet of 0 can also stand for none. It is put back
    // to 0 after the loop, which limits the offsets to this pass.
    if (SplitClipId(GlobalClipId(channel), k, local) && k != 0) {
        const auto found = boneOffsets.find(k);
        if (found != boneOffsets.end() && found->second != nullptr) {
            channel.offsetSet = k;
        }
    }
    const uint16_t limit = BoneLimit();
    // The set and the interpolation mode are the same for every bone of the pass.
    const bool hasClip = set != nullptr && channel.HasClip();
    const int32_t mode = hasClip && model != nullptr && model->UsesAlternateInterpolation() ? 2 : 0;
    for (uint16_t b = 0; b < limit; ++b) {
        const auto bone = static_cast<uint8_t>(b);
        // partMode 1 takes only bones with a nonzero body part, -1 leaves out those of part 1, and
        // other values take the whole skeleton.
        if ((partMode == 1 && bodyPart[bone] == 0) || (partMode == -1 && bodyPart[bone] == 1)) {
            continue;
        }
        if (weights != nullptr && static_cast<double>(weights[bone]) < kMinBoneWeight) {
            continue;
        }
        if ((boneFlags[bone] & kBoneSkipWhole) != 0) {
            continue;
        }
        // A cached bone is skipped, so the channel's own pose lacks it. poseFromCache records this
        // for ResampleCachedPose.
        if (cacheEntry != nullptr && model->IsBonePoseCached(cachedClip, cachedFrame, cacheEntry, bone)) {
            poseFromCache = true;
            continue;
        }
        // A bone that is already in place still adds its weight, although nothing is sampled for
        // it.
        const bool sampledBone = sampled[bone] != 0 || (hasClip && SampleBoneFrom(channel, *set, mode, bone));
        if (sampledBone && accumulate) {
            AccumulateBoneWeight(bone);
        }
    }
    channel.offsetSet = 0;
}

// Clearing the model for one pass closes the cache branch, so the cached bones are sampled into
// the channel as well. The pointer must be restored before anything else needs the model.
void SkeletalAnim::ResampleCachedPose() {
    if (!poseFromCache) {
        return;
    }
    ISkeletalAnimModel* saved = model;
    model = nullptr;
    SampleChannel(current, 0, nullptr);
    model = saved;
    poseFromCache = false;
}

}  // namespace zubo::world
