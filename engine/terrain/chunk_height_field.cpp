/*
 * Copies a square vertex grid into height samples with the rows turned over, marking holes and
 * tracking the range in the same pass.
 */
#include "engine/terrain/chunk_height_field.h"

#include <algorithm>
#include <limits>

namespace zubo::terrain {

HeightFieldSamples BuildHeightFieldSamples(const std::vector<float>& heights, int32_t b, const HoleMap& holes) {
    HeightFieldSamples samples;
    const auto pitch = static_cast<size_t>(b + 1);
    samples.heights.resize(pitch * pitch);
    samples.holes.resize(pitch * pitch);
    samples.minimum = std::numeric_limits<float>::max();
    samples.maximum = -std::numeric_limits<float>::max();
    for (int32_t r = 0; r <= b; ++r) {
        for (int32_t c = 0; c <= b; ++c) {
            const size_t at = static_cast<size_t>(r) * pitch + static_cast<size_t>(c);
            const float h = heights[static_cast<size_t>(b - r) * pitch + static_cast<size_t>(c)];
            samples.heights[at] = h;
            // Sample row r shows cell row b - r, so r = 0 and c = b have no cell and get 0. With b
            // = 4, sample (2, 1) takes cell (2, 3).
            samples.holes[at] = (c < b && b - r < b && holes.IsHole(c, b - r)) ? 1 : 0;
            samples.minimum = std::min(samples.minimum, h);
            samples.maximum = std::max(samples.maximum, h);
        }
    }
    return samples;
}

}  // namespace zubo::terrain
