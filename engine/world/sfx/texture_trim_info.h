#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// The outline that replaces a sprite's quad: points in texture units of each frame, one frame after the
// other, and the triangles over them.
struct TextureTrimInfo {
    // The inside bands' outer and inner rings of four.
    static constexpr uint32_t kInsidePoints = 8;

    bool insideTrimming = false;
    uint32_t pointsNumPerFrame = 0;
    std::vector<Vector2> points;
    std::vector<uint32_t> indices;

    bool IsEmpty() const { return indices.empty(); }
    uint32_t GetMemSize() const {
        return static_cast<uint32_t>(points.size() * sizeof(Vector2) + indices.size() * sizeof(uint32_t));
    }
};

// Reads the node's "TextureTrimInfo" into the info; without it the info stays empty. An outline whose
// triangles would reach past its points, or whose count per frame does not fit the points given or one
// vertex pool block, is logged and left empty.
void ReadTextureTrimInfo(utils::IXmlDoc& node, TextureTrimInfo& info);

}  // namespace zubo::world
