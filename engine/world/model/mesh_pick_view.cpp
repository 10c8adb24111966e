/*
 * Keeps its own copy of a mesh's triangles and optional skin, and tests segments against them.
 * FindSingleBone has to run after construction: until then GetBone answers kNoBone and
 * HitBySegment tests the ray without moving it. Once a single bone is found, the ray is carried
 * into that bone's space instead of the vertices being posed.
 */
#include "engine/world/model/mesh_pick_view.h"

#include <cstring>
#include <set>

#include "engine/math3d/ray_intersect.h"
#include "engine/world/model/triangle_hits.h"

namespace zubo::world {

// A null array sets its count to 0 whatever the caller passed, so the counts always match the
// copies made below.
MeshPickView::MeshPickView(const float* positionData, const uint16_t* indexData, uint32_t vertices, uint32_t triangles,
                           const uint8_t* boneIndexData, const float* boneWeightData)
    : vertexCount(positionData != nullptr ? vertices : 0), triangleCount(indexData != nullptr ? triangles : 0) {
    if (positionData != nullptr) {
        positions.assign(positionData, positionData + size_t{vertexCount} * 3);
    }
    if (indexData != nullptr) {
        indices.assign(indexData, indexData + size_t{triangleCount} * 3);
    }
    // Skin is taken only when both arrays are there; each vertex then copies 4 index bytes and 16
    // weight bytes.
    if (boneIndexData != nullptr && boneWeightData != nullptr) {
        boneIndices.resize(vertexCount);
        boneWeights.resize(vertexCount);
        std::memcpy(boneIndices.data(), boneIndexData, boneIndices.size() * sizeof(boneIndices[0]));
        std::memcpy(boneWeights.data(), boneWeightData, boneWeights.size() * sizeof(boneWeights[0]));
    }
}

// The pointers lead into the view's own vectors and end with it; empty arrays come out as null.
// The bone arrays are flat, so the influences of vertex v start at element 4 * v.
void MeshPickView::Get(const float** outPositions, uint32_t* outVertexCount, const uint16_t** outIndices,
                       uint32_t* outTriangleCount, const uint8_t** outBoneIndices, const float** outBoneWeights) const {
    if (outPositions != nullptr) {
        *outPositions = positions.empty() ? nullptr : positions.data();
    }
    if (outVertexCount != nullptr) {
        *outVertexCount = vertexCount;
    }
    if (outIndices != nullptr) {
        *outIndices = indices.empty() ? nullptr : indices.data();
    }
    if (outTriangleCount != nullptr) {
        *outTriangleCount = triangleCount;
    }
    if (outBoneIndices != nullptr) {
        *outBoneIndices = boneIndices.empty() ? nullptr : boneIndices.front().data();
    }
    if (outBoneWeights != nullptr) {
        *outBoneWeights = boneWeights.empty() ? nullptr : boneWeights.front().data();
    }
}

void MeshPickView::FindSingleBone() {
    if (!HasSkinning()) {
        // IsSingleBone is then true although bone stays kNoBone, so GetBone still answers kNoBone,
        // and HitBySegment tells this case apart by the empty bone indices.
        singleBone = true;
        return;
    }
    std::set<uint8_t> named;
    for (const std::array<uint8_t, 4>& influences : boneIndices) {
        for (uint8_t index : influences) {
            if (index == kNoBone) {
                break;
            }
            named.insert(index);
        }
    }
    // Weights play no part: an influence of weight 0 counts as named. Vertices {5, 255, 255, 255}
    // and {5, 255, 255, 255} give bone 5, while one {5, 7, 255, 255} among them gives no single
    // bone.
    singleBone = named.size() == 1;
    bone = singleBone ? *named.begin() : kNoBone;
}

bool MeshPickView::HitBySegment(const math3d::Segment& ray, const Matrix& boneMatrix, float& t) const {
    math3d::Segment local = ray;
    if (singleBone && !boneIndices.empty()) {
        Matrix inverse = boneMatrix;
        // A bone without an inverse has no space to test in.
        if (!inverse.Inverse()) {
            return false;
        }
        // Both ends are moved as points and the direction is rebuilt from them, so for an affine
        // matrix t means the same in either space. With a bone shifted by 10 along x, a ray from x
        // = 12 with direction -4 becomes one from 2 to -2; a hit at local 0 gives t = 0.5, which
        // is x = 10 in the model.
        Vector3 start = ray.origin;
        Vector3 end = ray.origin + ray.direction;
        start.TransformPoint(inverse);
        end.TransformPoint(inverse);
        local.origin = start;
        local.direction = end - start;
    }
    const TriangleSource source{positions.data(), vertexCount, indices.data(), 0};
    for (uint32_t triangle = 0; triangle < triangleCount; ++triangle) {
        Vector3 a, b, c;
        // A triangle whose corners cannot be had is passed over and does not end the search.
        if (source.Corners(triangle, a, b, c) && math3d::RayIntersectTriangle(local, a, b, c, t, false)) {
            return true;
        }
    }
    return false;
}

}  // namespace zubo::world
