/*
 * Supplies a model's boxes and tests rays against them and against its triangles. Boxes come from
 * the one set by hand, from the volumes stored with the segments, or from the vertices themselves,
 * and are moved to the wanted space through the node. HitByRay and HitByRayAt bring both ends of
 * the ray into model space, reject on the model's box and then search the segments for the nearest
 * triangle. Hits are measured as a fraction of the way from start to end, which stays the same in
 * model and world space.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

// The reciprocal of a zero direction component.
constexpr float kHugeReciprocal = 1e30f;

math3d::BoundingBox BoxOf(const BoundingVolume& volume) {
    return math3d::BoundingBox::FromCenter(
        Vector3(volume.center[0], volume.center[1], volume.center[2]),
        Vector3(volume.halfExtents[0], volume.halfExtents[1], volume.halfExtents[2]));
}

// Corners c − e and c + e, half-extents 0.5 × (first − second), valid.
math3d::BoundingBox CornerBox(const BoundingVolume& volume) {
    math3d::BoundingBox box;
    for (int c = 0; c < 3; ++c) {
        box.min[c] = volume.center[c] - volume.halfExtents[c];
        box.max[c] = volume.center[c] + volume.halfExtents[c];
        // First minus second makes this negative for an ordinary volume: centre 0 and extent 1
        // give corners -1 and 1 and a stored value of -1. Code that needs a size must take the
        // length or the corners.
        box.halfExtents[c] = 0.5f * (box.min[c] - box.max[c]);
    }
    box.valid = 1;
    return box;
}

}  // namespace

// Takes the box by value, so the caller's stays unchanged. Without a node it comes back as it was,
// and a space that is neither model nor world uses the local matrix.
math3d::BoundingBox Model::TransformedBox(math3d::BoundingBox box, int32_t space) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || space == kModelSpace)
        return box;
    box.Transform(space == kWorldSpace ? node->GetWorldMatrix() : node->GetLocalMatrix());
    return box;
}

// A box set by SetBoundingBox wins over the segments. Without one the first segment speaks for the
// whole model, and with no segments the stored box is given untransformed.
void Model::GetBoundingVolume(int32_t space, math3d::BoundingBox& out) {
    if (segments.empty() || ownBoundingBox)
        out = ownBoundingBox ? TransformedBox(storedLocalBox, space) : storedLocalBox;
    else
        out = TransformedBox(BoxOf(segments.front()->GetBoundingVolume()), space);
}

void Model::SetBoundingBox(float cx, float cy, float cz, float sx, float sy, float sz) {
    // The last three arguments are full sizes: a size of 4 is stored as a half-extent of 2.
    storedLocalBox = math3d::BoundingBox::FromCenter(Vector3(cx, cy, cz), Vector3(sx, sy, sz) * 0.5f);
    ownBoundingBox = true;
    if (ISpaceNode* node = GetSpaceNode())
        node->SetBoundingBox(storedLocalBox, kLocalBoxKind);
}

bool Model::GetSubMeshBoundingVolume(int32_t index, int32_t space, math3d::BoundingBox& out) {
    MeshSegment* segment = nullptr;
    uint32_t number = 0;
    // The index counts through the sub-meshes of the whole model; when it is not found, false is
    // returned and the output is left untouched.
    if (!LocateSubMesh(index, segment, number))
        return false;
    out = BoxOf(segment->GetSubMeshBoundingVolume(number));
    PoseSubMeshBox(*segment, out);
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return true;
    if (space != kModelSpace) {
        out = TransformedBox(out, space);
        return true;
    }
    // The node's scale widens the box from its minimum corner.
    const Vector3& scale = node->GetScale();
    for (int c = 0; c < 3; ++c) {
        // The extent is scaled before the maximum is worked out from it: minimum 0, half-extent 1
        // and scale 2 give half-extent 2 and maximum 4, with the minimum unmoved.
        out.halfExtents[c] *= scale[c];
        out.max[c] = out.min[c] + 2.0f * out.halfExtents[c];
    }
    return true;
}

// Reads every stored vertex, so the cost grows with the mesh. With no vertices the output is a
// default box.
void Model::GetVertexBounding(math3d::BoundingBox& out) {
    out = math3d::BoundingBox();
    bool any = false;
    Vector3 low;
    Vector3 high;
    for (const MeshSegment* segment : segments) {
        const std::vector<float>& positions = segment->GetVertexData()->GetPositions();
        // The bound leaves out an incomplete triple at the end, so the reads below stay inside the
        // array.
        for (size_t i = 0; i + 2 < positions.size(); i += 3) {
            for (int c = 0; c < 3; ++c) {
                low[c] = any ? std::min(low[c], positions[i + c]) : positions[i + c];
                high[c] = any ? std::max(high[c], positions[i + c]) : positions[i + c];
            }
            // Set after the three components and not inside their loop, so that the first vertex
            // seeds x, y and z alike.
            any = true;
        }
    }
    if (!any)
        return;
    out = math3d::BoundingBox::FromCenter((low + high) * 0.5f, (high - low) * 0.5f);
}

// The extra matrix is applied after the world matrix, and it is ignored when the model has no
// node.
void Model::GetBoundingBoxInSpace(Vector3& min, Vector3& max, const Matrix* extra) {
    math3d::BoundingBox box;
    GetVertexBounding(box);
    if (ISpaceNode* node = GetSpaceNode()) {
        Matrix matrix = node->GetWorldMatrix();
        if (extra != nullptr)
            matrix = matrix * *extra;
        box.Transform(matrix);
    }
    min = box.min;
    max = box.max;
}

// Reads the first segment's stored volume and ignores a box set by hand, unlike GetBoundingVolume.
math3d::BoundingBox Model::GetLocalBoundingBox() const {
    return segments.empty() ? math3d::BoundingBox() : CornerBox(segments.front()->GetBoundingVolume());
}

math3d::BoundingBox Model::GetSubMeshBoundingBox(int32_t index) const {
    MeshSegment* segment = nullptr;
    uint32_t number = 0;
    if (!LocateSubMesh(index, segment, number))
        return math3d::BoundingBox();
    return CornerBox(segment->GetSubMeshBoundingVolume(number));
}

math3d::BoundingBox Model::ModelSpaceBox() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetBoundingBox(kModelSpace) : storedLocalBox;
}

// Cuts the ray with the box's three pairs of planes and keeps the latest entry and the earliest
// exit. For a box from 0 to 2 on x and a ray along x from -2 to 6, entry is 2, length 8 and the
// ratio 0.25. The ratio is written on a hit alone.
bool Model::HitBoundingBox(const Vector3& start, const Vector3& end, float* ratio) {
    const math3d::BoundingBox box = ModelSpaceBox();
    const Vector3 delta = end - start;
    const float length = delta.Length();
    // Written this way round, the test also turns away a length that is not a number.
    if (!(length > 0.0f))
        return false;
    float entry = -std::numeric_limits<float>::max();
    float exit = std::numeric_limits<float>::max();
    for (int c = 0; c < 3; ++c) {
        const float direction = delta[c] / length;
        // On an axis the ray does not move along, a start between the planes gives a huge negative
        // entry and a huge positive exit, so the axis sets no limit. A start outside puts both on
        // one side, and the test below fails.
        const float reciprocal = direction != 0.0f ? 1.0f / direction : kHugeReciprocal;
        const float low = box.min[c];
        const float high = box.min[c] + 2.0f * box.halfExtents[c];
        float near = (low - start[c]) * reciprocal;
        float far = (high - start[c]) * reciprocal;
        if (near > far)
            std::swap(near, far);
        entry = std::max(entry, near);
        exit = std::min(exit, far);
    }
    if (entry > exit || entry >= length || exit <= 0.0f)
        return false;
    // A ray starting inside the box has a negative entry and so a negative ratio; callers wanting
    // a distance must clamp it.
    if (ratio != nullptr)
        *ratio = entry / length;
    return true;
}

// Changes both ends in place. The scale is divided out after the node's inverse matrix, and its
// components must not be zero.
void Model::ToModelSpace(Vector3& start, Vector3& end, const Vector3* scale) {
    if (ISpaceNode* node = GetSpaceNode()) {
        start = start * node->GetInverseWorldMatrix();
        end = end * node->GetInverseWorldMatrix();
    }
    if (scale != nullptr) {
        for (int c = 0; c < 3; ++c) {
            start[c] /= (*scale)[c];
            end[c] /= (*scale)[c];
        }
    }
}

// Takes each segment after making its picker ready, and leaves the matrix, bounds and scale as the
// caller set them.
bool Model::TakeSegmentForRay(uint32_t index, const RayPick&, MeshSegment::Matrix&, const MeshSegment::Matrix*&,
                              float&) {
    PrepareSegmentPicker(index);
    return true;
}

// On entry nearest is the farthest fraction accepted, on return that of the hit. The index outputs
// are written on a hit alone, and either may be null.
bool Model::HitTriangles(const Vector3& start, const Vector3& end, float& nearest, int32_t* subMesh, int32_t* triangle,
                         const RayPick& pick) {
    const Segment ray{start, end - start};
    bool hit = false;
    uint32_t subMeshBase = 0;
    for (uint32_t index = 0; index < segments.size(); ++index) {
        MeshSegment* segment = segments[index];
        const uint32_t first = subMeshBase;
        // Advanced before a segment can be skipped, so later ones keep their model-wide numbers:
        // after segments of 2 and 3 sub-meshes the third starts at 5, even if the second was
        // passed over.
        subMeshBase += segment->GetSubMeshCount();
        MeshSegment::Matrix posed;
        const MeshSegment::Matrix* bounds = nullptr;
        float scale = 1.0f;
        if (!TakeSegmentForRay(index, pick, posed, bounds, scale))
            continue;
        float t = nearest;
        uint32_t segmentSubMesh = 0;
        uint32_t segmentTriangle = 0;
        // On equal fractions the later segment wins, because the comparison lets a tie through.
        if (segment->HitTest(ray, t, segmentSubMesh, segmentTriangle, bounds, scale) && t <= nearest) {
            nearest = t;
            hit = true;
            if (subMesh != nullptr)
                *subMesh = static_cast<int32_t>(first + segmentSubMesh);
            if (triangle != nullptr)
                *triangle = static_cast<int32_t>(segmentTriangle);
        }
    }
    return hit;
}

uint32_t Model::GetPickType() const {
    return segments.empty() ? MeshSegment::kPickBounds : segments.front()->GetPickType();
}

// The first segment's; the others keep their own.
void Model::SetPickType(uint32_t type) {
    if (!segments.empty())
        segments.front()->SetPickType(type);
}

bool Model::HasPicker() const {
    return std::any_of(segments.begin(), segments.end(),
                       [](const MeshSegment* segment) { return segment->GetPicker() != nullptr; });
}

bool Model::HitByRay(const Vector3& rayStart, const Vector3& rayEnd, int32_t, int32_t* subMesh, int32_t* triangle,
                     const Vector3* scale) {
    Vector3 start = rayStart;
    Vector3 end = rayEnd;
    ToModelSpace(start, end, scale);
    if (!HitBoundingBox(start, end, nullptr))
        return false;
    // A fraction of 1 is the ray's end, so triangles beyond it do not count.
    float nearest = 1.0f;
    return HitTriangles(start, end, nearest, subMesh, triangle, RayPick());
}

bool Model::HitByRayOnFaces(const Vector3& rayStart, const Vector3& rayEnd, float* ratio, bool faceTest,
                            const Vector3* scale) {
    if (segments.empty())
        return false;
    Vector3 start = rayStart;
    Vector3 end = rayEnd;
    ToModelSpace(start, end, scale);
    const uint32_t pickType = segments.front()->GetPickType();
    // Segments with this pick type are judged by the model's box here, whatever the caller asked
    // for.
    if (pickType == MeshSegment::kPickPicker)
        faceTest = false;
    if (faceTest && pickType == MeshSegment::kPickTriangles) {
        // The warning does not stop the test; the segments are still searched below.
        if (IsAnimated() && GetModelFactorySwitches().gpuSkinning)
            common::LogWarning("[HitByRay]:Face hit test for gpu skinning mesh is invalid!");
        const Segment ray{start, end - start};
        for (uint32_t index = 0; index < segments.size(); ++index) {
            PrepareSegmentPicker(index);
            float t = 1.0f;
            // The first segment hit ends the search, so the ratio belongs to that segment and need
            // not be the nearest in the model.
            if (segments[index]->HitTestAny(ray, t, true)) {
                if (ratio != nullptr)
                    *ratio = t;
                return true;
            }
        }
        return false;
    }
    return HitBoundingBox(start, end, ratio);
}

bool Model::HitByRayAt(const Vector3& origin, const Vector3& direction, float& t, bool precise, int32_t* subMesh,
                       int32_t* triangle, const Vector3* scale) {
    return HitByRayAt(origin, direction, t, precise, subMesh, triangle, scale, RayPick());
}

// On entry t is the reach in multiples of direction, on a hit the place of the hit in the same
// unit: reach 10 and fraction 0.25 give 2.5. On a miss it stays as it was.
bool Model::HitByRayAt(const Vector3& origin, const Vector3& direction, float& t, bool precise, int32_t* subMesh,
                       int32_t* triangle, const Vector3* scale, const RayPick& pick) {
    Vector3 start = origin;
    Vector3 end = origin + direction * t;
    ToModelSpace(start, end, scale);
    float fraction = 0.0f;
    if (!HitBoundingBox(start, end, &fraction))
        return false;
    if (!precise) {
        // The clamp turns the negative entry of a ray that starts inside the box into 0.
        t *= std::max(fraction, 0.0f);
        return true;
    }
    // Set back to the full reach, since triangles usually lie behind the point where the ray
    // enters the box and its fraction would shut them out.
    fraction = 1.0f;
    if (!HitTriangles(start, end, fraction, subMesh, triangle, pick))
        return false;
    t *= fraction;
    return true;
}

}  // namespace zubo::world
