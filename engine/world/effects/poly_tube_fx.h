#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

class PolytubeFxData;

// The poly-tube effect (kind 12) as far as its GPU form reads it: the description's settings and the
// trail's point ring, which the trail's recording fills. The recording and the processor drawing are
// not built: this effect keeps what the description and its ring give and draws nothing itself.
// Main thread.
class PolyTubeFx : public SfxBase {
public:
    // One trail point, 44 bytes: where it lies, the node's up axis there (the spread direction of the
    // trails that do not face the camera), the trail length up to it, the effect time it was recorded at,
    // its half width, and two words the drawing keeps for itself.
    struct Point {
        Vector3 position;
        Vector3 up{0.0f, 1.0f, 0.0f};
        float length = 0.0f;
        float time = 0.0f;
        float width = 0.0f;
        float spare[2] = {};
    };
    static_assert(sizeof(Point) == 44);

    PolyTubeFx() : SfxBase(12) { alphaStyle = -1; }

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    uint32_t GetMemSize() const override;

    // The ring of capacity points; the live ones run from the oldest up to, not including, the newest.
    void ResizeRing(uint32_t capacity);
    uint32_t GetPointCount() const;
    const Point& GetRingPoint(uint32_t index) const { return ring[index % ring.size()]; }

    int32_t alphaStyle = 0;
    uint32_t allignment = 0;
    uint32_t texStyle = 0;
    uint32_t colorStyle = 1;
    uint32_t textureClockRotate = 0;
    uint32_t midIntrpSum = 0;
    float sectionLifespan = 2.0f;
    float trailLength = 60.0f;
    // The shortest distance between nodes ("NodeLen", or a tenth of the width when that is 0).
    float nodeLength = 0.1f;
    // The most nodes the ring grows to; at 0 it keeps its first 64.
    uint32_t nodeLimit = 0;
    bool customMaterial = false;
    math3d::ColorCurve color;
    math3d::Curve dist;
    std::vector<Point> ring;
    uint32_t newest = 0;
    uint32_t oldest = 0;
    // The trail's length at its start and at its end.
    float startLength = 0.0f;
    float endLength = 0.0f;
    Vector3 cameraForward{0.0f, 0.0f, 1.0f};
};

}  // namespace zubo::world
