/*
 * Poses skinned geometry on the processor from row-vector bone matrices, and leaves the vertices
 * alone when the vertex data is flagged for GPU skinning. A new pose is only stored and marked
 * pending; the next vertex update spends it by writing the segment's own copies. A face morph
 * replaces the rest arrays that this skinning reads, so pose and shape can change independently.
 * The picker is posed from the same matrices, as a separate step that a new pose does not trigger.
 * Pose and morph are both dropped when the vertex data changes.
 */
#include "engine/world/model/mesh_skel_segment.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/matrix4.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {
namespace {

constexpr uint32_t kSkelSegmentsPerBlock = 256;
// Bone palettes above this size cannot be skinned on the GPU.
constexpr size_t kMaxGpuSkinBones = 90;
// Marks an unused influence slot, which leaves 0 to 254 for real bones.
constexpr uint8_t kNoBone = 255;

using SkelSegmentPool = BlockPool<MeshSkelSegment, kSkelSegmentsPerBlock, 16>;

constexpr MeshSegment::Matrix kIdentityBone = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The weighted sum of the vertex's bone matrices; false without an influence.
bool BlendBones(const std::vector<MeshSegment::Matrix>& bones, const uint8_t* indices, const float* weights,
                MeshSegment::Matrix& out) {
    // The loop below adds into out, and callers reuse one matrix for many vertices, so it has to
    // start from zero.
    out.fill(0.0f);
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        // SetBoneMatrices accepts a list of any length, so an index may lie past its end; such an
        // influence is dropped like an unused slot. The weights are used as they stand and must
        // add up to 1 for the vertex to keep its scale.
        if (indices[i] == kNoBone || indices[i] >= bones.size())
            continue;
        any = true;
        const MeshSegment::Matrix& bone = bones[indices[i]];
        for (size_t e = 0; e < out.size(); ++e)
            out[e] += weights[i] * bone[e];
    }
    return any;
}

// With w = 1 the translation in m[12] to m[14] is added, with w = 0 it is left out: under a
// translation of (5, 0, 0) the point (1, 2, 3) becomes (6, 2, 3), while a direction stays as it
// is. in and out must not overlap, because out[0] is written before in[0] is read for the next
// component.
void Apply(const MeshSegment::Matrix& m, const float* in, float* out, float w) {
    for (int c = 0; c < 3; ++c)
        out[c] = in[0] * m[c] + in[1] * m[4 + c] + in[2] * m[8 + c] + w * m[12 + c];
}

}  // namespace

MeshSkelSegment* MeshSkelSegment::Create() { return SkelSegmentPool::Instance().New(); }

// Hands the object back to the pool it came from, so it must have been made by Create and must not
// be touched afterwards.
void MeshSkelSegment::Destroy() { SkelSegmentPool::Instance().Delete(this); }

bool MeshSkelSegment::Init(MeshData* data, const SegmentCopyOptions& options) {
    if (!MeshSegment::Init(data, options))
        return false;
    // Reads vertexData and the records, so it has to follow the base class's part.
    TakeSkeleton();
    return true;
}

void MeshSkelSegment::ResetMeshData(uint32_t level, MeshVertexData* data) {
    MeshSegment::ResetMeshData(level, data);
    TakeSkeleton();
}

void MeshSkelSegment::TakeSkeleton() {
    // The old pose and morph were sized for the former vertex data and could not be indexed by the
    // new one.
    boneMatrices.clear();
    morphedPositions.clear();
    morphedNormals.clear();
    pendingSkin = false;
    if (vertexData == nullptr || !vertexData->IsSkinned())
        return;
    auto& skinned = static_cast<MeshSkelVertexData&>(*vertexData);
    // Skinned on the processor, the segment draws its posed copies, never the data's rest streams.
    SetPrimaryStreams(IsGpuSkinned());
    if (IsGpuSkinned()) {
        const std::vector<std::vector<uint8_t>>& palettes = skinned.GetPalettes();
        // An oversized palette is only reported; the segment is still set up for the GPU.
        for (uint32_t i = 0; i < recordCount && i < palettes.size(); ++i) {
            if (palettes[i].size() > kMaxGpuSkinBones)
                common::LogError("sub mesh [%s] bone number %d, exceed MAX_BONE_GPU_SKIN!",
                                 records[i].GetName().c_str(), static_cast<int>(palettes[i].size()));
        }
    }
    uint32_t bones = 0;
    for (uint8_t index : skinned.GetBoneIndices()) {
        // The highest index decides the size, so that an index can address the list directly:
        // indices 0, 3 and 255 give four matrices, bones 1 and 2 included.
        if (index != kNoBone && index + 1u > bones)
            bones = index + 1u;
    }
    boneMatrices.assign(bones, kIdentityBone);
}

bool MeshSkelSegment::IsGpuSkinned() const {
    return vertexData != nullptr && vertexData->GetFlag(MeshVertexData::kGpuSkin);
}

void MeshSkelSegment::SetBoneMatrices(const std::vector<Matrix>& matrices) {
    // The length is replaced too. Bones past the new end then count as unknown, both for skinning
    // and for the picker.
    boneMatrices = matrices;
    pendingSkin = true;
}

void MeshSkelSegment::UpdateVertices() {
    MeshSegment::UpdateVertices();
    // Copies made after the last pose (or before any) are skinned now: never drawn unposed or empty.
    if (pendingSkin || !copiesUpToDate)
        SkinOnProcessor(false);
}

void MeshSkelSegment::SkinOnProcessor(bool force) {
    // Returning here leaves pendingSkin set, so a pose given before the copies exist is not lost.
    if ((!force && IsGpuSkinned()) || ownPositions.empty() || !vertexData->IsSkinned())
        return;
    pendingSkin = false;
    if (!copiesUpToDate)
        CopySourceArrays();
    const auto& skinned = static_cast<const MeshSkelVertexData&>(*vertexData);
    const std::vector<uint8_t>& boneIndices = skinned.GetBoneIndices();
    const std::vector<float>& weights = skinned.GetWeights();
    // Each pose starts from the rest arrays and not from the last posed copy, so errors do not
    // build up from frame to frame. Tangents have no morphed version and come from the vertex
    // data.
    const std::vector<float>& sourcePositions = morphedPositions.empty() ? skinned.GetPositions() : morphedPositions;
    const std::vector<float>& sourceNormals = morphedNormals.empty() ? skinned.GetNormals() : morphedNormals;
    const std::vector<float>& sourceTangents = skinned.GetTangents();
    const bool poseNormals = updateNormals && !ownNormals.empty();
    const bool poseTangents = poseNormals && updateTangents && !ownTangents.empty() && !sourceTangents.empty();
    const std::vector<SubMeshRange>& ranges = skinned.GetRanges();
    Matrix blended;
    for (uint32_t s = 0; s < recordCount && s < ranges.size(); ++s) {
        // The same condition as in RayTest, so a sub-mesh that a ray may hit has been posed.
        if (!records[s].IsVisible() && records[s].GetHitMask() != SubMesh::kHitEnforce)
            continue;
        const uint32_t end = ranges[s].firstVertex + ranges[s].vertexCount;
        for (uint32_t v = ranges[s].firstVertex; v < end && v < skinned.GetVertexCount(); ++v) {
            // A vertex without a usable bone keeps what its copy already holds.
            if (!BlendBones(boneMatrices, boneIndices.data() + 4 * v, weights.data() + 4 * v, blended))
                continue;
            Apply(blended, sourcePositions.data() + 3 * v, ownPositions.data() + 3 * v, 1.0f);
            if (poseNormals)
                Apply(blended, sourceNormals.data() + 3 * v, ownNormals.data() + 3 * v, 0.0f);
            if (poseTangents)
                Apply(blended, sourceTangents.data() + 3 * v, ownTangents.data() + 3 * v, 0.0f);
        }
    }
    dirty = true;
    copiesUpToDate = true;
}

bool MeshSkelSegment::ApplyFaceMorph(const zubo::Matrix* deltas, uint32_t deltaCount, uint16_t boneCount,
                                     uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndex,
                                     uint32_t indexCount) {
    if (vertexData == nullptr || !vertexData->IsSkinned() || deltas == nullptr) {
        return false;
    }
    const auto& skinned = static_cast<const MeshSkelVertexData&>(*vertexData);
    const char* name = meshData != nullptr ? meshData->GetName().c_str() : "";
    const uint64_t vertices = skinned.GetPositions().size() / 3;
    // The sums are made in 64 bits, since a start near the top of the 32-bit range would wrap
    // round and pass. The index range is only checked; the reshaping itself goes by vertices.
    if (uint64_t{firstVertex} + vertexCount > vertices ||
        uint64_t{firstIndex} + indexCount > skinned.GetIndices().size() || deltaCount < boneCount) {
        common::LogError("face morph of %s: the template's ranges or bones do not fit it", name);
        return false;
    }
    if (IsGpuSkinned()) {
        common::LogError("face morph of %s: the mesh is skinned on the GPU", name);
        return false;
    }
    // Only the first morph copies the rest. Later calls reshape the result so far, so different
    // ranges can be morphed in turn, but morphing one range twice compounds.
    if (morphedPositions.empty()) {
        morphedPositions = skinned.GetPositions();
        morphedNormals = skinned.GetNormals();
    }
    const std::vector<uint8_t>& bones = skinned.GetBoneIndices();
    const std::vector<float>& weights = skinned.GetWeights();
    const bool withNormals = morphedNormals.size() == morphedPositions.size();
    for (uint64_t v = firstVertex; v < uint64_t{firstVertex} + vertexCount && 4 * v + 3 < bones.size(); ++v) {
        MeshSegment::Matrix blended{};
        float total = 0.0f;
        for (uint64_t i = 4 * v; i < 4 * v + 4; ++i) {
            // Written as a negated comparison so that a NaN weight is dropped too. boneCount is at
            // most deltaCount here, so an index that passes is inside deltas.
            if (bones[i] >= boneCount || !(weights[i] > 0.0f)) {
                continue;
            }
            const float* d = &deltas[bones[i]].m[0][0];
            for (size_t e = 0; e < blended.size(); ++e) {
                blended[e] += weights[i] * d[e];
            }
            total += weights[i];
        }
        if (total <= 0.0f) {
            continue;
        }
        // Makes up for dropped influences: with weights 0.5 and 0.25 accepted and 0.25 dropped,
        // total is 0.75 and the two count as 2/3 and 1/3.
        for (float& e : blended) {
            e /= total;
        }
        float* p = morphedPositions.data() + 3 * v;
        // Apply would otherwise read components it has already overwritten, as the result goes
        // back to the same place.
        const float place[3] = {p[0], p[1], p[2]};
        Apply(blended, place, p, 1.0f);
        if (withNormals) {
            float* n = morphedNormals.data() + 3 * v;
            const float direction[3] = {n[0], n[1], n[2]};
            Apply(blended, direction, n, 0.0f);
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A normal that the blend reduces to zero stays zero instead of being divided by zero.
            if (length > 0.0f) {
                n[0] /= length;
                n[1] /= length;
                n[2] /= length;
            }
        }
    }
    // The copies take the new rest under the current pose at once.
    pendingSkin = true;
    // Without copies to write, this returns early and the pending flag carries the work to the
    // next UpdateVertices.
    SkinOnProcessor(false);
    return true;
}

}  // namespace zubo::world

namespace zubo::world {
namespace {

// a times b, row vectors: a applies first.
MeshSegment::Matrix Multiply(const MeshSegment::Matrix& a, const MeshSegment::Matrix& b) {
    zubo::Matrix first, second;
    std::memcpy(&first.m[0][0], a.data(), sizeof a);
    std::memcpy(&second.m[0][0], b.data(), sizeof b);
    const zubo::Matrix product = first * second;
    MeshSegment::Matrix out;
    std::memcpy(out.data(), &product.m[0][0], sizeof out);
    return out;
}

}  // namespace

void MeshSkelSegment::UpdatePicker(const Matrix* parent) {
    IMeshPicker* picker = GetPicker();
    if (picker == nullptr)
        return;
    const size_t bones = boneMatrices.size();
    // The same split as in TestPicker, which reads pickerTransform for a picker bound to one bone
    // and the posed vertices otherwise. The parent matrix plays no part in the second case.
    if (picker->GetBone() != IMeshPicker::kNoBone) {
        if (picker->GetBone() < bones)
            pickerTransform = parent != nullptr ? Multiply(boneMatrices[picker->GetBone()], *parent)
                                                : boneMatrices[picker->GetBone()];
        return;
    }
    const std::vector<float>& rest = picker->GetPositions();
    const auto& influences = picker->GetBoneIndices();
    const auto& weights = picker->GetBoneWeights();
    // The shortest array sets the limit, so no array is read or written past its end.
    const size_t vertices = std::min({rest.size() / 3, pickerPositions.size() / 3, influences.size(), weights.size()});
    for (size_t v = 0; v < vertices; ++v) {
        Matrix blended{};
        size_t count = 0;
        bool known = true;
        // Influences must be packed from the front: counting stops at the first free slot, so a
        // bone after a gap is ignored. Unlike in BlendBones, one unknown bone leaves the whole
        // vertex unposed.
        while (count < 4 && influences[v][count] != IMeshPicker::kNoBone) {
            known = known && influences[v][count] < bones;
            ++count;
        }
        if (count == 0 || !known)
            continue;
        // A single influence takes the bone's full matrix, whatever its weight says.
        if (count == 1) {
            blended = boneMatrices[influences[v][0]];
        } else {
            for (size_t i = 0; i < count; ++i) {
                const Matrix& bone = boneMatrices[influences[v][i]];
                for (size_t e = 0; e < blended.size(); ++e)
                    blended[e] += weights[v][i] * bone[e];
            }
        }
        const float* p = &rest[3 * v];
        float* out = &pickerPositions[3 * v];
        for (int c = 0; c < 3; ++c)
            out[c] = p[0] * blended[c] + p[1] * blended[4 + c] + p[2] * blended[8 + c] + blended[12 + c];
    }
}

}  // namespace zubo::world
