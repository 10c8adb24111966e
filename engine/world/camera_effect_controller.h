#pragma once

#include <cmath>

#include "engine/math3d/matrix4.h"

namespace zubo::world {

// What the running camera effects (shakes, zooms, follows) make of a camera, as its camera reads it.
// No camera effect exists yet to drive it: it stays neutral unless its fields are set.
struct CameraEffectController {
    // The effect supplies the camera's whole world matrix.
    static constexpr int kWorldMatrixMode = 4;

    Matrix effectMatrix = Matrix::Identity();
    float fovScale = 1.0f;
    // Negative while no effect follows the look-at point.
    float followDistance = -1.0f;
    int mode = 0;
    Matrix worldMatrix = Matrix::Identity();
    bool changed = false;

    // Moves the running effects on, once per camera update.
    void Advance() {}
    bool IsNeutral() const {
        return std::fabs(fovScale - 1.0f) <= 0.0001f && effectMatrix == Matrix::Identity() && followDistance < 0.0f &&
               !changed && mode != kWorldMatrixMode;
    }
};

}  // namespace zubo::world
