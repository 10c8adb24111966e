#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"

namespace zubo {

// A flat bounding-volume tree over a triangle list, one triangle a leaf. Nodes lie depth first, an
// inner node followed by its left and then its right subtree; an inner node's escape value is the
// size of its subtree, so a traversal skips a subtree without a stack. Built once, read-only after.
class TriangleBVH {
public:
    struct Node {
        math3d::BoundingBox box;
        // -1 for a leaf; the subtree's node count for an inner node.
        int32_t escape = -1;
        // A leaf's triangle in the list it was built from.
        uint32_t triangle = 0;
    };

    class BVHNodeCallback {
    public:
        virtual ~BVHNodeCallback() = default;
        // False stops the traversal.
        virtual bool ProcessNode(const Node* node) = 0;
    };

    struct Ray {
        Vector3 origin;
        // The segment: its length is the length tested.
        Vector3 segment;
    };

    // Positions are three floats a vertex; three indices a triangle.
    void Build(const float* positions, const uint16_t* indices, uint32_t triangleCount);
    // The box of every triangle; false when the tree has no node.
    bool GetBox(math3d::BoundingBox& out) const;

    // Every leaf whose box overlaps the query box, touching counting as overlap, in node order.
    void Query(BVHNodeCallback& callback, const math3d::BoundingBox& box) const;
    // Every leaf whose box the segment crosses, in node order.
    void RayQuery(BVHNodeCallback& callback, const Ray& ray) const;

    int32_t GetNodeCount() const { return static_cast<int32_t>(nodes.size()); }
    const Node& GetNode(int32_t index) const { return nodes[static_cast<size_t>(index)]; }

private:
    void BuildRange(uint32_t start, uint32_t end);
    uint32_t SplitIndex(uint32_t start, uint32_t end);

    Vector3 boxMin;
    Vector3 boxMax;
    std::vector<Node> nodes;
    std::vector<Node> leaves;
};

}  // namespace zubo
