/*
 * Answers which areas hold a point or lie near it, using each area's box as a quick test and its
 * convex hull for the exact one. The collectors add names to the caller's sets without clearing
 * them; the two neighbour collectors also rebuild the touched list. Range comparisons use squared
 * distances and are strict, so an area exactly at the range is outside it.
 */
#include "engine/world/space/convex_areas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zubo::world {
namespace {

// Shared by all instances; only the split collection reads it.
float g_radiusOverride = 0.0f;

// Links with a distance value below this are near whatever the watcher point says.
constexpr float kNearLinkValue = 0.1f;

float SegmentDistanceSquared(const std::array<float, 2>& a, const std::array<float, 2>& b, float x, float z) {
    const float ex = b[0] - a[0];
    const float ez = b[1] - a[1];
    const float px = x - a[0];
    const float pz = z - a[1];
    const float length = ex * ex + ez * ez;
    // The projection is clamped to the segment's ends, and a zero-length segment counts as its
    // first point. For (0,0) to (10,0) and the point (13,4), 1.3 becomes 1 and the result is 9 +
    // 16 = 25.
    float t = length > 0.0f ? (px * ex + pz * ez) / length : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = px - t * ex;
    const float dz = pz - t * ez;
    return dx * dx + dz * dz;
}

bool InBox(const IrregularChunk& area, float x, float z) {
    return std::abs(x - area.center[0]) <= area.halfSize[0] && std::abs(z - area.center[2]) <= area.halfSize[2];
}

float HorizontalDistanceSquared(const Vector3& position, const std::array<float, 3>& point) {
    const float dx = position.x - point[0];
    const float dz = position.z - point[2];
    return dx * dx + dz * dz;
}

}  // namespace

bool AreaContains(const IrregularChunk& area, float x, float z) {
    if (!InBox(area, x, z))
        return false;
    const std::vector<std::array<float, 2>>& hull = area.convexHull;
    // Without a real polygon the box alone decides.
    if (hull.size() < 3)
        return true;
    for (size_t i = 0; i < hull.size(); ++i) {
        const std::array<float, 2>& a = hull[i];
        const std::array<float, 2>& b = hull[(i + 1) % hull.size()];
        // A negative cross product puts the point right of the edge, outside a counter-clockwise
        // hull; a point on the edge gives 0 and is inside. For the edge (0,0) to (10,0) and the
        // point (5,-1) it is -10.
        if ((b[0] - a[0]) * (z - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0.0f)
            return false;
    }
    return true;
}

// Measures to the border, not to the filled area, so a point well inside still gets a positive
// distance.
float AreaEdgeDistanceSquared(const IrregularChunk& area, float x, float z) {
    const std::vector<std::array<float, 2>>& hull = area.convexHull;
    if (hull.size() < 3)
        return 0.0f;
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < hull.size(); ++i)
        nearest = std::min(nearest, SegmentDistanceSquared(hull[i], hull[(i + 1) % hull.size()], x, z));
    return nearest;
}

float AreaRectDistanceSquared(const IrregularChunk& area, float x, float z) {
    const float dx = std::max(std::abs(x - area.center[0]) - area.halfSize[0], 0.0f);
    const float dz = std::max(std::abs(z - area.center[2]) - area.halfSize[2], 0.0f);
    return dx * dx + dz * dz;
}

void ConvexAreas::SetRadiusOverride(float radius) { g_radiusOverride = radius; }

// Areas are tried in name order, so the lowest name wins where they overlap. The pointer is to the
// map's key and lives as long as that entry.
const std::string* ConvexAreas::FindContaining(float x, float z) const {
    for (const auto& [name, area] : areas) {
        if (!area.unreachable && AreaContains(area, x, z))
            return &name;
    }
    return nullptr;
}

void ConvexAreas::CollectNear(const Vector3& position, float range, Names& out) const {
    const float limit = range * range;
    for (const auto& [name, area] : areas) {
        if (AreaRectDistanceSquared(area, position.x, position.z) < limit &&
            AreaEdgeDistanceSquared(area, position.x, position.z) < limit)
            out.insert(name);
    }
}

// Unreachable areas are collected too, unlike in FindContaining. With ranges 100 and 200, an area
// whose box is 150 away and edges 160 away goes to the far set.
void ConvexAreas::CollectByRing(const Vector3& position, float inner, float outer, Names& near, Names& far) const {
    for (const auto& [name, area] : areas) {
        if (AreaRectDistanceSquared(area, position.x, position.z) >= outer * outer)
            continue;
        if (AreaEdgeDistanceSquared(area, position.x, position.z) < inner * inner)
            near.insert(name);
        else
            far.insert(name);
    }
}

// The set drops duplicates but the list does not: an area named by two links is listed twice.
void ConvexAreas::Touch(const std::string& name, Names& set) {
    set.insert(name);
    touched.push_back(name);
}

// The name must not refer to an element of the touched list, which is cleared before the name is
// used. The area itself is collected even when it has no links.
void ConvexAreas::CollectNeighbours(const std::string& name, const Vector3& position, float range, Names& out) {
    touched.clear();
    Touch(name, out);
    auto found = links.find(name);
    if (found == links.end())
        return;
    const float limit = range * range;
    for (const ChunkLink& link : found->second) {
        for (const std::string* linked : {&link.node, &link.overlappingNode}) {
            auto area = linked->empty() ? areas.end() : areas.find(*linked);
            if (area != areas.end() && AreaRectDistanceSquared(area->second, position.x, position.z) < limit)
                Touch(*linked, out);
        }
    }
}

void ConvexAreas::CollectNeighboursSplit(const std::string& name, const Vector3& position, float range, Names& first,
                                         Names& second) {
    touched.clear();
    const float radius = g_radiusOverride > 0.0f ? g_radiusOverride : range;
    const float limit = radius * radius;
    Touch(name, first);
    auto found = links.find(name);
    if (found == links.end())
        return;
    for (const ChunkLink& link : found->second) {
        for (const std::string* linked : {&link.node, &link.overlappingNode}) {
            if (linked->empty())
                continue;
            // Linked names go in without a lookup in the area table, and two links can put one
            // name in both sets. At range 50 the limit is 2500: a link value of 400 with its
            // watcher point at squared distance 3600 goes to the second set, while a link value of
            // 0.05 goes to the first.
            const bool near =
                link.minDistanceSquared < limit && (HorizontalDistanceSquared(position, link.watcherPoint) < limit ||
                                                    link.minDistanceSquared < kNearLinkValue);
            Touch(*linked, near ? first : second);
        }
    }
}

}  // namespace zubo::world
