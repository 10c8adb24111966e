#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/key_times.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/transform_key_block.h"

namespace zubo::common {
class ByteCursor;
}

namespace zubo::world {

class AnimTriggerContainer;

// Animation-file versions: major in bits 16-23, minor in bits 0-15.
constexpr uint32_t GisVersion(uint32_t major, uint32_t minor) { return (major << 16) | minor; }

inline constexpr uint16_t kMaxAnimBones = 255;

enum AnimCacheMode : uint32_t { CACHE_ANIM_NONE = 0, CACHE_ANIM_ALWAYS = 1, CACHE_ANIM_UNTIL_USED = 2 };

// The per-bone keys of one animation as its readers produce them: each bone's own key times,
// its key block and (once merged) the main key times every bone is sampled on.
struct AnimKeys {
    std::vector<std::vector<float>> perBoneKeyTimes;
    std::vector<TransformKeyBlock> keyBlocks;
    std::unique_ptr<math3d::KeyTimes> mainKeyTimes;
};

// One animation of a skeletal animation file: name, bones, key times, one key block per bone,
// an optional pivot track and the state of lazy key loading. Used on the main thread; the key
// readers and the resampling are free functions of their buffers so a loader thread may run them.
class BonesAnimData {
public:
    BonesAnimData() = default;
    BonesAnimData(const BonesAnimData&) = delete;
    BonesAnimData& operator=(const BonesAnimData&) = delete;

    // Form A/B (versions 3 and 4). fileBoneCount gives the bones of versions below 4.0;
    // cueEvents receives the packed cue events when the record carries them.
    bool ReadRecordV4(common::ByteCursor& cursor, uint32_t version, uint32_t branch, uint16_t fileBoneCount,
                      AnimTriggerContainer*& cueEvents);
    // The form-C header.
    bool ReadHeaderV5(common::ByteCursor& cursor, uint32_t version);
    // The index record of a separately stored animation (version 6.1).
    bool ReadIndexRecord(common::ByteCursor& cursor);

    // The key data of form C for this record's bones.
    static bool ReadKeys(common::ByteCursor& cursor, uint32_t version, uint16_t boneCount, uint8_t keyTimeMode,
                         uint8_t compression, AnimKeys& out);
    // The key times alone; the key blocks are stepped over.
    static bool SkipKeys(common::ByteCursor& cursor, uint32_t version, uint16_t boneCount, uint8_t keyTimeMode,
                         uint8_t compression, AnimKeys& out);
    static bool SkipPivotTrack(common::ByteCursor& cursor);

    static void MergeKeyTimes(uint8_t keyTimeMode, AnimKeys& keys);
    // Moves every bone onto the merged key times; false, keys unchanged, when that would cost far
    // more than the keys read.
    static bool ResampleBones(uint8_t keyTimeMode, bool loop, uint32_t interpMode, AnimKeys& keys);
    // Gives every bone a copy of the shared times; false, keys unchanged, when the copies would cost
    // far more than the bytesRead they came from.
    static bool CopySharedTimes(uint16_t boneCount, const math3d::KeyTimes& times, uint64_t bytesRead, AnimKeys& keys);
    // The largest i with times[i] <= t, 0 before the first and the last past the last.
    static uint16_t FindKeyIndex(const float* times, uint16_t count, float t);

    // Logs each bone whose scale differs between axes by more than 0.01.
    bool CheckUnequalScale() const;
    void BuildPivotTrack(uint32_t pivotMaskUnion, uint32_t version);
    bool HasPivotMotion() const;
    void ReleaseKeys();
    bool HasKeys() const { return !keys.keyBlocks.empty(); }
    void SampleBone(uint16_t bone, uint16_t key, float fraction, Vector3& position, Quaternion& rotation,
                    Vector3& scale) const;
    uint32_t GetMemSize() const;
    void RenameBone(uint16_t bone, const char* newName);

    uint8_t requested = 0;
    char name[32] = {};
    uint32_t nameHash = 0;
    char pivotBoneName[32] = {};
    const char* modelPivotName = nullptr;
    AnimKeys keys;
    uint32_t interpMode = TransformKeyBlock::kCurve;
    uint8_t keyTimeMode = 1;
    std::array<uint16_t, kMaxAnimBones> perBoneKeyCount{};
    uint16_t boneCount = 0;
    std::vector<std::array<char, 32>> boneNames;
    std::array<uint32_t, kMaxAnimBones> boneNameHashes{};
    uint32_t keyOffset = 0;
    std::unique_ptr<TrackData> pivotTrack;
    uint8_t loop = 1;
    uint8_t attrByte = 0;
    uint16_t componentMask = 7;
    uint32_t pivotMask = 0;
    uint8_t unequalScale = 0;
    uint8_t compression = 6;
    int32_t attrWord = -1;
    uint16_t animCount = 0;
    float transitTime = -1.0f;
    uint16_t pivotBoneIndex = 255;
    uint16_t hasPivotTrack = 0;
    double lastUse = 0.0;
    uint32_t cacheMode = CACHE_ANIM_NONE;
    float duration = 0.0f;
    uint32_t recordSize = 0;

private:
    bool ReadBoneNames(common::ByteCursor& cursor, uint16_t count);
};

}  // namespace zubo::world
