#pragma once

#include <cfloat>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/math/vec3.h"

namespace mirel2d {

// Keeps an eye, a centre and an up vector and installs their look-at matrix, turned about the
// target's anchor point, as the target's additional transform, which stays after the action.
// The eye sits a few FLT_EPSILON from the centre: only its direction counts.
class ActionCamera : public ActionInterval {
public:
    ActionCamera() = default;

    const Vec3& getEye() const { return eye; }
    const Vec3& getCenter() const { return center; }
    const Vec3& getUp() const { return up; }
    // Without a target (before a start, after a stop) the vectors are only stored.
    void setEye(const Vec3& value);
    void setEye(float x, float y, float z);
    void setCenter(const Vec3& value);
    void setUp(const Vec3& value);

    // The same move played backwards.
    ActionInterval* reverse() const override;
    // Takes nothing of this action: no duration, the default eye, centre and up.
    ActionCamera* clone() const override;

protected:
    void updateTransform();

    Vec3 center;
    Vec3 eye{0.0f, 0.0f, FLT_EPSILON};
    Vec3 up{0.0f, 1.0f, 0.0f};
};

// Moves the eye over a sphere around the centre: radius (in FLT_EPSILON units), zenith and
// azimuth angles (degrees), each from a start by a change. A start that is not a number is taken
// from the eye the action has when it starts.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);

    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // With the starts as they are now: taken from the eye once the action started.
    OrbitCamera* clone() const override;

private:
    OrbitCamera() = default;
    // The eye relative to the centre: radius in FLT_EPSILON units, zenith and azimuth in radians.
    void sphericalRadius(float* newRadius, float* zenith, float* azimuth) const;

    float radius = 0.0f;
    float deltaRadius = 0.0f;
    float angleZ = 0.0f;
    float deltaAngleZ = 0.0f;
    float angleX = 0.0f;
    float deltaAngleX = 0.0f;
    float radZ = 0.0f;
    float radDeltaZ = 0.0f;
    float radX = 0.0f;
    float radDeltaX = 0.0f;
};

}  // namespace mirel2d
