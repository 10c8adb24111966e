/*
 * Builds the tree by boxing each triangle as a leaf, splitting the leaf list recursively and
 * appending nodes as the recursion descends. Each Build discards the previous tree. The box query
 * and the segment query share one walk over the node array: step by one into an inner node that
 * passes, jump by the escape value over one that fails. Both compare boxes only, so a callback has
 * to test the triangle itself.
 */
#include "engine/terrain/triangle_bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zubo {
namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();

// The box starts inside out, so the first point grown into it becomes both its minimum and its
// maximum.
void ResetBox(math3d::BoundingBox& box) {
    box.min = {kFloatMax, kFloatMax, kFloatMax};
    box.max = {-kFloatMax, -kFloatMax, -kFloatMax};
    box.halfExtents = {};
    box.valid = 0;
}

void GrowBox(math3d::BoundingBox& box, const Vector3& point) {
    for (int axis = 0; axis < 3; ++axis) {
        box.min[axis] = std::min(box.min[axis], point[axis]);
        box.max[axis] = std::max(box.max[axis], point[axis]);
    }
    // CenterOf reads halfExtents, so they are refreshed with each point.
    box.halfExtents = (box.max - box.min) * 0.5f;
    box.valid = 1;
}

void MergeBox(math3d::BoundingBox& box, const math3d::BoundingBox& other) {
    GrowBox(box, other.min);
    GrowBox(box, other.max);
}

Vector3 CenterOf(const math3d::BoundingBox& box) { return box.min + box.halfExtents; }

bool Overlaps(const math3d::BoundingBox& a, const math3d::BoundingBox& b) {
    for (int axis = 0; axis < 3; ++axis) {
        if (a.min[axis] > b.max[axis] || b.min[axis] > a.max[axis])
            return false;
    }
    return true;
}

// The slab test of a segment of length `length` against a box.
struct SegmentSlabs {
    Vector3 origin;
    Vector3 inverse;
    int sign[3];
    float length;

    // Intersects the distance ranges that the segment's line spends between each pair of planes;
    // an empty common range means a miss. The sign entries choose the plane met first, so each
    // pair comes out near before far.
    bool Crosses(const math3d::BoundingBox& box) const {
        const Vector3 bounds[2] = {box.min, box.max};
        float tMin = (bounds[sign[0]].x - origin.x) * inverse.x;
        float tMax = (bounds[1 - sign[0]].x - origin.x) * inverse.x;
        const float yMin = (bounds[sign[1]].y - origin.y) * inverse.y;
        const float yMax = (bounds[1 - sign[1]].y - origin.y) * inverse.y;
        if (tMin > yMax || yMin > tMax)
            return false;
        tMin = std::max(tMin, yMin);
        tMax = std::min(tMax, yMax);
        const float zMin = (bounds[sign[2]].z - origin.z) * inverse.z;
        const float zMax = (bounds[1 - sign[2]].z - origin.z) * inverse.z;
        if (tMin > zMax || zMin > tMax)
            return false;
        tMin = std::max(tMin, zMin);
        tMax = std::min(tMax, zMax);
        // Distances run from the origin in units of length: a box starting at 12 on a segment of
        // 10 is missed, and so is one that ends at or behind the origin.
        return length > tMin && tMax > 0.0f;
    }
};

SegmentSlabs MakeSlabs(const TriangleBVH::Ray& ray) {
    SegmentSlabs slabs{};
    slabs.origin = ray.origin;
    const Vector3 unit = ray.segment.Normalized();
    slabs.length = unit.Dot(ray.segment);
    for (int axis = 0; axis < 3; ++axis) {
        const float component = unit[axis];
        // A large finite inverse, where dividing would give infinity, keeps zero times the inverse
        // at zero and not NaN when the origin lies on a plane the segment runs along.
        slabs.inverse[axis] = (component == 0.0f || std::isnan(component)) ? kFloatMax : 1.0f / component;
        slabs.sign[axis] = slabs.inverse[axis] < 0.0f ? 1 : 0;
    }
    return slabs;
}

}  // namespace

void TriangleBVH::Build(const float* positions, const uint16_t* indices, uint32_t triangleCount) {
    boxMin = {kFloatMax, kFloatMax, kFloatMax};
    boxMax = {-kFloatMax, -kFloatMax, -kFloatMax};
    nodes.clear();
    leaves.clear();
    leaves.reserve(triangleCount);
    for (uint32_t t = 0; t < triangleCount; ++t) {
        Node leaf;
        ResetBox(leaf.box);
        for (int corner = 0; corner < 3; ++corner) {
            const float* p = positions + 3u * indices[3u * t + static_cast<uint32_t>(corner)];
            GrowBox(leaf.box, {p[0], p[1], p[2]});
        }
        leaf.escape = -1;
        leaf.triangle = t;
        for (int axis = 0; axis < 3; ++axis) {
            boxMin[axis] = std::min(boxMin[axis], leaf.box.min[axis]);
            boxMax[axis] = std::max(boxMax[axis], leaf.box.max[axis]);
        }
        leaves.push_back(leaf);
    }
    // A tree with n leaves has n - 1 inner nodes: 4 triangles make 7 nodes, within the 8 reserved.
    nodes.reserve(2u * triangleCount);
    // BuildRange ends only at a range of one, so an empty list must not enter it.
    if (triangleCount > 0)
        BuildRange(0, triangleCount);
    leaves.clear();
    leaves.shrink_to_fit();
}

// Needs two leaves or more, since the variance divides by count - 1. Leaves whose centre lies
// above the mean on the axis of widest spread move to the front.
uint32_t TriangleBVH::SplitIndex(uint32_t start, uint32_t end) {
    const uint32_t count = end - start;
    Vector3 mean{};
    for (uint32_t i = start; i < end; ++i)
        mean += CenterOf(leaves[i].box);
    mean *= 1.0f / static_cast<float>(count);
    Vector3 variance{};
    for (uint32_t i = start; i < end; ++i) {
        const Vector3 d = CenterOf(leaves[i].box) - mean;
        variance += d * d;
    }
    variance *= 1.0f / static_cast<float>(count - 1);
    int axis = 0;
    if (variance.y > variance.x)
        axis = variance.z > variance.y ? 2 : 1;
    else if (variance.z > variance.x)
        axis = 2;

    const float split = mean[axis];
    uint32_t index = start;
    for (uint32_t i = start; i < end; ++i) {
        if (CenterOf(leaves[i].box)[axis] > split) {
            std::swap(leaves[i], leaves[index]);
            ++index;
        }
    }
    const uint32_t third = count / 3;
    // Rejects lopsided splits: for 12 leaves from 0, third is 4 and only 5 or 6 stand; otherwise
    // the middle, 6, is taken. This also keeps both halves non-empty when all centres coincide.
    if (index <= start + third || index >= end - 1 - third)
        index = start + count / 2;
    return index;
}

void TriangleBVH::BuildRange(uint32_t start, uint32_t end) {
    if (end - start == 1) {
        nodes.push_back(leaves[start]);
        return;
    }
    const uint32_t split = SplitIndex(start, end);
    const size_t own = nodes.size();
    Node inner;
    ResetBox(inner.box);
    for (uint32_t i = start; i < end; ++i)
        MergeBox(inner.box, leaves[i].box);
    inner.triangle = 0;
    nodes.push_back(inner);
    BuildRange(start, split);
    BuildRange(split, end);
    // The subtree size is known only once both halves are appended. Two leaves under a root at 0
    // give 3 - 0 = 3, the step that lands just past them.
    nodes[own].escape = static_cast<int32_t>(nodes.size() - own);
}

bool TriangleBVH::GetBox(math3d::BoundingBox& out) const {
    if (nodes.empty())
        return false;
    out.min = boxMin;
    out.max = boxMax;
    out.halfExtents = (boxMax - boxMin) * 0.5f;
    out.valid = 1;
    return true;
}

void TriangleBVH::Query(BVHNodeCallback& callback, const math3d::BoundingBox& box) const {
    const int32_t count = GetNodeCount();
    for (int32_t i = 0; i < count;) {
        const Node& node = nodes[static_cast<size_t>(i)];
        const bool overlap = Overlaps(node.box, box);
        if (node.escape < 0) {
            if (overlap && !callback.ProcessNode(&node))
                return;
            ++i;
        } else {
            i += overlap ? 1 : node.escape;
        }
    }
}

void TriangleBVH::RayQuery(BVHNodeCallback& callback, const Ray& ray) const {
    const SegmentSlabs slabs = MakeSlabs(ray);
    const int32_t count = GetNodeCount();
    for (int32_t i = 0; i < count;) {
        const Node& node = nodes[static_cast<size_t>(i)];
        const bool hit = slabs.Crosses(node.box);
        if (node.escape < 0) {
            if (hit && !callback.ProcessNode(&node))
                return;
            ++i;
        } else {
            i += hit ? 1 : node.escape;
        }
    }
}

}  // namespace zubo
