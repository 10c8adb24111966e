#pragma once

#include <cstdint>

#include "engine/math3d/segment.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// An axis-aligned box (center +- halfExtents) and a bounding-sphere radius about the same
// centre; seven floats in this order, which the text form follows.
class BoxSphereBounds {
public:
    _Vector3<float> center;
    _Vector3<float> halfExtents;
    float radius = 0.0f;

    // Inclusive on every face.
    bool Contains(const _Vector3<float>& p) const;
    // The segment crosses one of the six faces strictly inside it; a segment wholly inside
    // crosses none.
    bool IntersectsSegment(const Segment& s) const;
    // The segment passes closer to the centre than the radius.
    bool SegmentHitsSphere(const Segment& s) const;
    // The box around the points (radius untouched); no points leave the record as it was.
    void SetFromPoints(const _Vector3<float>* points, uint32_t count);
    // Grows the box to hold both boxes (radius untouched).
    void Merge(const BoxSphereBounds& other);
    // Reads the text form "(cx,cy,cz),(hx,hy,hz),r". When a delimiter is missing or a piece is 100
    // characters or longer nothing is stored and the result is false.
    bool Parse(const char* text);
};

}  // namespace zubo::math3d
