/*
 * Changes poses on top of the main animation in three ways: direct bone overrides in a copy of the
 * skin pose, one additive clip, and clips attached to a bone sub-tree in numbered slots.
 * PlayAnimationAttach prepares a clip and its bone list; UpdateAttach then advances it and mixes
 * it into the pose it is given. A newly attached clip pushes the slot's old one into
 * fadingOverlays, from where the update blends it out.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/i_skeletal_anim_model.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

namespace {

// The match is case-sensitive and the excluded text wins: left_eye passes, Eye_L and expr_kx_eye
// don't.
bool IsEyeName(const std::string& name) {
    return name.find("expr_kx") == std::string::npos && name.find("eye") != std::string::npos;
}

}  // namespace

// Blends a bone from its stored override towards the given values, so repeated calls build up: at
// t 0.25 towards 8, x goes from 0 to 2, then to 3.5. Above 1 the values replace the record
// outright.
void SkeletalAnim::SetBonePRS(uint16_t bone, float t, const Vector3* position, const Quaternion* rotation,
                              const Vector3* scale) {
    if (t < 0.0001f || bone >= BoneLimit()) {
        return;
    }
    if (!hasOverrides) {
        // The whole pose is copied on the first override, so bones that are not set keep the
        // values they had at that moment.
        const AnimPose* now = SkinPose();
        overridePose = now != nullptr ? std::make_unique<AnimPose>(*now) : std::make_unique<AnimPose>();
        hasOverrides = true;
    }
    math3d::TransInfo& record = overridePose->bones[bone];
    if (t <= 1.0f) {
        if (position != nullptr) {
            record.position = Vector3::Lerp(record.position, *position, t);
        }
        // A record holding Euler angles can't be slerped as a quaternion and keeps its rotation;
        // only t above 1 replaces it.
        if (rotation != nullptr && !record.IsEuler()) {
            record.rotation = Quaternion::Slerp(record.rotation, *rotation, t);
        }
        if (scale != nullptr) {
            record.scale = Vector3::Lerp(record.scale, *scale, t);
        }
    } else {
        if (position != nullptr) {
            record.position = *position;
        }
        if (rotation != nullptr) {
            record.rotation = *rotation;
        }
        if (scale != nullptr) {
            record.scale = *scale;
        }
    }
    posePending = 1;
    UpdateBoneMatrices(bone);
}

// Outputs are left untouched when there is no pose or the bone is out of range, and the rotation
// also when it is Euler, so callers should set them first.
void SkeletalAnim::GetBonePRS(uint16_t bone, Vector3* position, Quaternion* rotation, Vector3* scale) const {
    const AnimPose* pose = SkinPose();
    if (pose == nullptr || bone >= BoneLimit()) {
        return;
    }
    const math3d::TransInfo& record = pose->bones[bone];
    if (position != nullptr) {
        *position = record.position;
    }
    if (rotation != nullptr && !record.IsEuler()) {
        *rotation = record.rotation;
    }
    if (scale != nullptr) {
        *scale = record.scale;
    }
}

void SkeletalAnim::ClearBoneOverrides() {
    if (!hasOverrides) {
        return;
    }
    // overridePose stays allocated, but the next SetBonePRS builds a fresh copy because the flag
    // is down.
    hasOverrides = false;
    sampled.fill(0);
}

void SkeletalAnim::PlayAnimationAdd(uint16_t number, float startTime, float rate, uint32_t loopMode, int32_t addWord) {
    uint16_t set = 0;
    uint16_t anim = 0;
    GisData* data = SplitClipId(number, set, anim) ? SetData(set) : nullptr;
    if (data == nullptr) {
        return;
    }
    if (additive == nullptr) {
        additive = std::make_unique<AnimOverlay>(frameTime);
        additive->channel.EnsurePose();
    }
    AnimChannel& channel = additive->channel;
    ResetChannel(channel);
    SetChannelClip(channel, anim, set, startTime);
    // The bit of value 4 hands the choice to the clip and wins over the bit of value 2: 6 uses the
    // clip's own loop flag, 2 loops, 1 plays once.
    channel.clock.SetLoop((loopMode & 4) != 0 ? data->IsAnimLoop(anim) : (loopMode & 2) != 0);
    additive->startTime = std::max(startTime, 0.0f);
    additive->speed = rate;
    additive->started = false;
    partner = additive.get();
    combineMode = addWord;
    if (data->AreKeysLoaded(anim)) {
        StartOverlay(*additive);
    } else {
        data->EnsureAnimKeys(anim, true);
    }
    if (model != nullptr) {
        model->OnAnimationChanged();
    }
}

void SkeletalAnim::StopAnimationAdd(uint16_t number) {
    if (additive != nullptr && (number == kNoClip || number == GlobalClipId(additive->channel))) {
        additive->channel.clock.SetPlaying(false);
    }
}

float SkeletalAnim::GetAdditiveTime() const {
    return additive != nullptr && additive->channel.IsPlaying() ? static_cast<float>(additive->channel.clock.Time())
                                                                : -1.0f;
}

bool SkeletalAnim::IsNonEyeBone(uint8_t bone) const {
    return std::find(nonEyeBones.begin(), nonEyeBones.end(), bone) != nonEyeBones.end();
}

void SkeletalAnim::PlayAnimationAttach(uint16_t number, int16_t rootBone, int16_t stopBone, int32_t slot,
                                       float fadeTime, bool loop, float progress, uint32_t word) {
    uint16_t set = 0;
    uint16_t anim = 0;
    GisData* data = SplitClipId(number, set, anim) ? SetData(set) : nullptr;
    if (data == nullptr || slot < 0 || slot >= kOverlaySlots || rootBone < 0 || rootBone >= BoneLimit()) {
        return;
    }
    const auto s = static_cast<size_t>(slot);
    // The old overlay replaces one still fading in this slot. The checks above come first, so a
    // refused call leaves the slot alone.
    fadingOverlays[s] = std::move(overlays[s]);
    auto attach = std::make_unique<AnimOverlay>(frameTime);
    SetChannelClip(attach->channel, anim, set, 0.0f);
    attach->channel.clock.SetLoop(loop);
    attach->channel.EnsurePose();
    attach->fadeRemaining = attach->fadeLength = fadeTime;
    attach->progress = progress;
    attach->word = word;
    const auto root = static_cast<uint8_t>(rootBone);
    if (nonEyeBones.empty()) {
        ForEachSubtreeBone(root, [&](uint8_t b) {
            if (b >= boneNames.size() || !IsEyeName(boneNames[b])) {
                nonEyeBones.push_back(b);
            }
        });
    }
    // Depth first below the root, the stop bone's sub-tree left out.
    auto collect = [&](auto& self, uint8_t b) -> void {
        if (b >= BoneLimit() || static_cast<int16_t>(b) == stopBone || attach->bones.size() >= BoneLimit()) {
            return;
        }
        // Slot 0 takes eye bones too; other slots skip them but still walk on into their children.
        if (slot == 0 || IsNonEyeBone(b)) {
            attach->bones.push_back(b);
        }
        for (uint8_t child = boneFirstChild[b]; child < BoneLimit(); child = boneNextSibling[child]) {
            self(self, child);
        }
    };
    collect(collect, root);
    // A lone bone brings its counterpart along: hand also takes hand(mirrored) if that bone
    // exists.
    if (attach->bones.size() == 1 && root < boneNames.size()) {
        const int16_t twin = FindBone((boneNames[root] + "(mirrored)").c_str());
        if (twin >= 0) {
            attach->bones.push_back(static_cast<uint8_t>(twin));
        }
    }
    data->EnsureAnimKeys(anim, false);
    // Without keys the overlay is stored unstarted, and UpdateAttach starts it once the clip is
    // available.
    if (data->AreKeysLoaded(anim)) {
        StartOverlay(*attach);
    }
    overlays[s] = std::move(attach);
}

void SkeletalAnim::StopAnimationAttach(uint16_t, int32_t slot) {
    if (slot >= 0) {
        return;
    }
    for (int32_t s = 0; s < kOverlaySlots; ++s) {
        overlays[static_cast<size_t>(s)].reset();
        fadingOverlays[static_cast<size_t>(s)].reset();
    }
}

// Writes the slot's clip into pose for the attached bones only. While the clip is unavailable the
// pose stays as it is, and a clip that has stopped is removed.
void SkeletalAnim::UpdateAttach(AnimPose& pose, bool noAdvance, int32_t slot) {
    if (slot < 0 || slot >= kOverlaySlots) {
        return;
    }
    const auto s = static_cast<size_t>(slot);
    AnimOverlay* attach = overlays[s].get();
    if (attach == nullptr || !IsClipAvailable(attach->channel)) {
        return;
    }
    AnimChannel& channel = attach->channel;
    if (!attach->started) {
        StartOverlay(*attach);
    }
    if (!channel.IsPlaying()) {
        overlays[s].reset();
        return;
    }
    GisData* data = SetData(channel.setNumber);
    if (attach->progress >= 0.0f && attach->progress <= 1.0f) {
        // A progress from 0 to 1 pins the clip instead of running the clock: 0.25 of a range from
        // 0 to 800 samples at 200. The fade isn't counted down here.
        const double at = (channel.clock.RangeEnd() - channel.clock.RangeStart()) * attach->progress;
        channel.keyIndex =
            data->FindKey(channel.clipId, static_cast<float>(at), channel.keyHint, &channel.keyFraction, false);
    } else {
        if (!noAdvance) {
            channel.clock.Update();
        }
        channel.keyIndex = data->FindKey(channel.clipId, static_cast<float>(channel.clock.Time()), channel.keyHint,
                                         &channel.keyFraction, false);
        if (fadingOverlays[s] != nullptr) {
            attach->fadeRemaining -= static_cast<float>(FrameTime() * globalRate);
            if (attach->fadeRemaining <= 0.0f) {
                fadingOverlays[s].reset();
            }
        }
    }
    // Read after the reset above so that it can't point to a freed overlay. t is the old clip's
    // share: 50 left of 200 gives 0.25.
    AnimOverlay* fading = fadingOverlays[s].get();
    const float t = fading != nullptr && attach->fadeLength > 0.0f && attach->fadeRemaining > 0.0f
                        ? attach->fadeRemaining / attach->fadeLength
                        : 0.0f;
    // Slots 1 and 2 take their start from slot 2's clip, or from their own without one.
    const AnimOverlay* reference = overlays[2] != nullptr ? overlays[2].get() : attach;
    for (const uint8_t bone : attach->bones) {
        SampleBone(channel, bone);
        // A copy, so the blend with the old clip doesn't alter the sampled pose in the channel.
        math3d::TransInfo record = channel.pose->bones[bone];
        if (t > 0.0f && fading->channel.pose != nullptr) {
            SampleBone(fading->channel, bone);
            record.Lerp(fading->channel.pose->bones[bone], t);
        }
        math3d::TransInfo& out = pose.bones[bone];
        const bool locked = translationLocks[bone] != 0;
        if (slot == 0) {
            if (!locked) {
                out.position = record.position;
            }
            out.rotation = record.rotation;
            out.scale = record.scale;
        } else if (!locked && IsNonEyeBone(bone)) {
            // Without a reference pose the start equals the sample and the movement term is 0.
            // With base 10, sample 12 and start 11 the result is 7 + 3.6 + 1 = 11.6; scale isn't
            // touched.
            const Vector3 start = reference->channel.referencePose != nullptr
                                      ? reference->channel.referencePose->bones[bone].position
                                      : record.position;
            out.position = out.position * 0.7f + record.position * 0.3f + (record.position - start);
            out.rotation = record.rotation;
        }
    }
    RequestClip(channel, 1);
}

}  // namespace zubo::world
