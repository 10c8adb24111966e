/*
 * Loads a skeleton from a mesh file, keeps its per-bone arrays in step, and answers lookups by
 * name, box and likeness to another skeleton. Read takes parents, names, optional box records and
 * bind matrices in file order, then checks the parent links, derives the inverses and picks the
 * root; a failure on the way empties the skeleton again. The arrays share one index, the bone
 * number, and the length of the parent array is the bone count for all of them. ComputeBoneRecords
 * needs the inverse matrices, so it belongs after Read.
 */
#include "engine/world/model/mesh_skeleton.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_file_format.h"

namespace zubo::world {

namespace {

// Copies at most 31 characters, so the zero-filled last byte ends the name even when a 32-byte
// field of the file holds no zero. The cast to unsigned char matters because std::tolower is
// undefined for negative character values.
MeshSkeleton::BoneName LowerName(const char* text, size_t length) {
    MeshSkeleton::BoneName name{};
    for (size_t i = 0; i + 1 < name.size() && i < length && text[i] != '\0'; ++i) {
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    }
    return name;
}

// Children per bone, in bone order.
std::vector<std::vector<uint8_t>> ChildrenOf(const std::vector<uint8_t>& parents) {
    std::vector<std::vector<uint8_t>> out(parents.size());
    for (size_t bone = 0; bone < parents.size(); ++bone) {
        if (parents[bone] != MeshSkeleton::kNoBone) {
            // The parent is used as an index without a test here, so the list must hold accepted
            // parents.
            out[parents[bone]].push_back(static_cast<uint8_t>(bone));
        }
    }
    return out;
}

}  // namespace

bool MeshSkeleton::Read(common::ByteCursor& cursor) {
    Clear();
    uint16_t count = 0;
    if (!cursor.ReadU16LE(count)) {
        common::LogError("skeleton of the mesh file is cut short");
        return false;
    }
    // With at most 254 bones an index fits a byte and 255 stays free to mean no bone.
    if (count == 0 || count > kMaxBones) {
        return true;
    }
    parents.resize(count);
    names.resize(count);
    hashes.resize(count);
    char raw[kNameSize];
    bool ok = cursor.ReadBytes(parents.data(), count);
    for (uint16_t bone = 0; ok && bone < count; ++bone) {
        ok = cursor.ReadBytes(raw, sizeof(raw));
        names[bone] = LowerName(raw, sizeof(raw));
        // The hash is taken from the lowered name, so matching by hash ignores case just as
        // FindBone does.
        hashes[bone] = common::HashString(names[bone].data());
    }
    uint8_t hasPose = 0;
    ok = ok && cursor.ReadU8(hasPose);
    if (ok && hasPose != 0) {
        boneRecords.resize(size_t{count} * kPoseFloats);
        for (float& value : boneRecords) {
            ok = ok && cursor.ReadF32LE(value);
        }
        // The float tested is the first bone's radius. A NaN there drops the records of all bones,
        // and the empty list lets ComputeBoneRecords build them from vertices later.
        if (ok && std::isnan(boneRecords[kPoseFloats - 1])) {
            boneRecords.clear();
        }
    }
    // Room for both halves at once: the loop below fills the first N from the file, and
    // SetBindMatrices fills the N inverses behind them.
    matrices.resize(size_t{count} * 2);
    for (uint16_t bone = 0; ok && bone < count; ++bone) {
        float* cell = matrices[bone].Data();
        for (int i = 0; ok && i < 16; ++i) {
            ok = cursor.ReadF32LE(cell[i]);
        }
    }
    if (!ok) {
        common::LogError("skeleton of the mesh file is cut short (%u bones)", count);
        Clear();
        return false;
    }
    if (!AcceptParents()) {
        common::LogError("skeleton of the mesh file refused: a parent index is out of range or forms a cycle");
        Clear();
        return false;
    }
    // The argument is this skeleton's own storage. That works because the vector already has 2N
    // entries, so the resize inside does not move it, and each bind matrix is merely copied onto
    // itself.
    SetBindMatrices(matrices.data());
    FindRoot();
    return true;
}

bool MeshSkeleton::AcceptParents() const {
    const size_t count = parents.size();
    for (size_t bone = 0; bone < count; ++bone) {
        if (parents[bone] != kNoBone && parents[bone] >= count) {
            return false;
        }
        // A chain longer than the bone count repeats a bone.
        size_t steps = 0;
        for (uint8_t at = parents[bone]; at != kNoBone; at = parents[at]) {
            if (++steps > count) {
                return false;
            }
        }
    }
    return true;
}

// Parents {255, 0, 255} give two roots and so no root bone, while {255, 0, 0} give bone 0.
void MeshSkeleton::FindRoot() {
    rootBone = kNoBone;
    size_t roots = 0;
    for (size_t bone = 0; bone < parents.size(); ++bone) {
        if (parents[bone] == kNoBone) {
            rootBone = static_cast<uint16_t>(bone);
            ++roots;
        }
    }
    if (roots != 1) {
        rootBone = kNoBone;
    }
}

uint8_t MeshSkeleton::FindBone(const char* name) const {
    if (name == nullptr) {
        return kNoBone;
    }
    // The wanted name is cut and lowered like the stored ones, so a name longer than 31 characters
    // still finds its bone. Among duplicates the lowest bone wins.
    const BoneName wanted = LowerName(name, kNameSize);
    for (size_t bone = 0; bone < names.size(); ++bone) {
        if (std::strcmp(names[bone].data(), wanted.data()) == 0) {
            return static_cast<uint8_t>(bone);
        }
    }
    return kNoBone;
}

Matrix MeshSkeleton::GetRootBindMatrix() const {
    // kNoBone is 255 and Read admits at most 254 bones, so this one test covers both an empty
    // skeleton and one without a single root.
    return rootBone < parents.size() ? matrices[rootBone] : Matrix::Identity();
}

void MeshSkeleton::SetBoneName(uint16_t bone, const char* name) {
    if (bone >= names.size() || name == nullptr) {
        return;
    }
    names[bone] = LowerName(name, kNameSize);
    // The hash must follow the name, since MatchSkeleton compares hashes and never looks at the
    // text.
    hashes[bone] = common::HashString(names[bone].data());
}

// Reads just the first N matrices of the argument and works out each inverse itself, so the two
// halves agree whatever follows in the caller's array.
void MeshSkeleton::SetBindMatrices(const Matrix* both) {
    const size_t count = parents.size();
    matrices.resize(count * 2);
    for (size_t bone = 0; bone < count; ++bone) {
        matrices[bone] = both != nullptr ? both[bone] : Matrix::Identity();
        matrices[count + bone] = matrices[bone];
        matrices[count + bone].Inverse();
    }
}

// The lists are a snapshot: Clear, and with it Read, empties them, and they stay empty until this
// is called again.
void MeshSkeleton::BuildChildLists() { children = ChildrenOf(parents); }

// The other skeleton may have extra bones but not fewer. On false the map can be partly filled, so
// callers should use it only after true.
bool MeshSkeleton::MatchSkeleton(const MeshSkeleton& other, BoneMap& out) const {
    out.fill(kNoBone);
    if (other.GetBoneCount() < GetBoneCount()) {
        return false;
    }
    const std::vector<std::vector<uint8_t>> mine = ChildrenOf(parents);
    const std::vector<std::vector<uint8_t>> theirs = ChildrenOf(other.parents);
    std::vector<uint8_t> pending;
    for (size_t bone = 0; bone < parents.size(); ++bone) {
        if (parents[bone] != kNoBone) {
            continue;
        }
        // A root may pair with any bone of the other skeleton that has its hash, not just with a
        // root; the first in bone order is taken.
        for (size_t candidate = 0; candidate < other.hashes.size(); ++candidate) {
            if (other.hashes[candidate] == hashes[bone]) {
                out[bone] = static_cast<uint8_t>(candidate);
                pending.push_back(static_cast<uint8_t>(bone));
                break;
            }
        }
    }
    // Each bone is pushed once, under its one parent: the walk ends.
    while (!pending.empty()) {
        const uint8_t bone = pending.back();
        pending.pop_back();
        for (uint8_t child : mine[bone]) {
            // Partners are sought only among the children of the parent's partner. If A has child
            // B here, but the other has A, then C, then B, B stays unmatched, nothing below it is
            // visited, and the result is false.
            for (uint8_t candidate : theirs[out[bone]]) {
                if (other.hashes[candidate] == hashes[child]) {
                    out[child] = candidate;
                    pending.push_back(child);
                    break;
                }
            }
        }
    }
    for (size_t bone = 0; bone < parents.size(); ++bone) {
        if (out[bone] == kNoBone) {
            return false;
        }
    }
    return true;
}

bool MeshSkeleton::GetBoneBounds(uint16_t bone, math3d::BoundingBox& out) const {
    if (bone >= parents.size() || boneRecords.size() < parents.size() * kPoseFloats) {
        return false;
    }
    const float* r = boneRecords.data() + size_t{bone} * kPoseFloats;
    out = math3d::BoundingBox::FromCenter(Vector3(r[0], r[1], r[2]), Vector3(r[3], r[4], r[5]));
    return true;
}

void MeshSkeleton::ComputeBoneRecords(const std::vector<float>& positions, const std::vector<uint8_t>& boneIndices,
                                      const std::vector<float>& weights) {
    const size_t count = parents.size();
    // Existing records win, so calling this again after a successful run changes nothing.
    if (count == 0 || !boneRecords.empty()) {
        return;
    }
    constexpr float kFar = std::numeric_limits<float>::max();
    std::vector<Vector3> low(count, Vector3(kFar, kFar, kFar));
    std::vector<Vector3> high(count, Vector3(-kFar, -kFar, -kFar));
    const Matrix* inverse = GetInverseBindMatrices();
    // The shortest of the three arrays sets how many vertices are used, so no index below runs
    // past an end.
    const size_t vertices = std::min({positions.size() / 3, boneIndices.size() / 4, weights.size() / 4});
    for (size_t v = 0; v < vertices; ++v) {
        const Vector3 p(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]);
        for (size_t i = 4 * v; i < 4 * v + 4; ++i) {
            const uint8_t bone = boneIndices[i];
            // Written as a negated comparison so that a NaN weight is skipped too. An influence
            // marked 255 fails the range test, as the count stays below it.
            if (bone >= count || !(weights[i] > 0.0f)) {
                continue;
            }
            const Vector3 local = p.TransformAffine(inverse[bone]);
            low[bone] =
                Vector3(std::min(low[bone].x, local.x), std::min(low[bone].y, local.y), std::min(low[bone].z, local.z));
            high[bone] = Vector3(std::max(high[bone].x, local.x), std::max(high[bone].y, local.y),
                                 std::max(high[bone].z, local.z));
        }
    }
    boneRecords.assign(count * kPoseFloats, 0.0f);
    for (size_t bone = 0; bone < count; ++bone) {
        // Low above high means that no vertex touched the bone, because the limits still have
        // their starting values; its record stays all zero. A single vertex gives equal limits and
        // passes, with zero extents.
        if (low[bone].x > high[bone].x) {
            continue;
        }
        // Local x values from -1 to 3 give centre 1 and half extent 2.
        const Vector3 centre = (low[bone] + high[bone]) * 0.5f;
        const Vector3 half = (high[bone] - low[bone]) * 0.5f;
        float* r = boneRecords.data() + bone * kPoseFloats;
        r[0] = centre.x;
        r[1] = centre.y;
        r[2] = centre.z;
        r[3] = half.x;
        r[4] = half.y;
        r[5] = half.z;
        r[6] = std::max({half.x, half.y, half.z});
    }
}

// Parents, hashes and child lists are left out of the sum.
size_t MeshSkeleton::GetMemorySize() const {
    const size_t count = parents.size();
    return kNameSize * count + sizeof(float) * boneRecords.size() + sizeof(Matrix) * matrices.size();
}

void MeshSkeleton::Clear() {
    parents.clear();
    names.clear();
    hashes.clear();
    rootBone = kNoBone;
    boneRecords.clear();
    matrices.clear();
    children.clear();
}

bool SkipAnimFileBlocks(common::ByteCursor& cursor, size_t files) {
    for (size_t file = 0; file < files; ++file) {
        uint16_t head[3] = {};
        if (!cursor.ReadU16LE(head[0]) || !cursor.ReadU16LE(head[1]) || !cursor.ReadU16LE(head[2])) {
            return false;
        }
        for (uint32_t entry = 0; entry < head[2]; ++entry) {
            uint16_t records = 0;
            // The third word is the entry count. The byte length is multiplied in 64 bits so that
            // a large record count cannot wrap into a short skip.
            if (!cursor.ReadU16LE(records) || !cursor.Skip(uint64_t{records} * mesh_format::kBoneRecordSize)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace zubo::world
