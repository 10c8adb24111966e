/*
 * Sorts elements by their boxes into an octree and answers ray queries by walking its cells.
 * Insert sends an element down through File and FileIntoChild, and Split deepens a full leaf by
 * the same route. Rebuild may stretch the bounds and insert everything again, then numbers the
 * elements in walk order for the box hierarchy. An insertion drops that numbering, so Rebuild has
 * to follow the last one.
 */
#include "engine/world/model/octree.h"

#include <algorithm>
#include <cmath>

namespace zubo::world {
namespace {

// A cell's bounding sphere: its half-size times the square root of 3.
constexpr float kCellSphere = 1.7321f;

// Bit 0 of the octant picks the upper side on axis 0, bit 1 on axis 1, bit 2 on axis 2: octant 5
// of a cell at the origin with childHalf 2 is centred at (2, -2, 2). FileIntoChild must set its
// bits the same way.
Vector3 ChildCenter(const Vector3& center, float childHalf, int octant) {
    Vector3 child = center;
    for (int axis = 0; axis < 3; ++axis)
        child[axis] += (octant & (1 << axis)) != 0 ? childHalf : -childHalf;
    return child;
}

}  // namespace

template <typename Element, uint32_t Capacity>
Octree<Element, Capacity>::Octree(const math3d::BoundingBox& bounds, IBoundingBoxProxy* proxy)
    : bounds(bounds), proxy(proxy) {
    Reset();
}

template <typename Element, uint32_t Capacity>
void Octree<Element, Capacity>::Reset() {
    rootCenter = bounds.min + bounds.halfExtents;
    // The largest half-extent makes a cube that covers the bounds: 4, 1 and 2 give a half-size of
    // 4.
    rootHalfSize = std::max({bounds.halfExtents.x, bounds.halfExtents.y, bounds.halfExtents.z});
    nodes.clear();
    nodes.emplace_back();
}

template <typename Element, uint32_t Capacity>
void Octree<Element, Capacity>::Insert(Element element) {
    hierarchy.Clear();
    visitOrder.clear();
    math3d::BoundingBox box;
    proxy->GetBoundingBox(box, element);
    File(kDepthBudget, 0, rootCenter, rootHalfSize, element, box);
    elements.push_back(element);
}

template <typename Element, uint32_t Capacity>
void Octree<Element, Capacity>::File(int depth, uint16_t node, const Vector3& center, float halfSize, Element element,
                                     const math3d::BoundingBox& box) {
    if (!nodes[node].split) {
        nodes[node].elements.push_back(element);
        // The new element counts, so with a capacity of 32 the thirty-second one triggers the
        // split.
        if (nodes[node].elements.size() >= Capacity)
            Split(depth, node, center, halfSize);
        return;
    }
    if (!FileIntoChild(depth, node, center, halfSize, element, box))
        nodes[node].elements.push_back(element);
}

template <typename Element, uint32_t Capacity>
bool Octree<Element, Capacity>::FileIntoChild(int depth, uint16_t node, const Vector3& center, float halfSize,
                                              Element element, const math3d::BoundingBox& box) {
    if (depth <= 0)
        return false;
    int octant = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // With the centre at 0, a box from 0 to 1 sets the bit and one from -2 to -1 leaves it
        // clear; one from -1 to 0 passes neither test and stays in the parent.
        if (center[axis] > box.max[axis])
            continue;
        if (box.min[axis] >= center[axis]) {
            octant |= 1 << axis;
            continue;
        }
        return false;
    }
    uint16_t child = nodes[node].children[octant];
    if (child == kNoChild) {
        // The size before the append is the new node's index. Four levels below the root allow at
        // most 1 + 8 + 64 + 512 + 4096 = 4681 nodes, so the number fits and never equals kNoChild.
        child = static_cast<uint16_t>(nodes.size());
        nodes.emplace_back();
        nodes[node].children[octant] = child;
    }
    const float childHalf = halfSize * 0.5f;
    File(depth - 1, child, ChildCenter(center, childHalf, octant), childHalf, element, box);
    return true;
}

template <typename Element, uint32_t Capacity>
void Octree<Element, Capacity>::Split(int depth, uint16_t node, const Vector3& center, float halfSize) {
    if (depth > 0) {
        std::vector<Element> offered;
        // Taking the list out first keeps the loop from walking a vector that it also appends to.
        offered.swap(nodes[node].elements);
        // Elements that fit no child stay here in their order.
        for (Element element : offered) {
            math3d::BoundingBox box;
            proxy->GetBoundingBox(box, element);
            if (!FileIntoChild(depth, node, center, halfSize, element, box))
                nodes[node].elements.push_back(element);
        }
    }
    // Set at depth 0 too: later elements are then refused by FileIntoChild and gather here without
    // limit, with no further split attempts.
    nodes[node].split = true;
}

template <typename Element, uint32_t Capacity>
void Octree<Element, Capacity>::Rebuild(float threshold) {
    if (elements.empty()) {
        return;
    }
    // Widening is considered once in the tree's life, whatever Widen decides; the layout is made
    // anew on each call.
    if (!rebuilt) {
        rebuilt = true;
        Widen(threshold);
    }
    LayOutNearest();
}

template <typename Element, uint32_t Capacity>
void Octree<Element, Capacity>::Widen(float threshold) {
    // Rebuild has ruled out an empty list, so the divisor is not zero. With 30 of 100 elements in
    // the root, a threshold of 0.25 widens and 0.5 does not.
    const float share = static_cast<float>(nodes[0].elements.size()) / static_cast<float>(elements.size());
    if (share < threshold)
        return;
    uint32_t straddling[3] = {};
    for (Element element : elements) {
        math3d::BoundingBox box;
        proxy->GetBoundingBox(box, element);
        for (int axis = 0; axis < 3; ++axis) {
            // Negates both side tests of FileIntoChild, so it counts the axes that hold an element
            // back at the root.
            if (!(box.max[axis] < rootCenter[axis]) && !(box.min[axis] >= rootCenter[axis]))
                ++straddling[axis];
        }
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (straddling[a] > straddling[axis])
            axis = a;
    }
    // Twice as long on that axis, towards the negative side.
    bounds.min[axis] -= 2.0f * bounds.halfExtents[axis];
    bounds.halfExtents = (bounds.max - bounds.min) * 0.5f;
    Reset();
    // Insert appends to the member list, so the old one is moved out before it is walked.
    std::deque<Element> again;
    again.swap(elements);
    for (Element element : again)
        Insert(element);
}

template <typename Element, uint32_t Capacity>
void Octree<Element, Capacity>::Rank(uint16_t node) {
    for (Element element : nodes[node].elements)
        visitOrder.push_back(element);
    for (uint16_t child : nodes[node].children) {
        if (child != kNoChild)
            Rank(child);
    }
}

template <typename Element, uint32_t Capacity>
void Octree<Element, Capacity>::LayOutNearest() {
    visitOrder.clear();
    visitOrder.reserve(elements.size());
    Rank(0);
    std::vector<BoxHierarchy::SlotBox> boxes(visitOrder.size());
    for (size_t rank = 0; rank < visitOrder.size(); ++rank) {
        math3d::BoundingBox box;
        proxy->GetBoundingBox(box, visitOrder[rank]);
        for (int axis = 0; axis < 3; ++axis) {
            // A box the slabs cannot order is left to the octant walk.
            if (!std::isfinite(box.min[axis]) || !std::isfinite(box.max[axis])) {
                hierarchy.Clear();
                visitOrder.clear();
                return;
            }
            // The slot number is the rank, which is how NearestFirst gets from a hierarchy slot
            // back to the element.
            boxes[rank].lower[axis] = box.min[axis];
            boxes[rank].upper[axis] = box.max[axis];
        }
    }
    hierarchy.Build(boxes);
}

template <typename Element, uint32_t Capacity>
bool Octree<Element, Capacity>::RayQuery(uint16_t node, const Vector3& center, float halfSize,
                                         QueryContext& context) const {
    const float radius = halfSize * kCellSphere;
    if (Segment::DistanceToPoint(*context.ray, center, false) > radius)
        return true;
    // The farthest value is a ray parameter, hence the product with the direction's length: with
    // length 10 and farthest 0.5, a sphere that begins 6 away is skipped. Skipping returns true,
    // as false would end the whole query.
    if ((center - context.ray->origin).Length() - radius > context.ray->direction.Length() * context.farthest)
        return true;
    for (Element element : nodes[node].elements) {
        const float farthest = context.callback->OnElement(element);
        if (farthest == 0.0f)
            return false;
        // The limit only shrinks, and the context is shared by the recursion, so a hit in one cell
        // prunes the cells visited after it.
        context.farthest = std::min(context.farthest, farthest);
    }
    const float childHalf = halfSize * 0.5f;
    for (int octant = 0; octant < 8; ++octant) {
        const uint16_t child = nodes[node].children[octant];
        if (child != kNoChild && !RayQuery(child, ChildCenter(center, childHalf, octant), childHalf, context))
            return false;
    }
    return true;
}

// The member bodies are in this source file, so another element type or capacity needs its own
// instantiation here.
template class Octree<uint32_t, 32>;

}  // namespace zubo::world
