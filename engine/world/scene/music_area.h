#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// A place on the ground (x and z) where a scene's music and ambience change: a polygon inside a box,
// naming one event per track ("prefix:event path"; empty when it supplies nothing for the track).
struct MusicArea {
    static constexpr int32_t kTrackCount = 2;

    // Within the box on x and z (both ends included), then the even-odd rule on the polygon: edges
    // along x are left to the others, and a point level with an edge's upper end does not count it.
    bool Contains(const Vector3& point) const;

    Vector3 minCorner;
    Vector3 maxCorner;
    std::array<std::string, kTrackCount> trackNames;
    std::string name;
    uint16_t level = 0;
    std::vector<Vector3> polygon;
};

// The areas of one level, and where each track found its event last, which is tried first.
struct MusicLevel {
    static constexpr uint16_t kNone = 0xFFFF;

    // The track's name of the first area (the last one found first) that holds the point and names
    // the track; null without one. Inside tells whether any area held the point.
    const std::string* FindTrackEvent(const Vector3& point, int32_t track, bool& inside);

    uint16_t level = kNone;
    std::array<uint16_t, MusicArea::kTrackCount> lastArea{kNone, kNone};
    std::vector<MusicArea> areas;
    // The area most recently entered; empty before one.
    std::string lastAreaName;
};

}  // namespace zubo::world
