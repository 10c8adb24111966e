/*
 * Converts rotations between the engine's row-vector matrices and Bullet's column-vector ones,
 * transposing and mirroring z in one pass.
 */
#include "engine/collision/bullet/frame_conversion.h"

namespace zubo::collision {
namespace {

constexpr float kAxisSign[3] = {1.0f, 1.0f, -1.0f};

}  // namespace

btMatrix3x3 ToPhysics(const math3d::Matrix3& rotation) {
    btMatrix3x3 basis;
    for (int i = 0; i < 3; ++i) {
        // The sign changes only where exactly one index is 2: basis[0][2] is -m[2][0], while
        // basis[2][2] is m[2][2].
        for (int j = 0; j < 3; ++j)
            basis[i][j] = kAxisSign[i] * rotation.m[j][i] * kAxisSign[j];
    }
    return basis;
}

math3d::Matrix3 FromPhysics(const btMatrix3x3& basis) {
    math3d::Matrix3 rotation;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            rotation.m[i][j] = kAxisSign[i] * basis[j][i] * kAxisSign[j];
    }
    return rotation;
}

}  // namespace zubo::collision
