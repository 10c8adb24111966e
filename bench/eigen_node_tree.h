// The plain side of the scene graph benchmarks: a 100,000-node tree, four children a node, whose world
// placements Eigen recomputes from every node's local affine matrix, parents first.
#pragma once

#include <Eigen/Geometry>
#include <vector>

namespace zubo::bench {

constexpr int kTreeNodes = 100000;
constexpr int kTreeFanOut = 4;

// Parents before children: index i hangs under (i - 1) / kTreeFanOut.
inline int TreeParentOf(int index) { return (index - 1) / kTreeFanOut; }

inline void ComposeTree(const std::vector<Eigen::Affine3f>& local, std::vector<Eigen::Affine3f>& world) {
    world[0] = local[0];
    for (int i = 1; i < kTreeNodes; ++i)
        world[i] = world[TreeParentOf(i)] * local[i];
}

}  // namespace zubo::bench
