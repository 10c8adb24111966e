/*
 * Drives a node's additional transform from a look-at camera. Each vector setter stores its value
 * and rebuilds the whole matrix through updateTransform, which does nothing while no target is
 * bound. The orbit variant turns its start values into radians when it starts, then on every
 * update computes a new eye from spherical coordinates and passes it to setEye, which is how the
 * motion reaches the node.
 */
#include "engine/mirel2d/mirel/actions/action_camera.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/actions/action_reverse_targeted.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

namespace {

constexpr float kCameraPi = 3.1415927f;
constexpr float kCameraDegreesToRadians = 0.017453292f;
constexpr float kCameraRadiansToDegrees = 57.29578f;
constexpr float kInverseFltEpsilon = 8388608.0f;

// Computed in double and narrowed, so callers keep working in float.
float narrowedSin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float narrowedCos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }

}  // namespace

void ActionCamera::setEye(const Vec3& value) {
    eye = value;
    updateTransform();
}

void ActionCamera::setEye(float x, float y, float z) { setEye(Vec3(x, y, z)); }

void ActionCamera::setCenter(const Vec3& value) {
    center = value;
    updateTransform();
}

void ActionCamera::setUp(const Vec3& value) {
    up = value;
    updateTransform();
}

// Wraps this very object rather than a copy, so the reversed action drives the same instance and
// its state.
ActionInterval* ActionCamera::reverse() const { return ReverseTime::create(const_cast<ActionCamera*>(this)); }

ActionCamera* ActionCamera::clone() const {
    auto* copy = new (std::nothrow) ActionCamera();
    if (copy != nullptr) {
        copy->autorelease();
    }
    return copy;
}

void ActionCamera::updateTransform() {
    if (target == nullptr) {
        return;
    }
    Mat4 look;
    Mat4::createLookAt(eye, center, up, &look);
    const Vec2& anchor = target->getAnchorPointInPoints();
    bool aboutAnchor = !anchor.equals(Vec2::ZERO);
    Mat4 transform;
    // The look-at matrix is bracketed by a move to the anchor and one back, so the view turns
    // about the anchor instead of the node's origin. For a zero anchor both moves would be
    // identities and are skipped.
    if (aboutAnchor) {
        transform.translate(anchor.x, anchor.y, 0.0f);
    }
    transform = transform * look;
    if (aboutAnchor) {
        transform.translate(-anchor.x, -anchor.y, 0.0f);
    }
    target->setAdditionalTransform(&transform);
}

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return autoreleasedIfInitialised(new (std::nothrow) OrbitCamera(), [&](OrbitCamera* made) {
        return made->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    });
}

bool OrbitCamera::initWithDuration(float seconds, float startRadius, float radiusChange, float startAngleZ,
                                   float angleZChange, float startAngleX, float angleXChange) {
    ActionInterval::initWithDuration(seconds);
    radius = startRadius;
    deltaRadius = radiusChange;
    angleZ = startAngleZ;
    deltaAngleZ = angleZChange;
    angleX = startAngleX;
    deltaAngleX = angleXChange;
    // The changes can be converted right away; the start angles wait for startWithTarget, since
    // they may still be NaN here.
    radDeltaZ = deltaAngleZ * kCameraDegreesToRadians;
    radDeltaX = deltaAngleX * kCameraDegreesToRadians;
    return true;
}

// Zenith is measured from the +z axis, azimuth from +x within the xy plane. The default eye (0, 0,
// FLT_EPSILON) about a zero centre gives zenith acos(1) = 0, azimuth 0 and radius 1.
void OrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) const {
    float x = eye.x - center.x;
    float y = eye.y - center.y;
    float z = eye.z - center.z;
    double xx = static_cast<double>(x) * x;
    double yy = static_cast<double>(y) * y;
    double zz = static_cast<double>(z) * z;
    auto r = static_cast<float>(std::sqrt(xx + yy + zz));
    auto s = static_cast<float>(std::sqrt(xx + yy));
    // An eye straight along z has no extent in the xy plane. Since y is 0 too, the substitute
    // makes the quotient 0 and the azimuth 0, where 0 / 0 would give NaN. The same guard on r
    // gives an eye at the centre a zenith of 90 degrees.
    if (s == 0.0f) {
        s = FLT_EPSILON;
    }
    if (r == 0.0f) {
        r = FLT_EPSILON;
    }
    *zenith = static_cast<float>(std::acos(static_cast<double>(z / r)));
    // asin covers only -90 to 90 degrees, so a negative x is mirrored: an offset in the direction
    // (-1, 1, 0) yields 45 here and 180 - 45 = 135 as azimuth.
    auto sideways = static_cast<float>(std::asin(static_cast<double>(y / s)));
    *azimuth = x < 0.0f ? kCameraPi - sideways : sideways;
    *newRadius = r * kInverseFltEpsilon;
}

void OrbitCamera::startWithTarget(Node* node) {
    ActionCamera::startWithTarget(node);
    float fromEyeRadius;
    float zenith;
    float azimuth;
    sphericalRadius(&fromEyeRadius, &zenith, &azimuth);
    // The resolved value overwrites the NaN, so starting the same action again reuses it and does
    // not read the eye anew.
    if (std::isnan(radius)) {
        radius = fromEyeRadius;
    }
    if (std::isnan(angleZ)) {
        angleZ = zenith * kCameraRadiansToDegrees;
    }
    if (std::isnan(angleX)) {
        angleX = azimuth * kCameraRadiansToDegrees;
    }
    radZ = angleZ * kCameraDegreesToRadians;
    radX = angleX * kCameraDegreesToRadians;
}

void OrbitCamera::update(float t) {
    // With radius 1, zenith 0 changing by 90 degrees and azimuth 0, t = 0.5 gives za = 45 degrees
    // and an eye offset of about (0.707, 0, 0.707) times FLT_EPSILON.
    float r = (radius + deltaRadius * t) * FLT_EPSILON;
    float za = radZ + radDeltaZ * t;
    float xa = radX + radDeltaX * t;
    setEye(narrowedSin(za) * narrowedCos(xa) * r + center.x, narrowedSin(za) * narrowedSin(xa) * r + center.y,
           narrowedCos(za) * r + center.z);
}

OrbitCamera* OrbitCamera::clone() const {
    return create(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
}

}  // namespace mirel2d
