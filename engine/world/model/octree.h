#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/segment.h"
#include "engine/world/model/box_hierarchy.h"

namespace zubo::world {

// A spatial index of elements by their boxes for ray queries: a cube root cell over the bounds, a
// leaf splitting into its eight octants once it holds `Capacity` elements, elements that straddle a
// cell's centre planes staying in that cell, at most four levels below the root. Nodes are only ever
// appended and keep their numbers. Built once, then read; main thread. The rebuild also lays the
// elements out for closest-hit walks: each element's rank is its place in the order the octant
// walk offers them, and a box hierarchy over their boxes finds them nearest first.
template <typename Element, uint32_t Capacity>
class Octree {
public:
    static constexpr uint16_t kNoChild = 0xFFFF;
    static constexpr int kDepthBudget = 4;

    // The boxes of the elements while the tree is built; queries never ask it.
    class IBoundingBoxProxy {
    public:
        virtual ~IBoundingBoxProxy() = default;
        virtual void GetBoundingBox(math3d::BoundingBox& out, Element element) = 0;
    };

    // 0.0 ends the whole query; any other answer is the farthest parameter still of interest.
    class IQueryCallBack {
    public:
        virtual ~IQueryCallBack() = default;
        virtual float OnElement(Element element) = 0;
    };

    struct Node {
        uint16_t children[8] = {kNoChild, kNoChild, kNoChild, kNoChild, kNoChild, kNoChild, kNoChild, kNoChild};
        std::vector<Element> elements;
        bool split = false;
    };

    // What a query carries down the tree.
    struct QueryContext {
        IQueryCallBack* callback;
        const Segment* ray;
        float farthest;
    };

    Octree(const math3d::BoundingBox& bounds, IBoundingBoxProxy* proxy);

    void Insert(Element element);
    // Once, right after the last insertion: when the root itself keeps at least `threshold` of the
    // elements, the bounds double along the axis most elements straddle and the tree is built again.
    // Then the elements are laid out for NearestFirst.
    void Rebuild(float threshold);
    // False when a callback ended the query.
    bool RayQuery(uint16_t node, const Vector3& center, float halfSize, QueryContext& context) const;
    // From the root.
    bool RayQuery(QueryContext& context) const { return RayQuery(0, rootCenter, rootHalfSize, context); }

    // Whether the elements are laid out for NearestFirst: from the rebuild until the next insertion,
    // unless an element's box is not finite.
    bool HasNearestLayout() const { return !hierarchy.Empty(); }
    // Calls visit(element, rank) for the elements whose boxes the ray may meet at a parameter from
    // 0 to `farthest`, nearer boxes first; `farthest` is read again as the visitor narrows it.
    template <typename Visit>
    void NearestFirst(const Segment& ray, const float& farthest, Visit&& visit) const {
        hierarchy.Walk(ray, farthest, [&](uint32_t rank) { visit(visitOrder[rank], rank); });
    }

    const math3d::BoundingBox& GetBounds() const { return bounds; }
    const Vector3& GetRootCenter() const { return rootCenter; }
    float GetRootHalfSize() const { return rootHalfSize; }
    const Node& GetNode(uint16_t index) const { return nodes[index]; }
    size_t GetNodeCount() const { return nodes.size(); }
    const std::deque<Element>& GetElements() const { return elements; }

private:
    void Reset();
    void File(int depth, uint16_t node, const Vector3& center, float halfSize, Element element,
              const math3d::BoundingBox& box);
    bool FileIntoChild(int depth, uint16_t node, const Vector3& center, float halfSize, Element element,
                       const math3d::BoundingBox& box);
    void Split(int depth, uint16_t node, const Vector3& center, float halfSize);
    void Widen(float threshold);
    void LayOutNearest();
    void Rank(uint16_t node);

    Vector3 rootCenter;
    float rootHalfSize = 0.0f;
    math3d::BoundingBox bounds;
    std::deque<Node> nodes;
    std::deque<Element> elements;
    IBoundingBoxProxy* proxy;
    bool rebuilt = false;
    // The elements by rank, and the hierarchy over their boxes by the same numbers.
    std::vector<Element> visitOrder;
    BoxHierarchy hierarchy;
};

// The octree of one sub-mesh's triangles, by their number from the sub-mesh's first triangle.
using TriangleOctree = Octree<uint32_t, 32>;

extern template class Octree<uint32_t, 32>;

}  // namespace zubo::world
