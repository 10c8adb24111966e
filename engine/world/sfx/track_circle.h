#pragma once

#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_motion.h"

namespace zubo::world {

// A point on a circle about an axis, at a radius that follows a curve over the clock's cycle.
class TrackCircle : public TrackBase {
public:
    TrackCircle() : TrackBase(kCircle) {}

    void GetKindVector(Vector3& out) const override { out = axis; }
    bool InitFromSfxData(const SfxTrackBaseData& description, int32_t flag) override;
    bool SetParams(const TrackParams&) override { return false; }
    void ComputePose() override;
    bool IsStatic() const override { return motion.mode == TrackMotion::kConstant; }

    float GetAngle() const { return angle; }

protected:
    explicit TrackCircle(uint32_t type) : TrackBase(type) {}
    // The rotation at the current angle and the clock's time as a fraction of its length.
    math3d::Matrix3 Turn();
    float CycleFraction() const;
    // The cycle mode and keys of a description's radius, interpolated linearly; (0, 0) when empty.
    static math3d::Curve RadiusCopy(const math3d::Curve& from);

    Vector3 axis{0.0f, 1.0f, 0.0f};
    math3d::Matrix3 basis;
    TrackMotion motion;
    float angle = 0.0f;
    math3d::Curve radius;
};

// A circle whose Z extent follows a second radius.
class TrackEllipse final : public TrackCircle {
public:
    TrackEllipse() : TrackCircle(kEllipse) {}

    bool InitFromSfxData(const SfxTrackBaseData& description, int32_t flag) override;
    void ComputePose() override;

private:
    math3d::Curve secondRadius;
};

}  // namespace zubo::world
