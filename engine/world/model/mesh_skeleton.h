#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix4.h"

namespace zubo::common {
class ByteCursor;
}

namespace zubo::world {

// The skeleton of a skinned mesh file: parents, lower-cased names and their hashes, the root,
// the bones' boxes and the bind matrices with their inverses. A skeleton whose parents
// leave the bone range or form a cycle is refused, so every walk over it ends.
class MeshSkeleton {
public:
    static constexpr uint16_t kMaxBones = 254;
    static constexpr uint8_t kNoBone = 255;
    static constexpr size_t kNameSize = 32;
    static constexpr size_t kPoseFloats = 7;
    using BoneName = std::array<char, kNameSize>;
    // Per bone of this skeleton: the other's bone, kNoBone when unmatched.
    using BoneMap = std::array<uint8_t, 255>;

    // At the position behind the sub-mesh tracks. A count of 0 or above kMaxBones reads nothing
    // more and leaves the skeleton empty; false when the bytes are cut short or the parents are
    // refused (with a log line).
    bool Read(common::ByteCursor& cursor);

    uint16_t GetBoneCount() const { return static_cast<uint16_t>(parents.size()); }
    // kNoBone when there is none or more than one.
    uint16_t GetRootBone() const { return rootBone; }
    uint8_t GetParent(uint16_t bone) const { return bone < parents.size() ? parents[bone] : kNoBone; }
    // Null for a bone out of range; terminated.
    const char* GetBoneName(uint16_t bone) const { return bone < names.size() ? names[bone].data() : nullptr; }
    uint32_t GetBoneNameHash(uint16_t bone) const { return bone < hashes.size() ? hashes[bone] : 0; }
    // kNoBone when no bone has the name (compared lower-cased).
    uint8_t FindBone(const char* name) const;
    // Seven floats per bone, or empty: the centre and half extents of the bone's box in the bone's
    // own space (under its bind matrix), then its radius, the largest half extent.
    const std::vector<float>& GetBoneRecords() const { return boneRecords; }
    // The bone's box from its record; false for a bone out of range or without records.
    bool GetBoneBounds(uint16_t bone, math3d::BoundingBox& out) const;
    // A file without records gets them from its skinned vertices: each bone's box spans the
    // vertices it weighs (four influences a vertex), brought into the bone's space by its inverse
    // bind matrix; a bone that weighs none has an empty box at its origin. Records read from the
    // file are kept.
    void ComputeBoneRecords(const std::vector<float>& positions, const std::vector<uint8_t>& boneIndices,
                            const std::vector<float>& weights);
    // Null without bones.
    const Matrix* GetBindMatrices() const { return matrices.empty() ? nullptr : matrices.data(); }
    const Matrix* GetInverseBindMatrices() const {
        return matrices.empty() ? nullptr : matrices.data() + parents.size();
    }
    // Identity when there is no root.
    Matrix GetRootBindMatrix() const;

    // The name is cut to 31 characters, lower-cased and hashed again.
    void SetBoneName(uint16_t bone, const char* name);
    // 2N matrices (bind, then inverse), or null for identities.
    void SetBindMatrices(const Matrix* both);

    void BuildChildLists();
    // Empty until BuildChildLists.
    const std::vector<std::vector<uint8_t>>& GetChildLists() const { return children; }

    // Maps every bone of this skeleton to the other's bone of the same name, walking both trees
    // from the roots whatever the order of siblings; true only when every bone has a partner.
    bool MatchSkeleton(const MeshSkeleton& other, BoneMap& out) const;

    // Bytes of names, pose and matrices.
    size_t GetMemorySize() const;
    void Clear();

private:
    bool AcceptParents() const;
    void FindRoot();

    std::vector<uint8_t> parents;
    std::vector<BoneName> names;
    std::vector<uint32_t> hashes;
    uint16_t rootBone = kNoBone;
    std::vector<float> boneRecords;
    // N bind matrices, then their N inverses.
    std::vector<Matrix> matrices;
    std::vector<std::vector<uint8_t>> children;
};

// Steps over the animation blocks behind the skeleton, one per animation file: three 16-bit
// words, then per entry a count of pose records and the records. False when they do not fit.
bool SkipAnimFileBlocks(common::ByteCursor& cursor, size_t files);

}  // namespace zubo::world
