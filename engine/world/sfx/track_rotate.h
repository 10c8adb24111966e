#pragma once

#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_motion.h"

namespace zubo::world {

struct RotateTrackParams;

// A turn about a fixed axis; a zero axis leaves the transform as it was.
class TrackRotate final : public TrackBase {
public:
    TrackRotate() : TrackBase(kRotate) {}

    void GetKindVector(Vector3& out) const override { out = axis; }
    bool InitFromSfxData(const SfxTrackBaseData& description, int32_t flag) override;
    bool SetParams(const TrackParams& params) override;
    void ComputePose() override;
    bool IsStatic() const override { return motion.mode == TrackMotion::kConstant; }

private:
    Vector3 axis{0.0f, 1.0f, 0.0f};
    Vector3 front{0.0f, 0.0f, 1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    TrackMotion motion;
};

}  // namespace zubo::world
