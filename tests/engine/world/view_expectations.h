#pragma once

#include <cstdint>

namespace zubo::world::testing {

// One light of a block case, as make_view_lighting_expectations.py draws it.
struct LightBlockLight {
    uint32_t type;
    float position[3];
    float direction[3];
    float color[3];
    // Range, attenuation exponent, intensity.
    float values[3];
};
// A base block, a box and its lights, and the block numpy computes for them.
struct LightBlockCase {
    float base[18];
    float boxMin[3];
    float half[3];
    uint32_t lightCount;
    LightBlockLight lights[4];
    float expected[18];
};
// A world matrix and numpy's first three rows of its transpose.
struct InstanceRecordCase {
    float world[16];
    float rows[12];
};

#include "view_lighting_expectations.inc"

}  // namespace zubo::world::testing
