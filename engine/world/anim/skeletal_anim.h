#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math3d/prs.h"
#include "engine/math3d/vector3.h"
#include "engine/world/anim/anim_channel.h"
#include "engine/world/anim/fired_event_ring.h"

namespace zubo::world {

class GisClipSet;
class GisData;
class IAnimClipSet;
class ISkeletalAnimModel;
class ISkeletalAnimSteps;
class SkelAnimsKeysIndexData;
struct AnimGroup;
struct AnimGroupMember;
struct AnimSegment;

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
    // The transition type that runs the key check of a synchronised cross-fade.
    static constexpr int32_t kTransitSync = 4;
    // A bone flag: never sampled by a whole-skeleton pass.
    static constexpr uint8_t kBoneSkipWhole = 8;
    static constexpr int32_t kOverlaySlots = 3;

    // Clocks advance by the frame time control (null: the process-wide one).
    explicit SkeletalAnim(const FrameTimeControl* frameTime = nullptr);
    virtual ~SkeletalAnim();
    SkeletalAnim(const SkeletalAnim&) = delete;
    SkeletalAnim& operator=(const SkeletalAnim&) = delete;

    static constexpr float kMaxSpeedRate = 20.0f;
    // Start times below this keep a clip where it is.
    static constexpr float kNoStart = -0.0001f;

    // Animation files and their numbering: the clips of all sets in set order.
    // 1 added, 0 not animation data, -2 a file above version 3.3 on a skeleton below 0x20010. A set
    // of the same content goes to its slot; setIndex gives and returns the slot.
    int32_t AddSkelAnimsData(GisData* data, uint32_t skeletonVersion, int32_t& setIndex);
    // Releases the set of that resource name; setIndex returns its slot, -1 when none.
    void RemoveSkelAnimsData(const char* name, int32_t& setIndex);
    // The shared bone mappings of one set, or of every set.
    void BuildKeyIndex(int32_t setIndex, bool all);
    // -1: every set.
    uint16_t GetAnimCount(int32_t setIndex) const;
    uint16_t MakeAnimNumber(uint16_t animIndex, uint16_t setIndex) const;
    uint16_t FindAnimNumber(const char* name) const;
    // 0xFFFF: the main clip.
    const char* GetAnimName(uint16_t number);
    bool IsAnimLoop(uint16_t number);
    void SetAnimLoop(bool loop, uint16_t number);
    float GetAnimLength(uint16_t number);
    float GetPlayableLength(uint16_t number);

    // Starting clips.
    void PlayAnimation(uint16_t number, float fadeTime, int32_t type, float startTime, uint32_t loopMode,
                       float speedRate, int32_t addWord, const AnimPose* addPose, bool asyncKeys);
    void SetupTransit(AnimChannel& channel, AnimChannel* from, float fade, int32_t type, float startTime);
    // Moves a to the place of b's morph triggers; the ratio of their trigger distances.
    float SyncByTriggers(AnimChannel& a, AnimChannel& b);
    bool PlayAnimGroup(uint16_t groupIndex, float fadeTime, int32_t type, float speedRate);
    bool PlayAnimSegment(const AnimSegment& segment, float fadeTime, int32_t type, float startTime, float speedRate);
    bool PlayAnimSegment(const char* name);
    void PlayMembers(const AnimGroupMember* members, size_t memberCount, float fadeTime, int32_t type, float speedRate);

    // Clocks and queries.
    void SetSpeedRate(float rate, uint16_t number);
    float GetAnimTime(uint16_t number);
    float GetMainClipTime() const;
    void SetAnimTime(float time);
    bool IsPlaying(uint16_t number);
    bool IsAnimAtEnd(uint16_t number);
    bool IsMainFullSkeleton() { return IsClipRooted(current); }
    // Releases every set, layer and pose; the next clip plays without fading.
    void Clear();

    // The player's per-frame update: the pose evaluation with or without sampling, then the bone
    // locks are cleared.
    void RefreshPose(bool full) { Update(full); }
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
    // The animation files behind the clip sets, one reference each; a slot may be empty.
    std::vector<GisData*> animSets;
    std::vector<SkelAnimsKeysIndexData*> keysIndex;
    std::vector<std::unique_ptr<GisClipSet>> setViews;
    // Per animation number.
    std::vector<float> animRate;
    bool firstPlay = true;
    // The model's skeleton as the key index matches it.
    std::string keysIndexPrefix;
    std::vector<uint32_t> boneNameHashes;
    std::vector<std::string> boneNames;
    // The difference poses of additive groups, by group name.
    std::map<std::string, std::unique_ptr<AnimPose>> differencePoses;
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

    // Multiplies every channel's rate and the cross-fade's count-down.
    float globalRate = 1.0f;
    float fadeLength = 0.0f;
    // -1 when no cross-fade runs.
    float fadeRemaining = 0.0f;
    // The running transition's type; 4 synchronises the clips by their morph triggers.
    int32_t transitType = 0;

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
    struct GroupChannel;

    GisData* SetData(uint16_t set) const { return set < animSets.size() ? animSets[set] : nullptr; }
    // Null for a clip without a number.
    float* RateOf(uint16_t animIndex, uint16_t set);
    // The clip at the start time (below -0.0001: where it is), its length, loop and rate.
    void SetChannelClip(AnimChannel& channel, uint16_t animIndex, uint16_t set, float startTime);
    void ApplyOnKeyRule(AnimChannel& channel);
    void SyncByMorphTriggers(AnimChannel& channel, AnimChannel& from);
    void RebuildSets();
    std::vector<GroupChannel> BuildGroupChannels(const AnimGroupMember* members, size_t memberCount);
    void PlayChannels(std::vector<GroupChannel>& channels, float fade, int32_t type, float rateScale);
    void RequestKeysOf(const AnimChannel& channel);
    bool PlayAdditiveGroup(const AnimGroup& group, float fadeTime, int32_t type, float speedRate);
    void EmptyHistory() { firedEvents.Clear(); }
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
