#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/math3d/prs.h"
#include "engine/math3d/vector3.h"
#include "engine/world/anim/anim_channel.h"
#include "engine/world/anim/fired_event_ring.h"

namespace zubo::world {

class IAnimClipSet;
class ISkeletalAnimModel;
class ISkeletalAnimSteps;

// An animation event of the frame as the model's triggers hear it: kind 1 a fired event.
struct AnimEventRecord {
    uint16_t clipId = 0;
    uint16_t setNumber = 0;
    uint32_t clipNameHash = 0;
    uint32_t eventNameHash = 0;
    uint32_t kind = 1;
};

// The skeletal animator of one skinned model: its skeleton table, clip sets and channels, and the
// per-frame pose work that samples and blends the channels into the output pose. The animator owns
// every pose and per-bone array; one thread updates it at a time and it takes no lock.
class SkeletalAnim {
public:
    static constexpr float kLayerFadePerMs = 0.003f;
    static constexpr double kMinBoneWeight = 0.00001;
    // The animator's combine mode that splits the body between the current and partner clips.
    static constexpr int32_t kSplitBody = 3;
    // The event-check mode that runs the key check of a synchronised cross-fade.
    static constexpr int32_t kEventCheckKeys = 4;
    // A bone flag: never sampled by a whole-skeleton pass.
    static constexpr uint8_t kBoneSkipWhole = 8;
    static constexpr int32_t kOverlaySlots = 3;

    // Clocks advance by the frame time control (null: the process-wide one).
    explicit SkeletalAnim(const FrameTimeControl* frameTime = nullptr);
    virtual ~SkeletalAnim();
    SkeletalAnim(const SkeletalAnim&) = delete;
    SkeletalAnim& operator=(const SkeletalAnim&) = delete;

    // The update entry: with a pose or without, then every sampled byte is cleared.
    void Update(bool wantPose);
    void UpdatePose();
    void AdvanceWithoutPose();

    void EvaluateChannel(AnimChannel& channel, std::vector<AnimChannel>& layers, AnimOverlay* partner,
                         int32_t combineMode, const AnimPose* combinePose);
    void AdvanceChannel(AnimChannel& channel, std::vector<AnimChannel>& layers, AnimOverlay* partner);

    // Part mode 0 all bones, 1 those whose body part is not 0, -1 those whose body part is not 1;
    // weights, when given, one per bone.
    void SampleChannelWeighted(AnimChannel& channel, int32_t partMode, const float* weights);
    void SampleChannel(AnimChannel& channel, int32_t partMode, const float* weights);
    void SampleSubtreeWeighted(AnimChannel& channel, uint8_t bone);
    void SampleSubtree(AnimChannel& channel, uint8_t bone);
    // Blend the source channel's pose into the destination's over a bone's sub-tree.
    void LerpSubtree(uint8_t bone, float t);
    void BlendSubtreeWeighted(uint8_t bone, float weight);

    bool SampleBone(AnimChannel& channel, uint8_t bone);
    void AccumulateBoneWeight(uint8_t bone);
    void BlendBoneWeighted(math3d::PRS& destination, const math3d::PRS& source, float weight, uint8_t bone,
                           uint16_t mask, bool hasTrack);
    bool IsClipRooted(const AnimChannel& channel);
    bool IsClipAvailable(const AnimChannel& channel);
    void RequestClip(const AnimChannel& channel, int32_t mode);
    bool ClipHasTrack(const AnimChannel& channel, uint8_t bone);
    // A number among the clips of all sets, in set order; 0xFFFF for none.
    uint16_t GlobalClipId(const AnimChannel& channel) const;
    bool SplitClipId(uint16_t clip, uint16_t& set, uint16_t& local) const;
    void StartOverlay(AnimOverlay& overlay);
    // The later layers move up; the erased layer and its poses are released.
    static void EraseLayer(std::vector<AnimChannel>& layers, size_t position);

    IAnimClipSet* GetSet(uint16_t set) const;
    uint16_t BoneLimit() const { return boneCount < kMaxAnimBones ? boneCount : kMaxAnimBones; }

    // The skeleton table: 255 = none.
    uint16_t boneCount = 0;
    std::array<uint8_t, kMaxAnimBones> boneParent{};
    std::array<uint8_t, kMaxAnimBones> boneNextSibling{};
    std::array<uint8_t, kMaxAnimBones> boneFirstChild{};
    std::array<uint8_t, kMaxAnimBones> boneFlags{};
    std::array<uint8_t, kMaxAnimBones> bodyPart{};
    std::array<math3d::PRS, kMaxAnimBones> referencePose{};

    ISkeletalAnimModel* model = nullptr;
    ISkeletalAnimSteps* steps = nullptr;

    std::vector<IAnimClipSet*> clipSets;
    std::vector<uint16_t> setClipCounts;
    std::map<uint16_t, std::unique_ptr<std::map<uint8_t, BoneOffset>>> boneOffsets;

    std::array<uint8_t, kMaxAnimBones> sampled{};
    // Bit 0 x, bit 1 y, bit 2 z.
    std::array<uint32_t, kMaxAnimBones> translationLocks{};
    Vector3 lockPosition;
    // Position, rotation and scale weight per bone.
    std::array<std::array<float, 3>, kMaxAnimBones> accumulatedWeights{};

    AnimChannel current;
    AnimChannel previous;
    std::vector<AnimChannel> currentLayers;
    std::vector<AnimChannel> previousLayers;
    AnimOverlay* partner = nullptr;
    int32_t combineMode = 0;
    const AnimPose* combinePose = nullptr;
    int32_t previousCombineMode = 0;
    const AnimPose* previousCombinePose = nullptr;

    float fadeSpeed = 1.0f;
    float fadeDuration = 0.0f;
    // -1 when no cross-fade runs.
    float fadeRemaining = 0.0f;
    int32_t eventCheckMode = 0;

    int32_t overlaySlotCount = kOverlaySlots;
    std::array<AnimOverlay*, kOverlaySlots> overlays{};
    std::array<AnimOverlay*, kOverlaySlots> fadingOverlays{};

    AnimChannel* source = nullptr;
    AnimChannel* destination = nullptr;
    const AnimPose* outputPose = nullptr;
    uint8_t poseStale = 0;
    uint8_t posePending = 0;
    uint8_t postSampleHook = 0;

    FiredEventRing firedEvents;
    std::vector<AnimEventRecord> eventRecords;

private:
    template <typename Visit>
    void ForEachSubtreeBone(uint8_t bone, Visit&& visit);
    void SampleChannelPass(AnimChannel& channel, int32_t partMode, const float* weights, bool accumulate);
    void ClearWeights();
    bool CanEvaluate(const AnimChannel& channel, const std::vector<AnimChannel>& layers);
    void FindChannelKey(AnimChannel& channel);
    bool IsLayered(const std::vector<AnimChannel>& layers, const AnimOverlay* overlay) const;
    // Fades, erases and advances the layers; the sampling pass also samples and blends them.
    void RunLayers(AnimChannel& channel, std::vector<AnimChannel>& layers, bool sample);
    void RunPartner(AnimChannel& channel, AnimOverlay* overlay, int32_t mode, bool sample);
    void RunUpdate(bool withPose);
    void AdvanceSplitPartner(const AnimChannel& channel, AnimChannel& other);
    void RequestAllClips();
    void StepOverlays(AnimChannel& channel, bool isPrevious);
    void QueueEvents(const AnimChannel& channel, float from, float to);
    void StepKeyHint();
    void CrossFade();
    void CountDownFade();
    void ShowPose();
    double FrameTime() const;

    const FrameTimeControl* frameTime;
    std::vector<uint16_t> eventIndices;
    bool angleWarned = false;
};

}  // namespace zubo::world
