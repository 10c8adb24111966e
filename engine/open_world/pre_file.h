#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// One node of a visible-set tree: its box and the range of its ids in the id list.
struct PreViewNode {
    uint8_t leaf = 0;
    std::array<float, 3> centre{};
    std::array<float, 3> halfExtents{};
    uint16_t firstId = 0;
    uint16_t idCount = 0;
    // 0: no child.
    uint16_t firstChild = 0;
    uint16_t secondChild = 0;
};

// A ".pre" file: for a viewer inside a box, the ABT leaf ids it can see.
struct PreViewTree {
    std::vector<PreViewNode> nodes;
    std::vector<uint16_t> ids;
};

// Reads a whole ".pre" file. False for a file that is cut, counts more than it holds, whose children
// lie beyond the node count or reach a node twice, or whose id ranges leave the id list.
bool ReadPreFile(const uint8_t* bytes, size_t size, PreViewTree& out);

// Adds the ids of every node on the paths from the root to the nodes whose box holds the point strictly
// inside.
void CollectVisibleIds(const PreViewTree& tree, const Vector3& point, std::set<uint16_t>& ids);

// Whether the point lies strictly inside the box of that centre and half extents.
bool StrictlyInside(const std::array<float, 3>& centre, const std::array<float, 3>& halfExtents, const Vector3& point);

}  // namespace zubo::world
