#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/world/anim/anim_transit_table.h"
#include "engine/world/anim/bones_anim_data.h"
#include "engine/world/anim/i_skel_anims_data.h"
#include "engine/world/model/skel_anims_data.h"

namespace zubo::common {
class ByteCursor;
}
namespace zubo::utils {
class IXmlDoc;
class TimeLine;
}  // namespace zubo::utils

namespace zubo::world {

class AnimTriggerContainer;
struct CueEvent;
struct AnimKeyRequest;

struct AnimGroupMember {
    char name[32] = {};
    uint8_t isSegment = 0;
    uint16_t animIndex = 0xFFFF;
    int16_t priority = 0;
    float weight = 1.0f;
    uint8_t loop = 1;
    float startTime = -1.0f;
    int32_t syncTo = -1;
    float speedRate = 1.0f;
    uint8_t mainAnim = 0;
};

struct AnimGroup {
    char name[32] = {};
    int32_t addAnimType = 0;
    std::vector<AnimGroupMember> members;
};

struct AnimSequenceStep {
    char name[32] = {};
    uint8_t isSegment = 0;
    int16_t index = -1;  // animation, group or segment animation; 0xFFFF none
    uint8_t isGroup = 0;
    float speedRate = 1.0f;
    float duration = 0.0f;
    int32_t transitType = 16;
    float transitTimeLength = -1.0f;
};

struct AnimSequence {
    char name[32] = {};
    std::vector<AnimSequenceStep> steps;
};

struct AnimSegment {
    int32_t animIndex = -1;
    float speedRate = 1.0f;
    float startTime = 0.0f;
    float endTime = 0.0f;
};

// Every skeletal animation of one ".gis" file with its companion ".ags" document: animations,
// bones, key times and key blocks, groups, sequences, segments, cue events and the transition
// table. Shared by file name; keys of lazily loaded files come and go on the main thread.
class GisData final : public SkelAnimsData, public ISkelAnimsData {
public:
    static constexpr uint32_t kMagic = 0x53494752;  // "RGIS"
    static constexpr double kIdlePeriod = 10000.0;

    GisData();
    ~GisData() override;

    int32_t Load() override;
    bool Parse(const uint8_t* data, size_t size);

    // SkelAnimsData
    size_t GetMemorySize() override { return ComputeMemSize(); }
    uint32_t GetVersion() override { return version; }
    uint32_t GetAnimationCount() override { return static_cast<uint32_t>(animations.size()); }
    void Apply(void*) override {}
    bool SetTriggerKeyTime(const char* animation, const char* key, float ratio) override;
    bool NeedsFullPoses() override { return anyUnequalScale; }

    // ISkelAnimsData
    const char* GetAnimName(uint16_t anim) override;
    uint16_t GetAnimIndex(const char* name) override;
    uint32_t GetAnimCount() override { return static_cast<uint32_t>(animations.size()); }
    int32_t GetAnimWordAttr(uint16_t anim) override;
    bool IsAnimLoop(uint16_t anim) override;
    void SetAnimLoop(uint16_t anim, bool loop);
    uint16_t GetKeyCount(uint16_t anim) override;
    uint16_t FindKey(uint16_t anim, float time, uint16_t hint, float* fraction, bool nearest) override;
    uint16_t FindKeyBackward(uint16_t anim, float time, uint16_t hint, float* fraction) override;
    float GetAnimLength(uint16_t anim) override;
    int16_t GetAnimComponentMask(uint16_t anim) override;
    uint16_t GetBoneCount(uint16_t anim) override;
    const char* GetBoneName(uint16_t anim, uint16_t bone) override;
    const char* GetPivotBoneName(uint16_t anim) override;
    void SampleBone(uint16_t anim, uint16_t bone, uint16_t key, float fraction, Vector3& position, Quaternion& rotation,
                    Vector3& scale) override;
    float GetKeyTime(uint16_t anim, float time) override;
    int16_t GetPivotBoneIndex(uint16_t anim) override;

    size_t ComputeMemSize();
    uint8_t GetAnimByteAttr(uint16_t anim);
    const TransformKeyBlock* GetBoneKeys(uint16_t anim, uint16_t bone);
    uint32_t GetBoneHash(uint16_t anim, uint16_t bone);
    const BonesAnimData* GetAnim(uint16_t anim) const;

    int16_t FindGroup(const char* name) const;
    const AnimGroup* GetGroupByName(const char* name) const;
    // The group whose add type scripts may set.
    AnimGroup* GetGroupByName(const char* name) {
        return const_cast<AnimGroup*>(static_cast<const GisData*>(this)->GetGroupByName(name));
    }
    size_t GetGroupCount() const { return animGroups.size(); }
    const AnimGroup* GetGroup(size_t index) const;
    int16_t FindSequence(const char* name) const;
    size_t GetSequenceCount() const { return animSequences.size(); }
    size_t GetSequenceStepCount(size_t sequence) const;
    const AnimSequenceStep* GetSequenceStep(size_t sequence, size_t step) const;
    const AnimSegment* FindSegment(const char* name) const;
    // The segments' names, in the document's order.
    const std::vector<std::string>& GetSegmentNames() const { return segmentOrder; }
    bool GetTransit(uint16_t from, uint16_t to, uint16_t& type, uint16_t& time) const;
    void ExtendTransitTable(uint32_t newCount, uint32_t oldCount, uint16_t defaultType);
    bool AreKeysLoaded(uint16_t anim);
    uint16_t GetInitialAnim() const { return initialAnim; }
    // Tells apart the data objects filed under one path over time.
    uint32_t GetDataKey() const { return serial; }
    bool HasTransitInfo() const { return hasTransitInfo != 0; }
    uint32_t GetContentHash() const { return contentHash; }
    uint64_t GetTransitTableSize() const { return transitTable.Size(); }

    size_t HasCueEvents(uint16_t anim) const;
    const CueEvent* GetCueEvent(uint16_t anim, uint16_t index) const;
    const CueEvent* FindCueEvent(uint16_t anim, const char* name) const;
    void CollectCueEvents(uint16_t anim, float oldTime, float newTime, const utils::TimeLine& clock,
                          std::vector<uint16_t>& out) const;
    AnimTriggerContainer* GetCueEvents(uint16_t anim) const;
    size_t GetMorphTriggerCount(uint16_t anim) const;
    int32_t FindMorphTrigger(uint16_t anim, uint16_t key, bool forward) const;
    uint16_t GetMorphTriggerKey(uint16_t anim, uint16_t index) const;
    const char* GetMorphTriggerName(uint16_t anim, uint16_t index) const;
    float GetMorphTriggerTime(uint16_t anim, uint16_t index) const;

    void SetPivotBone(const char* name);
    void RenameBone(uint16_t bone, const char* name);

    // Lazy keys.
    void EnsureAnimKeys(uint16_t anim, bool async);
    void InstallAnimKeys(uint16_t anim, AnimKeys&& keys);
    void ResetUntilUsed(uint16_t anim);
    void SetCacheMode(uint16_t anim, uint32_t mode);
    // Frees keys idle for the idle period; only on the main thread.
    void ReleaseIdleKeys();
    void DumpMemStats(utils::IXmlDoc& parent);

    // Extra names of the key-index key, attached by the manager.
    std::vector<std::string> extraNames;

    // The file's own skeleton (version 6): lower-case bone names and their bind placements, position,
    // rotation (x, y, z, w) and scale; empty before.
    const std::vector<std::array<char, 32>>& GetSkeletonBoneNames() const { return skeletonBoneNames; }
    const std::vector<std::array<float, 10>>& GetSkeletonBasePoses() const { return skeletonBasePoses; }

    // A new data set, filed nowhere, with one reference for the caller: the main data's animations
    // and then those of the action file that the main one does not name, both sharing their records
    // and key data with the files they come from, which load their keys; the rest is the main
    // data's. The action's name joins the key-index key. Main thread.
    static GisData* MakeMerged(GisData& main, GisData& action);
    // Whether the animations of the file were merged into this data set.
    bool HasMerged(const char* fileName) const;

private:
    bool ParseLayoutA(common::ByteCursor& cursor, uint32_t branch);
    bool ParseLayoutB(common::ByteCursor& cursor, uint32_t branch);
    bool ParseLayoutC(common::ByteCursor& cursor);
    bool ReadAnimC(common::ByteCursor& cursor, uint16_t index, uint16_t animCount, size_t indexStart,
                   uint32_t indexSize);
    bool ReadFormC(BonesAnimData& anim, common::ByteCursor& cursor, bool keysNow);
    bool FinishAnim(BonesAnimData& anim, bool keysRead);
    void Clear();
    std::string AnimFolder() const;
    AnimKeyRequest MakeRequest(uint16_t anim) const;
    void ReleaseIdleKeysLocked();

    // Name look-ups go through the index once the animations are all read; a file of many
    // animations would otherwise scan them for every name its companion document gives.
    void IndexAnimNames();
    // The companion document.
    void ReadCompanion();
    void ReadSegments(utils::IXmlDoc& section);
    void ReadGroups(utils::IXmlDoc& section);
    void ReadSequences(utils::IXmlDoc& section);
    void ReadEventTracks(utils::IXmlDoc& section);
    void ReadTransits(utils::IXmlDoc& section);

    uint32_t version = 0;
    uint8_t hasTransitInfo = 0;
    uint32_t contentHash = 0;
    uint32_t skeletonBoneCount = 0;
    std::vector<std::array<float, 16>> boneMatrices;
    std::vector<std::array<float, 16>> inverseBoneMatrices;
    uint32_t pivotMaskUnion = 0;
    uint16_t initialAnim = 0xFFFF;
    // Where a merged animation comes from: the file's data (a reference held) and the animation's
    // index there; null for the data's own animations.
    struct AnimOrigin {
        GisData* data = nullptr;
        uint16_t index = 0;
    };

    // The origin of an animation, null for one of its own.
    const AnimOrigin* OriginOf(uint16_t anim) const;

    std::vector<std::shared_ptr<BonesAnimData>> animations;
    // Empty for a data set that merged nothing; else one per animation.
    std::vector<AnimOrigin> origins;
    std::vector<AnimGroup> animGroups;
    std::vector<AnimSequence> animSequences;
    std::map<std::string, AnimSegment> animSegments;
    std::vector<std::string> segmentOrder;
    int32_t groupsVersion = 1;
    int32_t sequencesVersion = 1;
    int32_t eventTracksVersion = 1;
    std::vector<AnimTriggerContainer*> cueEvents;
    bool hasPivotTrack = false;
    bool anyUnequalScale = false;
    double lastTrimTime = -1.0;
    uint32_t serial = 0;
    uint16_t separateFiles = 0;
    std::array<uint32_t, kMaxAnimBones> skeletonBoneHashes{};
    std::vector<std::array<float, 10>> skeletonBasePoses;
    std::vector<std::array<char, 32>> skeletonBoneNames;
    AnimTransitTable transitTable;
    std::unordered_map<uint32_t, uint16_t> firstAnimOfHash;
    size_t indexedAnimCount = 0;
    mutable std::mutex lock;
};

}  // namespace zubo::world
