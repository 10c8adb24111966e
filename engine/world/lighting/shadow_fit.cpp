#include "engine/world/lighting/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/i_camera_base.h"
#include "engine/world/model_objects/basket_bounds.h"
#include "engine/world/lighting/light_view_basis.h"

namespace zubo::world {
namespace {

// A near plane of 0 would keep the camera's previous one.
constexpr float kNearestClip = 0.001f;
// How far beyond a fixed box the light stands, and where its depths start.
constexpr float kBoxLightDistance = 150.0f;
constexpr float kFarthestDepth = 100000.0f;
// The warp's lower bounds of the near distance (fitted to the view, or to a fixed box).
constexpr float kMinViewNear = 1.0f;
constexpr float kMinBoxNear = 20.0f;
constexpr float kWarpNearBias = 0.1f;
// The remap after the warp: x and y kept, the warped depth moved into 0.5 ... 2.5.
constexpr float kRemapSize = 2.0f;
constexpr float kRemapNear = 0.5f;
constexpr float kRemapFar = 2.5f;
constexpr float kRemapLift = 1.5f;

bool Fail(ShadowFitResult& out) {
    out.shadowMatrix = Matrix::Zero();
    return false;
}

Matrix Placed(const Matrix& rotation, const Vector3& eye) {
    Matrix view = rotation;
    view.SetTranslation(eye);
    view.Inverse();
    return view;
}

// Calls visit with the eight corners of every box, in box order; nothing is stored, so a frame's fit
// allocates nothing.
template <typename Visit>
void ForEachCorner(const std::vector<math3d::BoundingBox>& boxes, Visit&& visit) {
    for (const math3d::BoundingBox& box : boxes) {
        for (int corner = 0; corner < 8; ++corner)
            visit(Vector3((corner & 1) != 0 ? box.max.x : box.min.x, (corner & 2) != 0 ? box.max.y : box.min.y,
                          (corner & 4) != 0 ? box.max.z : box.min.z));
    }
}

// Light-space y and z swap places: the warp looks along the view's side of the light.
Matrix SwapYZ() {
    Matrix swap = Matrix::Zero();
    swap.m[0][0] = swap.m[1][2] = swap.m[2][1] = swap.m[3][3] = 1.0f;
    return swap;
}

// The padded extent: one step of a tenth of the extent, less what the extent leaves over.
float Padded(float extent) {
    const float step = std::pow(10.0f, std::log10(0.1f * extent));
    return extent + (step - std::fmod(extent, step));
}

}  // namespace

bool FitUnwarped(const math3d::BoundingBox& casters, const Vector3& direction, const ShadowClip& clip,
                 render::ICameraBase& camera, ShadowFitResult& out) {
    if (casters.valid == 0)
        return Fail(out);
    const Vector3 d = direction.Normalized();
    const Matrix rotation = LightViewRotation(d);
    Matrix toLight = rotation;
    toLight.Inverse();
    math3d::BoundingBox lightBox = casters;
    lightBox.Transform(toLight);
    float size[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = lightBox.max[axis] - lightBox.min[axis];
        // No extent pads to NaN: nothing is fitted.
        if (!(extent > 0.0f) || !std::isfinite(extent))
            return Fail(out);
        size[axis] = Padded(extent);
    }
    const Vector3 eye = casters.GetCenter() - d * std::fabs(clip.lightDistanceOffset + lightBox.halfExtents.z);
    const Matrix view = Placed(rotation, eye);
    camera.SetViewMatrix(view);
    camera.SetOrthographic(size[0], size[1], clip.nearClip, size[2] + clip.farClip);
    out.view = view;
    out.shadowMatrix = view * camera.GetProjection(false);
    return true;
}

bool FitWarped(const WarpInputs& inputs, render::ICameraBase& camera, ShadowFitResult& out) {
    const Vector3 d = inputs.direction.Normalized();
    const Vector3 v = inputs.viewDirection.Normalized();
    const float sine = d.Cross(v).Length();
    if (!(sine > kMinWarpSine) || inputs.focus.empty() || inputs.casters.empty())
        return Fail(out);
    // Light space: z along the light, y the view direction seen from the light, the eye at the origin.
    const Vector3 left = d.Cross(v).Normalized();
    const Matrix lightView = Placed(Matrix::FromDirectionAndUp(d, left.Cross(d).Normalized()), inputs.eye);
    Vector3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
    Vector3 high = low * -1.0f;
    ForEachCorner(inputs.focus, [&](const Vector3& corner) {
        const Vector3 point = corner * lightView;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], point[axis]);
            high[axis] = std::max(high[axis], point[axis]);
        }
    });
    const bool fixed = inputs.fixedExtent > 0.0f;
    const float depth = fixed ? 2.0f * inputs.fixedExtent : high.y - low.y;
    const float zNear = std::max(fixed ? kMinBoxNear : kMinViewNear, low.y);
    const float n = (std::sqrt((zNear + depth) * zNear) + zNear) / (2.0f * sine) * inputs.warpFactor + kWarpNearBias;
    if (!(n > 0.0f) || !std::isfinite(n))
        return Fail(out);
    // The warp's centre stands n before the focus, midway along the light.
    Matrix warp = Matrix::MakeTranslation(0.0f, -(low.y - n), -(low.z + high.z) * 0.5f) * SwapYZ();
    float widest = 0.0f, tallest = 0.0f, farthest = 0.0f;
    ForEachCorner(inputs.focus, [&](const Vector3& corner) {
        const Vector3 w = (corner * lightView) * warp;
        widest = std::max(widest, std::fabs(w.x / w.z));
        tallest = std::max(tallest, std::fabs(w.y / w.z));
        farthest = std::max(farthest, w.z);
    });
    widest = std::max(widest, 1e-6f);
    tallest = std::max(tallest, 1e-6f);
    // The height covers the light's depth of the focus, which becomes the map's depth.
    camera.SetPerspective(std::atan(tallest) / std::numbers::pi_v<float> * 360.0f, widest / tallest, n,
                          std::max(farthest, n * 1.001f));
    const Matrix perspective = camera.GetProjection(false);
    camera.SetOrthographic(kRemapSize, kRemapSize, kRemapNear, kRemapFar);
    const Matrix remap = SwapYZ() * Matrix::MakeTranslation(0.0f, 0.0f, kRemapLift) * camera.GetProjection(false);
    Matrix projection = warp * perspective * remap;
    const Matrix toMap = lightView * projection;
    float xLow = 1.0f, xHigh = -1.0f, yLow = 1.0f, yHigh = -1.0f;
    bool any = false;
    ForEachCorner(inputs.casters, [&](const Vector3& p) {
        const float w = p.x * toMap.m[0][3] + p.y * toMap.m[1][3] + p.z * toMap.m[2][3] + toMap.m[3][3];
        if (!(w > 0.0f))
            return;
        const float x = (p.x * toMap.m[0][0] + p.y * toMap.m[1][0] + p.z * toMap.m[2][0] + toMap.m[3][0]) / w;
        const float y = (p.x * toMap.m[0][1] + p.y * toMap.m[1][1] + p.z * toMap.m[2][1] + toMap.m[3][1]) / w;
        xLow = any ? std::min(xLow, x) : x;
        xHigh = any ? std::max(xHigh, x) : x;
        yLow = any ? std::min(yLow, y) : y;
        yHigh = any ? std::max(yHigh, y) : y;
        any = true;
    });
    xLow = std::clamp(xLow, -1.0f, 1.0f);
    xHigh = std::clamp(xHigh, -1.0f, 1.0f);
    yLow = std::clamp(yLow, -1.0f, 1.0f);
    yHigh = std::clamp(yHigh, -1.0f, 1.0f);
    if (!any || !(xHigh > xLow) || !(yHigh > yLow))
        return Fail(out);
    Matrix square;
    square.m[0][0] = 2.0f / (xHigh - xLow);
    square.m[1][1] = 2.0f / (yHigh - yLow);
    square.m[3][0] = -(xHigh + xLow) / (xHigh - xLow);
    square.m[3][1] = -(yHigh + yLow) / (yHigh - yLow);
    projection = projection * square;
    camera.SetViewMatrix(lightView);
    camera.SetProjectionMatrix(projection);
    out.view = lightView;
    out.shadowMatrix = lightView * projection;
    return true;
}

math3d::BoundingBox NarrowBox(const BoxFitInputs& inputs) {
    if (inputs.keepBox)
        return inputs.box;
    math3d::BoundingBox reach;
    for (const math3d::BoundingBox& caster : inputs.casters)
        GrowBounds(reach, caster);
    for (const Vector3& corner : inputs.viewCorners)
        GrowBounds(reach, math3d::BoundingBox::FromCenter(corner, Vector3(0.0f, 0.0f, 0.0f)));
    if (reach.valid == 0)
        return inputs.box;
    math3d::BoundingBox narrowed;
    for (int axis = 0; axis < 3; ++axis) {
        narrowed.min[axis] = std::max(inputs.box.min[axis], reach.min[axis]);
        narrowed.max[axis] = std::min(inputs.box.max[axis], reach.max[axis]);
        // Nothing of the box is reached: it stays whole.
        if (narrowed.min[axis] > narrowed.max[axis])
            return inputs.box;
    }
    narrowed.halfExtents = (narrowed.max - narrowed.min) * 0.5f;
    narrowed.valid = 1;
    return narrowed;
}

bool FitBox(const BoxFitInputs& inputs, render::ICameraBase& camera, ShadowFitResult& out) {
    const math3d::BoundingBox box = NarrowBox(inputs);
    const Vector3 d = inputs.direction.Normalized();
    const Matrix rotation = LightViewRotation(d);
    Matrix toLight = rotation;
    toLight.Inverse();
    math3d::BoundingBox lightBox = box;
    lightBox.Transform(toLight);
    const Matrix view = Placed(rotation, box.GetCenter() - d * (lightBox.halfExtents.z + kBoxLightDistance));
    if (inputs.casters.empty())
        return Fail(out);
    float reachX = 0.0f, reachY = 0.0f, nearest = kFarthestDepth, farthest = 0.0f;
    ForEachCorner(inputs.casters, [&](const Vector3& corner) {
        const Vector3 q = corner * view;
        reachX = std::max(reachX, std::fabs(q.x));
        reachY = std::max(reachY, std::fabs(q.y));
        nearest = std::min(nearest, q.z);
        farthest = std::max(farthest, q.z);
    });
    // Receivers lie behind the casters, within the box.
    const float half = std::max({box.halfExtents.x, box.halfExtents.y, box.halfExtents.z});
    const float width = 2.0f * inputs.widthScale * std::max(reachX, reachY);
    const float nearZ = std::max(nearest, kNearestClip);
    const float farZ = farthest + half;
    if (!(width > 0.0f) || !(farZ > nearZ))
        return Fail(out);
    camera.SetViewMatrix(view);
    camera.SetOrthographic(width, width, nearZ, farZ);
    out.view = view;
    out.shadowMatrix = view * camera.GetProjection(false);
    return true;
}

}  // namespace zubo::world
