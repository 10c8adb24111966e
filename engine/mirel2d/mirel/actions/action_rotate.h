#pragma once

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/math/vec3.h"

namespace mirel2d {

// Turns the target by angles in degrees: the two rotation skews, or with a Vec3 all three axes.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, float angleX, float angleY);
    static RotateBy* create(float duration, const Vec3& angles);

    size_t GetMemSize() const override { return sizeof(RotateBy); }
    // Without the 3D flag only the x and y angles count.
    bool initWithDuration(float duration, const Vec3& angles, bool is3D);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* reverse() const override;
    RotateBy* clone() const override;

private:
    RotateBy() = default;

    bool is3D = false;
    Vec3 deltaAngle;
    Vec3 startAngle;
};

// Turns the target to angles, the short way round: the start is wrapped to a turn and the
// difference kept within half a turn.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);
    static RotateTo* create(float duration, const Vec3& angles);

    size_t GetMemSize() const override { return sizeof(RotateTo); }
    // Without the 3D flag only the x and y angles count.
    bool initWithDuration(float duration, const Vec3& angles, bool is3D);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* reverse() const override { return nullptr; }
    RotateTo* clone() const override;

private:
    RotateTo() = default;

    bool is3D = false;
    Vec3 destinationAngle;
    Vec3 startAngle;
    Vec3 differenceAngle;
};

}  // namespace mirel2d
