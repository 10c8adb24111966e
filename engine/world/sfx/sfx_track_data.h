#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class TrackBase;

// The motion track description of an effect node, named by its "TrackType" (0 to 7). Immutable once
// read; owned by the node's data. Every Read takes its defaults for missing attributes.
class SfxTrackBaseData {
public:
    // The "TrackType" values.
    enum Type : uint32_t {
        kFixPoint = 0,
        kLine = 1,
        kCircle = 2,
        kRotate = 3,
        kScale = 4,
        kSampled = 5,
        kFlyInBox = 6,
        kEllipse = 7,
    };
    // "CycleType" values.
    enum Cycle : uint32_t { kLoop = 0, kPingPong = 1, kOnce = 2 };

    virtual ~SfxTrackBaseData() = default;
    virtual void Read(utils::IXmlDoc& node) = 0;
};

// "TrackFixPoint": a fixed direction with a roll.
class SfxTrackDirectionData : public SfxTrackBaseData {
public:
    static constexpr size_t kForwardField = 128;
    void Read(utils::IXmlDoc& node) override;

    Vector3 forward{0.0f, 0.0f, 1.0f};
    // Radians.
    float roll = 0.0f;
};

// "TrackLine": from StartPos to EndPos over TimeLen seconds.
class SfxTrackLineData : public SfxTrackBaseData {
public:
    void Read(utils::IXmlDoc& node) override;

    Vector3 startPos;
    Vector3 endPos;
    float timeLen = 0.0f;
    uint32_t cycleType = kPingPong;
    bool rotByTan = false;
};

// "TrackCircle": about AxesDir from StartAngle to EndAngle (degrees), at a radius over one cycle's 0 to 1.
class SfxTrackCircleData : public SfxTrackBaseData {
public:
    void Read(utils::IXmlDoc& node) override;

    Vector3 axesDir{0.0f, 1.0f, 0.0f};
    float timeLen = 0.0f;
    float startAngle = 0.0f;
    float endAngle = 360.0f;
    uint32_t cycleType = kLoop;
    math3d::Curve radius;
};

// "TrackEllipse": a circle whose second radius is the Z extent.
class SfxTrackEllipseData : public SfxTrackCircleData {
public:
    void Read(utils::IXmlDoc& node) override;

    math3d::Curve secondRadius;
};

// "TrackRotate": the axis and angles count only with a TimeLen above 0.
class SfxTrackRotateData : public SfxTrackBaseData {
public:
    void Read(utils::IXmlDoc& node) override;

    float timeLen = 0.0f;
    uint32_t cycleType = kLoop;
    Vector3 axesDir{0.0f, 1.0f, 0.0f};
    float startAngle = 0.0f;
    float endAngle = 360.0f;
};

// "TrackScale": one curve per axis over one cycle's 0 to 1.
class SfxTrackScaleData : public SfxTrackBaseData {
public:
    void Read(utils::IXmlDoc& node) override;

    float timeLen = 0.0f;
    int32_t cycleType = kPingPong;
    bool yzCopyFromX = false;
    math3d::Curve xScale;
    math3d::Curve yScale;
    math3d::Curve zScale;
};

// "TrackSampled": a track file played with offsets.
class SfxTrackSampleData : public SfxTrackBaseData {
public:
    // At most 259 characters and the terminator; a longer name is refused (logged) and left empty.
    static constexpr size_t kNameField = 260;
    void Read(utils::IXmlDoc& node) override;

    char trackSampledName[kNameField] = {};
    float timeLen = 1.0f;
    Vector3 translation;
    Vector3 rotate;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    // Its default follows "trkLoop" (not kept): looping without it, once when it is false.
    uint32_t cycleType = kLoop;
};

// The element a "TrackType" names; null for unknown types.
const char* TrackElementName(uint32_t trackType);
// The description of the type (none for 6 and unknown types), not read yet.
SfxTrackBaseData* CreateTrackDescription(uint32_t trackType);
// The running motion track of a node's description, with one reference for the caller; null for types
// without one, or when the track refuses the description.
TrackBase* CreateEffectTrack(uint32_t trackType, const SfxTrackBaseData& description);

}  // namespace zubo::world
