#pragma once

#include <array>

namespace zubo::world::testing {

struct TwoBoneCase {
    float d, a, b;
    bool solvable;
    float hip, knee;
};

struct IKChainCase {
    int count;
    float positions[6][3];
    float rotations[6][4];
    float target[3];
};

struct ColliderCase {
    float centre[3];
    float radius, height;
    int axis, mode;
    float bone[16], offset[16], world[16];
    float point[3];
    float pointRadius, scale;
    float expected[3];
};

// numpy's law of cosines, forward kinematics and closest points
// (tests/fixtures/anim/make_ik_expectations.py).
#include "ik_expectations.inc"

}  // namespace zubo::world::testing
