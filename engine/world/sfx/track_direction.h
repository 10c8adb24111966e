#pragma once

#include "engine/world/sfx/track_base.h"

namespace zubo::world {

// A fixed orientation facing a direction with a roll; it takes no parameter record.
class TrackDirection final : public TrackBase {
public:
    TrackDirection() : TrackBase(kDirection) {}

    bool InitFromSfxData(const SfxTrackBaseData& description, int32_t flag) override;
    bool SetParams(const TrackParams& params) override;
    void ComputePose() override;
    bool IsStatic() const override { return true; }

private:
    math3d::Matrix3 facing;
};

}  // namespace zubo::world
