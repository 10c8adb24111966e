#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/trans_info.h"
#include "engine/math3d/vector3.h"
#include "engine/world/anim/anim_channel.h"
#include "engine/world/anim/fired_event_ring.h"
#include "engine/world/anim/i_skeletal_anim_steps.h"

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
    // A fired event's parameter hash (its name's when it has none) and its name.
    uint32_t groupHash = 0;
    std::string eventName;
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
    // A set whose file carries a skeleton of other bind placements than the model's plays through a
    // retargeting map: its "bip" bones, paired by name, become the set's bone offsets. Sets made for the
    // model's own skeleton, and files without a skeleton table, play as they are.
    void BuildRetargetOffsets(size_t setIndex);
    bool IsRetargeted(size_t setIndex) const { return retargetedSets.count(setIndex) != 0; }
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

    // Starting clips; false when the number names no clip of a set.
    bool PlayAnimation(uint16_t number, float fadeTime, int32_t type, float startTime, uint32_t loopMode,
                       float speedRate, int32_t addWord, const AnimPose* addPose, bool asyncKeys);
    void SetupTransit(AnimChannel& channel, AnimChannel* from, float fade, int32_t type, float startTime);
    // A current pose whose bones the model's cache supplied holds the last sampled values: it is sampled
    // again before it becomes the fade's source.
    void ResampleCachedPose();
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
    // The main clip at a key, every bone it does not animate at its base pose; the matrices follow.
    void ResetToBasePose(uint16_t keyIndex);
    // The events fired during the last update, oldest first; null past the last.
    const FiredEvent* GetHistory(uint16_t i) const;
    uint16_t GetHistoryCount() const { return firedEvents.Size(); }

    // The skeleton: parents (255 none), names and their hashes, base pose; false, nothing changed,
    // for more than 255 bones.
    bool SetSkeleton(const uint8_t* parents, const std::vector<std::string>& names, const std::vector<uint32_t>& hashes,
                     const std::vector<math3d::TransInfo>& basePose, uint16_t count, const std::string& prefix);
    // -1 when no bone's lower-cased name has the name's hash.
    int16_t FindBone(const char* name) const;
    // The bone's parent, its parent and so on up to a root.
    void AncestorChain(uint16_t bone, std::vector<uint16_t>& out) const;
    // Marks every bone at or below a bone of exactly this name.
    void MarkBonesUnder(const char* name);
    void SetBoneDisconnected(uint16_t bone, bool disconnected);
    bool IsBoneDisconnected(uint16_t bone) const;
    // A bone the physics drives keeps the model matrix written to it; its children still follow it.
    void SetBonePhysics(uint16_t bone, bool on);
    bool IsBonePhysics(uint16_t bone) const;
    bool HasPhysicsBones() const;
    void SetBoneModelMatrix(uint16_t bone, const Matrix& matrix);
    void RenameSkeletonBone(uint16_t bone, const char* name);

    // Direct overrides: t in (0, 1] moves the bone's record that far, above 1 sets it; null parts
    // stay.
    void SetBonePRS(uint16_t bone, float t, const Vector3* position, const Quaternion* rotation, const Vector3* scale);
    void GetBonePRS(uint16_t bone, Vector3* position, Quaternion* rotation, Vector3* scale) const;
    void ClearBoneOverrides();

    // The additive clip.
    void PlayAnimationAdd(uint16_t number, float startTime, float rate, uint32_t loopMode, int32_t addWord);
    void StopAnimationAdd(uint16_t number);
    float GetAdditiveTime() const;
    // Attach slots 0 to 2 drive a sub-tree; slots 1 and 2 leave the eye bones alone.
    void PlayAnimationAttach(uint16_t number, int16_t rootBone, int16_t stopBone, int32_t slot, float fadeTime,
                             bool loop, float progress, uint32_t word);
    // A negative slot releases every slot.
    void StopAnimationAttach(uint16_t number, int32_t slot);
    void UpdateAttach(AnimPose& pose, bool noAdvance, int32_t slot);

    // Bone matrices of the pose to skin, in the model's space.
    void UpdateBoneMatrices(uint16_t fromBone);
    void RefreshMatrices();
    struct BoundingBox {
        Vector3 centre;
        Vector3 halfExtents;
    };
    const BoundingBox& GetBoundingBox();
    // The axis as stored and 2 acos(w), the arc cosine by the Abramowitz and Stegun polynomial.
    static void QuatToAxisAngle(const Quaternion& q, Vector3& axis, float& angle);
    static double ArcCos(double x);

    // The simple twist: turns the twist bones so that the chain above them faces the direction, or
    // by the angles; run after sampling while enabled.
    virtual void SimpleTwist();
    void EnableSimpleTwist(bool on);
    void SetTwistAngles(const Vector3& angles);
    void SetTwistDirection(const Vector3& direction);
    void SetTwistBone(const char* rootName, const char* endName);
    struct Twist {
        int16_t rootBone = -1;
        std::vector<uint16_t> chain;
        std::vector<uint16_t> bones;
        Quaternion angles;
        Quaternion smoothed;
        // Seconds; 0 takes the target at once.
        float halfLife = 0.0f;
        Vector3 direction;
        Vector3 mode;
    };
    Twist twist;

    // Face-morph bone offsets and the matrices they compose down the tree.
    struct FaceMorph {
        std::vector<math3d::TransInfo> offsets;
        std::vector<uint8_t> changed;
        std::vector<Matrix> matrices;
    };
    void EnableFaceMorph();
    void DisableFaceMorph() { faceMorph.reset(); }
    // Null parts are the identity's; the bone counts as changed when any part is given.
    void SetFaceMorphBonePRS(uint16_t bone, const Vector3* position, const Quaternion* rotation, const Vector3* scale);
    void RefreshFaceMorphMatrices(uint16_t fromBone);
    std::unique_ptr<FaceMorph> faceMorph;

    // The player's per-frame update: the pose evaluation with or without sampling, then the bone
    // locks are cleared.
    void RefreshPose(bool full) { SkeletalAnim::Update(full); }
    // The update entry: with a pose or without, then every sampled byte is cleared. The animator
    // of an animation tree runs its tree here instead. Direct bone overrides last until the next
    // update, which skins the pose it evaluates: a bone control that runs every frame (the look-at)
    // starts from the animated pose, not from its own last write.
    virtual void Update(bool wantPose);
    // Drops the override pose for the next update; answers whether there was one.
    bool DropOverridePose();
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
    // SampleBone past its checks of the bone, the mark and the set; the channel has its pose.
    bool SampleBoneFrom(AnimChannel& channel, IAnimClipSet& set, int32_t mode, uint8_t bone);
    void AccumulateBoneWeight(uint8_t bone) {
        if (source == nullptr || bone >= kMaxAnimBones) {
            return;
        }
        for (int component = 0; component < 3; ++component) {
            if ((source->componentMask & (1u << component)) != 0) {
                accumulatedWeights[bone][component] += source->weight;
            }
        }
    }
    void BlendBoneWeighted(math3d::TransInfo& destination, const math3d::TransInfo& source, float weight, uint8_t bone,
                           uint16_t mask, bool hasTrack);
    // The position, rotation and scale factors BlendBoneWeighted blends a bone by.
    void BoneBlendFactors(float weight, uint8_t bone, uint16_t mask, bool hasTrack, float factors[3]) const {
        factors[0] = 0.0f;
        factors[1] = 0.0f;
        factors[2] = 0.0f;
        if (hasTrack && bone < kMaxAnimBones) {
            for (int component = 0; component < 3; ++component) {
                // A component nothing has weighted yet stays as it is.
                const float total = accumulatedWeights[bone][component];
                if ((mask & (1u << component)) != 0 && total != 0.0f) {
                    factors[component] = weight / total;
                }
            }
        }
    }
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
    // Milliseconds of the frame, by the frame time control.
    double FrameTime() const;
    const FrameTimeControl* GetFrameTimeControl() const { return frameTime; }
    // Asks for the clip's keys in the background; a clip cached until its next use goes back to the
    // normal cache mode.
    void RequestKeysOf(const AnimChannel& channel);
    // Pushes the clip's events passed between the two times as fired events and event records.
    void QueueEvents(const AnimChannel& channel, float from, float to);
    // Depth first, pre-order, from the bone down; at most the bone count of visits.
    template <typename Visit>
    void ForEachSubtreeBone(uint8_t bone, Visit&& visit);
    uint16_t BoneLimit() const { return boneCount < kMaxAnimBones ? boneCount : kMaxAnimBones; }

    // The skeleton table: 255 = none.
    uint16_t boneCount = 0;
    std::array<uint8_t, kMaxAnimBones> boneParent{};
    std::array<uint8_t, kMaxAnimBones> boneNextSibling{};
    std::array<uint8_t, kMaxAnimBones> boneFirstChild{};
    std::array<uint8_t, kMaxAnimBones> boneFlags{};
    std::array<uint8_t, kMaxAnimBones> bodyPart{};
    std::array<math3d::TransInfo, kMaxAnimBones> referencePose{};

    ISkeletalAnimModel* model = nullptr;
    // The player's own steps; tests may put a recorder in their place.
    ISkeletalAnimSteps* steps = &playerSteps;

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
    // The offset sets that retargeting made, which follow their sets.
    std::set<size_t> retargetedSets;

    std::array<uint8_t, kMaxAnimBones> sampled{};
    std::array<uint8_t, kMaxAnimBones> physicsBones{};
    // Bit 0 x, bit 1 y, bit 2 z.
    std::array<uint32_t, kMaxAnimBones> translationLocks{};
    Vector3 lockPosition;
    // Position, rotation and scale weight per bone.
    std::array<std::array<float, 3>, kMaxAnimBones> accumulatedWeights{};
    // A layer's factors for every bone, blended in one pass.
    float blendFactors[kMaxAnimBones][3] = {};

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
    // The attach slots and the clips they fade out of.
    std::array<std::unique_ptr<AnimOverlay>, kOverlaySlots> overlays{};
    std::array<std::unique_ptr<AnimOverlay>, kOverlaySlots> fadingOverlays{};
    std::unique_ptr<AnimOverlay> additive;

    AnimChannel* source = nullptr;
    AnimChannel* destination = nullptr;
    const AnimPose* outputPose = nullptr;
    uint8_t poseStale = 0;
    // The last pass over the current channel left bones to the model's pose cache.
    bool poseFromCache = false;
    uint8_t posePending = 0;
    uint8_t postSampleHook = 0;

    FiredEventRing firedEvents;
    std::vector<AnimEventRecord> eventRecords;

    std::vector<uint16_t> rootBones;
    std::vector<Matrix> boneMatrices;
    std::vector<Matrix> parentMatrices;
    // Per bone, placed between the inverse bind and the pose by skinning; empty for none.
    std::vector<Matrix> adjustmentMatrices;
    bool followPose = false;
    // 0 none, 1 the root keeps its base translation, 2 and above its displacement is gathered.
    int16_t rootMotionMode = 0;
    Vector3 rootLast;
    Vector3 rootDelta;
    bool hasOverrides = false;
    std::unique_ptr<AnimPose> overridePose;
    std::vector<uint8_t> nonEyeBones;

private:
    struct GroupChannel;
    // The player's own steps at the fixed points of the pose evaluation.
    class PlayerSteps final : public ISkeletalAnimSteps {
    public:
        explicit PlayerSteps(SkeletalAnim& owner) : owner(owner) {}
        void StepOverlay(AnimChannel& channel, bool isPrevious, int32_t slot) override {
            owner.UpdateAttach(channel.EnsurePose(), isPrevious, slot);
        }
        void PostPose() override { owner.RefreshMatrices(); }
        void CheckEventKey(AnimChannel& from, AnimChannel& to) override { owner.SyncByTriggers(from, to); }
        void PostSample() override { owner.SimpleTwist(); }

    private:
        SkeletalAnim& owner;
    };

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
    bool PlayAdditiveGroup(const AnimGroup& group, float fadeTime, int32_t type, float speedRate);
    void EmptyHistory() { firedEvents.Clear(); }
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
    void StepKeyHint();
    void CrossFade();
    void CountDownFade();
    void ShowPose();

    // The pose the matrices are built from: the overrides while there are any.
    const AnimPose* SkinPose() const;
    bool IsNonEyeBone(uint8_t bone) const;

    PlayerSteps playerSteps{*this};
    const FrameTimeControl* frameTime;
    std::vector<uint16_t> eventIndices;
    BoundingBox boundingBox;
    bool boundingBoxStale = true;
};

template <typename Visit>
inline void SkeletalAnim::ForEachSubtreeBone(uint8_t bone, Visit&& visit) {
    // Depth first, pre-order; a table with a loop still visits no more bones than it has.
    const uint16_t limit = BoneLimit();
    uint16_t visits = 0;
    auto walk = [&](auto& self, uint8_t b, int depth) -> void {
        if (b >= limit || visits >= limit || depth > kMaxAnimBones) {
            return;
        }
        ++visits;
        visit(b);
        for (uint8_t child = boneFirstChild[b]; child < limit && visits < limit; child = boneNextSibling[child]) {
            self(self, child, depth + 1);
        }
    };
    walk(walk, bone, 0);
}

}  // namespace zubo::world
