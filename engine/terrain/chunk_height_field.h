#pragma once

#include <cstdint>
#include <vector>

#include "engine/terrain/chunk_grid.h"

namespace zubo::terrain {

// A chunk's heights as a height field wants them: rows reversed, sample (c, r) the height of vertex
// (c, b - r), with a hole byte a sample (0 on the last row and column), and the range of the samples.
struct HeightFieldSamples {
    std::vector<float> heights;
    std::vector<uint8_t> holes;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

HeightFieldSamples BuildHeightFieldSamples(const std::vector<float>& heights, int32_t b, const HoleMap& holes);

}  // namespace zubo::terrain
