#pragma once

#include <array>
#include <string>
#include <vector>

namespace zubo::world {

// One irregular chunk of a large world, keyed by its name in the scene's chunk table.
struct IrregularChunk {
    std::array<float, 3> center = {};
    std::array<float, 3> halfSize = {};
    std::vector<std::array<float, 2>> convexHull;
    bool border = false;
    bool unreachable = false;
    bool indoor = false;
};

// A node linked to an irregular chunk.
struct ChunkLink {
    std::string node;
    std::string overlappingNode;
    float minDistanceSquared = 0.0f;
    std::array<float, 3> watcherPoint = {};
};

struct OverLargeEntry {
    std::array<float, 3> position = {};
    float rangeSquared = 0.0f;
    std::string sceneName;
};

}  // namespace zubo::world
