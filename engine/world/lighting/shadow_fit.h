#pragma once

#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::render {
class ICameraBase;
}

namespace zubo::world {

// The fits of a light's shadow camera. Each sets the camera's view and projection and gives what the
// render light takes: the light view (its shadow view) and view times projection (its shadow matrix).
// A fit that finds nothing to cover leaves the camera and answers false with a zero shadow matrix.
struct ShadowFitResult {
    Matrix view;
    Matrix shadowMatrix = Matrix::Zero();
};

// The clip distances of a directional fit (options `render`/`ShadowMapLightDistanceOffset`,
// `ShadowMapNearClipZ`, `ShadowMapFarClipZ`).
struct ShadowClip {
    float lightDistanceOffset = 150.0f;
    float nearClip = 100.0f;
    float farClip = 400.0f;
};

// The orthographic fit around the casters' box, each light-space extent padded to its step; a box
// without extent on some axis (no caster, a flat one) has nothing to cover.
bool FitUnwarped(const math3d::BoundingBox& casters, const Vector3& direction, const ShadowClip& clip,
                 render::ICameraBase& camera, ShadowFitResult& out);

// A light-space perspective fit: the focus boxes (receivers and casters) set the warp, the casters'
// boxes the final fit of the map's square.
struct WarpInputs {
    Vector3 direction;
    Vector3 viewDirection;
    Vector3 eye;
    std::vector<math3d::BoundingBox> focus;
    std::vector<math3d::BoundingBox> casters;
    float warpFactor = 1.0f;
    // A fixed box's half size sets the warp distance in place of the focus depth; 0 for none.
    float fixedExtent = 0.0f;
};

// The sine of the angle between the view and the light; at most this, the fit is unwarped.
inline constexpr float kMinWarpSine = 0.001f;

bool FitWarped(const WarpInputs& inputs, render::ICameraBase& camera, ShadowFitResult& out);

// The orthographic fit of a fixed box in front of the camera: the light 150 beyond the box, the
// square from the casters' light-space corners times the width scale.
struct BoxFitInputs {
    Vector3 direction;
    math3d::BoundingBox box;
    std::vector<math3d::BoundingBox> casters;
    // The camera's view volume cut at the box's distance; the box narrows to it and the casters unless
    // the light keeps its radius.
    std::vector<Vector3> viewCorners;
    bool keepBox = false;
    float widthScale = 1.0f;
};

bool FitBox(const BoxFitInputs& inputs, render::ICameraBase& camera, ShadowFitResult& out);

// What a directional light's warped fit of mode B focuses on: the box narrowed as FitBox narrows it.
math3d::BoundingBox NarrowBox(const BoxFitInputs& inputs);

}  // namespace zubo::world
