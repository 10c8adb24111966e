#pragma once

#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// A directed segment: the points origin + s × direction for s from 0 to 1. Rays of picking are
// segments, their direction the extent from the start to the end.
struct Segment {
    _Vector3<float> origin;
    _Vector3<float> direction;

    // The parameter s of the point's projection onto the segment's line; 0 for a zero extent.
    static float ProjectPoint(const Segment& segment, const _Vector3<float>& point);
    // The distance from the point to origin + s × direction, s the projection parameter; with clamp,
    // s is held to the segment, else the segment stands for its whole line.
    static float DistanceToPoint(const Segment& segment, const _Vector3<float>& point, bool clamp);
};

}  // namespace zubo::math3d

namespace zubo {
using Segment = math3d::Segment;
}  // namespace zubo
