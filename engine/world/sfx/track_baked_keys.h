#pragma once

#include <cstdint>
#include <vector>

namespace zubo::world {

// Keys a spline track baked at a fixed step, for a sampled track to play: the times, and for each
// channel one value a key (keyed) or a single value, or none (the channel's identity value).
struct TrackBakedKeys {
    uint8_t loop = 1;
    uint8_t tranType = 0;
    uint8_t rotationByTangent = 0;
    uint8_t keepUp = 1;
    std::vector<float> times;
    // x, y, z a position or scale; x, y, z, w a rotation.
    std::vector<float> positions;
    std::vector<float> rotations;
    std::vector<float> scales;
    uint8_t positionsKeyed = 0;
    uint8_t rotationsKeyed = 0;
    uint8_t scalesKeyed = 0;
};

}  // namespace zubo::world
