#pragma once

#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_motion.h"

namespace zubo::world {

struct TranslateTrackParams;

// A straight motion from a start point along a direction, optionally facing along it.
class TrackTranslate : public TrackBase {
public:
    TrackTranslate() : TrackBase(kTranslate) {}

    bool SetParams(const TrackParams& params) override;
    void ComputePose() override;
    bool IsStatic() const override { return motion.mode == TrackMotion::kConstant; }

    const TrackMotion& GetMotion() const { return motion; }

protected:
    explicit TrackTranslate(uint32_t type) : TrackBase(type) {}
    bool SetTranslation(const TranslateTrackParams& record);

    Vector3 start;
    Vector3 direction;
    TrackMotion motion;
    bool faceAlongMotion = false;
};

// The line between two points of an effect node's "TrackLine", over its TimeLen.
class TrackLine final : public TrackTranslate {
public:
    TrackLine() : TrackTranslate(kLine) {}

    bool InitFromSfxData(const SfxTrackBaseData& description, int32_t flag) override;
    bool SetParams(const TrackParams& params) override;
};

}  // namespace zubo::world
