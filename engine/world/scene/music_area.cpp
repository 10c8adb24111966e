/*
 * Answers which music event a track should play at a point on the ground: a box and polygon test
 * for one area, and a search of a level that tries the area each track last took its event from
 * before the others.
 */
#include "engine/world/scene/music_area.h"

#include <algorithm>
#include <cmath>

namespace zubo::world {
namespace {

constexpr float kLevelEdge = 0.0001f;

}  // namespace

bool MusicArea::Contains(const Vector3& point) const {
    if (point.x < minCorner.x || point.x > maxCorner.x || point.z < minCorner.z || point.z > maxCorner.z)
        return false;
    const size_t count = polygon.size();
    bool inside = false;
    for (size_t i = 0; i < count; ++i) {
        const Vector3& a = polygon[i];
        const Vector3& b = polygon[(i + 1) % count];
        if (std::fabs(a.z - b.z) < kLevelEdge)
            continue;
        // Half-open in z, so a corner shared by an edge that ends at z 5 and one that starts there
        // counts once, for the upper edge.
        if (point.z < std::min(a.z, b.z) || point.z >= std::max(a.z, b.z))
            continue;
        const double x =
            (static_cast<double>(point.z) - a.z) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.z) - a.z) +
            a.x;
        if (x > point.x)
            inside = !inside;
    }
    return inside;
}

const std::string* MusicLevel::FindTrackEvent(const Vector3& point, int32_t track, bool& inside) {
    const auto slot = static_cast<size_t>(track);
    const uint16_t last = lastArea[slot];
    if (last != kNone && last < areas.size() && areas[last].Contains(point)) {
        inside = true;
        if (!areas[last].trackNames[slot].empty())
            return &areas[last].trackNames[slot];
    }
    for (size_t i = 0; i < areas.size(); ++i) {
        if (i == last || !areas[i].Contains(point))
            continue;
        // Only ever set to true here, so the caller starts it at false; it holds even when the
        // area names nothing for this track.
        inside = true;
        lastAreaName = areas[i].name;
        if (!areas[i].trackNames[slot].empty()) {
            lastArea[slot] = static_cast<uint16_t>(i);
            return &areas[i].trackNames[slot];
        }
    }
    lastArea[slot] = kNone;
    return nullptr;
}

}  // namespace zubo::world
