// Ray tests of a segment: the pick type, the bounding-volume filters, the hit masks and the triangles,
// by octree for large sub-meshes of the vertex data's own streams.
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/math3d/box_sphere_bounds.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/ray_intersect.h"
#include "engine/render/i_material.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/octree.h"
#include "engine/world/model/triangle_hits.h"

namespace zubo::world {
namespace {

// Sub-meshes of more triangles are tested through an octree.
constexpr uint32_t kOctreeTriangles = 64;
// The share of triangles the root may keep before the octree is built again on wider bounds.
constexpr float kRebuildShare = 0.3f;

math3d::BoundingBox BoxOf(const BoundingVolume& volume) {
    return math3d::BoundingBox::FromCenter(
        Vector3(volume.center[0], volume.center[1], volume.center[2]),
        Vector3(volume.halfExtents[0], volume.halfExtents[1], volume.halfExtents[2]));
}

// The ray passes within the box's sphere and then crosses a face of the box or starts inside it. The
// sphere holds the whole box: one of the largest half-extent would turn away rays across its corners.
bool PassesVolume(const Segment& ray, const BoundingVolume& volume, const MeshSegment::Matrix* matrix, float scale) {
    math3d::BoundingBox box = BoxOf(volume);
    if (matrix != nullptr) {
        Matrix m;
        std::copy(matrix->begin(), matrix->end(), &m.m[0][0]);
        box.Transform(m);
    }
    math3d::BoxSphereBounds bounds;
    bounds.center = box.GetCenter();
    bounds.halfExtents = (box.max - box.min) * (0.5f * scale);
    bounds.radius = bounds.halfExtents.Length();
    return bounds.SegmentHitsSphere(ray) && (bounds.IntersectsSegment(ray) || bounds.Contains(ray.origin));
}

}  // namespace

void MeshSegment::SetPickType(uint32_t type) {
    if (type < kPickPicker || type > kPickTriangles) {
        common::LogWarning("no such pick type: %d", static_cast<int32_t>(type));
        return;
    }
    if (type == kPickPicker && GetPicker() == nullptr)
        common::LogError("Model %s does not have picker data!", meshData != nullptr ? meshData->GetName().c_str() : "");
    pickType = type;
}

bool MeshSegment::IsUnhittable() const {
    for (uint32_t i = 0; i < recordCount; ++i) {
        if (records[i].GetHitMask() == SubMesh::kHitSkip)
            return true;
        if (records[i].IsVisible() || records[i].GetHitMask() == SubMesh::kHitEnforce)
            return false;
    }
    return true;
}

bool MeshSegment::HitTest(const Segment& ray, float& t, uint32_t& subMesh, uint32_t& triangle, const Matrix* matrix,
                          float scale) {
    return RayTest(ray, t, subMesh, triangle, true, true, matrix, scale);
}

bool MeshSegment::HitTestAny(const Segment& ray, float& t, bool testTriangles) {
    uint32_t subMesh = 0;
    uint32_t triangle = 0;
    return RayTest(ray, t, subMesh, triangle, testTriangles, false, nullptr, 1.0f);
}

bool MeshSegment::RayTest(const Segment& ray, float& t, uint32_t& subMesh, uint32_t& triangle, bool testTriangles,
                          bool closest, const Matrix* matrix, float scale) {
    if (vertexData == nullptr)
        return false;
    // The skinned pick settles once whether the mesh's poses may come from the animation cache.
    if (auto* skeletal = IsSkeletal() ? dynamic_cast<MeshSkeletalData*>(meshData) : nullptr;
        skeletal != nullptr && skeletal->GetAnimCacheFlag() == MeshSkeletalData::kAnimCacheUnknown)
        skeletal->UpdateAnimCacheFlag();
    if (!testTriangles && pickType != kPickTriangles) {
        const bool hit = pickType == kPickPicker ? TestPicker(ray, t)
                         : pickType == kPickBounds
                             ? math3d::RayIntersectBox(ray.origin, ray.direction, BoxOf(GetBoundingVolume()), t)
                             : false;
        if (!hit)
            return false;
        subMesh = 0;
        triangle = 0;
        return true;
    }
    if (!PassesVolume(ray, GetBoundingVolume(), matrix, scale))
        return false;
    bool hit = false;
    for (uint32_t i = 0; i < recordCount; ++i) {
        const SubMesh& record = records[i];
        // A skipping sub-mesh hides itself and every later one, and drops what earlier ones hit.
        if (record.GetHitMask() == SubMesh::kHitSkip)
            return false;
        if (!record.IsVisible() && record.GetHitMask() != SubMesh::kHitEnforce)
            continue;
        if (!PassesVolume(ray, GetSubMeshBoundingVolume(i), matrix, scale))
            continue;
        uint32_t found = 0;
        if (!TestSubMesh(i, ray, t, found, closest))
            continue;
        if (!closest)
            return true;
        hit = true;
        subMesh = i;
        triangle = found;
    }
    return hit;
}

IMeshPicker* MeshSegment::GetPicker() const { return meshData != nullptr ? meshData->GetPicker() : nullptr; }

bool MeshSegment::TestPicker(const Segment& ray, float& t) {
    IMeshPicker* picker = GetPicker();
    if (picker == nullptr)
        return false;
    if (picker->GetBone() == IMeshPicker::kNoBone) {
        // The copy a skinned segment poses, or the mesh's own.
        const float* corners = nullptr;
        const uint16_t* triangles = nullptr;
        uint32_t vertices = 0;
        uint32_t triangleCount = 0;
        if (!GetPickerGeometry(corners, vertices, triangles, triangleCount))
            return false;
        for (size_t i = 0; i < size_t{triangleCount} * 3; i += 3) {
            const uint16_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            if (a >= vertices || b >= vertices || c >= vertices)
                continue;
            const auto corner = [&](uint16_t k) {
                const float* p = corners + size_t{3} * k;
                return Vector3(p[0], p[1], p[2]);
            };
            if (math3d::RayIntersectTriangle(ray, corner(a), corner(b), corner(c), t, false))
                return true;
        }
        return false;
    }
    // The body tests the ray in its own space.
    zubo::Matrix bone;
    std::memcpy(&bone.m[0][0], pickerTransform.data(), sizeof pickerTransform);
    return picker->HitBySegment(ray, bone, t);
}

bool MeshSegment::TestSubMesh(uint32_t index, const Segment& ray, float& t, uint32_t& triangle, bool closest) {
    if (index >= vertexData->GetRanges().size())
        return false;
    const SubMeshRange& range = vertexData->GetRanges()[index];
    const std::vector<uint16_t>& ownIndices = vertexData->GetIndices();
    if (size_t{range.firstIndex} + range.indexCount > ownIndices.size())
        return false;
    const uint32_t triangles = range.indexCount / 3;
    // Skinned on the processor, or posed on the GPU: the segment's own arrays; else the data's.
    const bool own = !primaryStreams || IsGpuSkinned();
    TriangleSource source;
    source.positions = own ? positions : vertexData->GetPositions().data();
    source.indices = own && indices != nullptr ? indices : ownIndices.data();
    const size_t floats = own && !ownPositions.empty() ? ownPositions.size() : vertexData->GetPositions().size();
    source.vertexCount = static_cast<uint32_t>(floats / 3);
    source.indexOffset = range.firstIndex;
    if (source.positions == nullptr || source.indices == nullptr)
        return false;
    SubMesh& record = records[index];
    bool cull = true;
    if (record.GetMaterial() != nullptr && !record.GetMaterial()->GetCullBack(&cull))
        cull = true;
    if (primaryStreams && record.GetOctree() == nullptr && !vertexData->GetFlag(MeshVertexData::kGpuSkin) &&
        triangles > kOctreeTriangles) {
        // The sub-mesh's volume, grown to every triangle: a volume a file gives too small hides none.
        math3d::BoundingBox bounds = BoxOf(GetSubMeshBoundingVolume(index));
        TriangleBBProxy proxy(source);
        for (uint32_t k = 0; k < triangles; ++k) {
            math3d::BoundingBox box;
            proxy.GetBoundingBox(box, k);
            if (box.valid == 0)
                continue;
            for (int axis = 0; axis < 3; ++axis) {
                bounds.min[axis] = std::min(bounds.min[axis], box.min[axis]);
                bounds.max[axis] = std::max(bounds.max[axis], box.max[axis]);
            }
        }
        bounds.halfExtents = (bounds.max - bounds.min) * 0.5f;
        auto tree = std::make_unique<TriangleOctree>(bounds, &proxy);
        for (uint32_t k = 0; k < triangles; ++k)
            tree->Insert(k);
        tree->Rebuild(kRebuildShare);
        record.SetOctree(std::move(tree));
    }
    if (const TriangleOctree* tree = record.GetOctree()) {
        // The layout holds the boxes of the data's own streams, which the tree was built over.
        if (closest && !own)
            return ClosestTriangleHit(*tree, source, ray, t, triangle, cull);
        TriangleOctree::QueryContext context{nullptr, &ray, t};
        if (closest) {
            HitCallBack<0> callback(source, ray, t, triangle, cull);
            context.callback = &callback;
            tree->RayQuery(context);
            return callback.IsHit();
        }
        HitCallBack<1> callback(source, ray, t, triangle, cull);
        context.callback = &callback;
        tree->RayQuery(context);
        return callback.IsHit();
    }
    bool hit = false;
    for (uint32_t k = 0; k < triangles; ++k) {
        Vector3 a, b, c;
        if (!source.Corners(k, a, b, c) || !math3d::RayIntersectTriangle(ray, a, b, c, t, cull))
            continue;
        if (!closest)
            return true;
        hit = true;
        triangle = k;
    }
    return hit;
}

}  // namespace zubo::world
