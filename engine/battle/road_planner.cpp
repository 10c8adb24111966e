#include "engine/battle/road_planner.h"

#include <cfloat>
#include <cmath>
#include <map>

#include "engine/battle/angles.h"
#include "engine/battle/battle_random.h"
#include "engine/battle/portable_trig.h"
#include "engine/battle/tiling.h"

namespace zubo::game {
namespace {

constexpr size_t kNearestWayPoints = 20;
constexpr float kNearbySquared = 1200.0f * 1200.0f;
constexpr uint8_t kRoadMask = 0xf0;
constexpr int32_t kCutAttempts = 5;
constexpr float kSharpCorner = 0.7f;
constexpr size_t kMostCutPoints = 256;

float RoadDistanceSquared(const Vector2& a, const Vector2& b) { return (b - a).LengthSquared(); }

Vector2 PositionOf(const MainRoadHolder::WayPoint& point) { return {point.x, point.y}; }

float RandomFraction() { return std::fabs(Random()); }

// One corner b between a and c: up to five draws of a cut from a point on a-b to one on b-c.
bool CutCorner(const Tiling& grid, const Vector2& a, const Vector2& b, const Vector2& c, Vector2& p, Vector2& q) {
    if (a == b || b == c) {
        return false;
    }
    const Vector2 in = b - a;
    const Vector2 out = c - b;
    if (!(out.Dot(in) / (in.Length() * out.Length()) <= kSharpCorner)) {
        return false;
    }
    for (int32_t attempt = 0; attempt < kCutAttempts; ++attempt) {
        const float t = RandomFraction();
        p = a * t + b * (1.0f - t);
        const float u = RandomFraction();
        q = c * u + b * (1.0f - u);
        if (grid.LineWalkable(p, q, kRoadMask)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<int32_t> NearbyWayPoints(const MainRoadHolder& roads, const Tiling& grid, const Vector2& point) {
    struct Entry {
        int32_t id;
        float squared;
    };
    std::vector<Entry> nearest;
    for (const auto& [id, wayPoint] : roads.WayPoints()) {
        const float squared = RoadDistanceSquared(PositionOf(wayPoint), point);
        if (nearest.size() < kNearestWayPoints) {
            nearest.push_back({id, squared});
            continue;
        }
        size_t farthest = 0;
        for (size_t index = 1; index < nearest.size(); ++index) {
            if (nearest[index].squared > nearest[farthest].squared) {
                farthest = index;
            }
        }
        if (nearest[farthest].squared > squared) {
            nearest[farthest] = {id, squared};
        }
    }
    std::vector<int32_t> ids;
    for (const Entry& entry : nearest) {
        const Vector2 at = PositionOf(*roads.FindWayPoint(entry.id));
        if (entry.squared <= kNearbySquared && grid.LineWalkable(at, point, kRoadMask)) {
            ids.push_back(entry.id);
        }
    }
    if (ids.empty()) {
        ids.push_back(-1);
    }
    return ids;
}

std::vector<int32_t> RoadRoute(const MainRoadHolder& roads, int32_t entry, int32_t exit) {
    if (entry == -1 || exit == -1) {
        return {};
    }
    if (entry == exit) {
        return {entry};
    }
    // Dense numbers for the way points, in id order.
    std::map<int32_t, int32_t> dense;
    std::vector<Vector2> positions;
    std::vector<int32_t> ids;
    for (const auto& [id, wayPoint] : roads.WayPoints()) {
        dense.emplace(id, static_cast<int32_t>(ids.size()));
        ids.push_back(id);
        positions.push_back(PositionOf(wayPoint));
    }
    const auto from = dense.find(entry);
    const auto to = dense.find(exit);
    if (from == dense.end() || to == dense.end()) {
        return {};
    }
    struct Link {
        int32_t a;
        int32_t b;
        float length;
    };
    std::vector<Link> links;
    for (const auto& [id, edge] : roads.Edges()) {
        const int32_t a = dense.at(edge.first);
        const int32_t b = dense.at(edge.second);
        links.push_back({a, b, (positions[static_cast<size_t>(b)] - positions[static_cast<size_t>(a)]).Length()});
    }
    const size_t count = ids.size();
    std::vector<float> distance(count, FLT_MAX);
    std::vector<int32_t> previous(count, -1);
    std::vector<uint8_t> settled(count, 0);
    int32_t current = from->second;
    distance[static_cast<size_t>(current)] = 0.0f;
    while (true) {
        settled[static_cast<size_t>(current)] = 1;
        if (current == to->second) {
            break;
        }
        int32_t candidate = -1;
        float best = FLT_MAX;
        for (const Link& link : links) {
            const bool aSettled = settled[static_cast<size_t>(link.a)] != 0;
            if (aSettled == (settled[static_cast<size_t>(link.b)] != 0)) {
                continue;
            }
            const int32_t near = aSettled ? link.a : link.b;
            const int32_t far = aSettled ? link.b : link.a;
            const float through = distance[static_cast<size_t>(near)] + link.length;
            if (through < distance[static_cast<size_t>(far)]) {
                distance[static_cast<size_t>(far)] = through;
                previous[static_cast<size_t>(far)] = near;
            }
            if (distance[static_cast<size_t>(far)] < best) {
                best = distance[static_cast<size_t>(far)];
                candidate = far;
            }
        }
        if (candidate == -1) {
            return {};
        }
        current = candidate;
    }
    std::vector<int32_t> route;
    for (int32_t at = to->second; at != -1; at = previous[static_cast<size_t>(at)]) {
        route.push_back(ids[static_cast<size_t>(at)]);
    }
    return route;
}

Vector2 ScatteredPoint(const MainRoadHolder::WayPoint& point) {
    if (point.value <= 0.5f) {
        return PositionOf(point);
    }
    const float angle = Random() * kPi;
    const float radius = std::sqrt(std::fabs(Random())) * point.value;
    const Vector2 direction{static_cast<float>(PortableCos(static_cast<double>(angle))),
                            static_cast<float>(PortableSin(static_cast<double>(angle)))};
    return PositionOf(point) + direction * radius;
}

bool CutCorners(const Tiling& grid, std::vector<Vector2> points, std::vector<Vector2>& out) {
    out.clear();
    for (size_t i = 0; i + 2 < points.size(); ++i) {
        for (int32_t cut = 0; cut < kCutAttempts; ++cut) {
            Vector2 p{0.0f, 0.0f};
            Vector2 q{0.0f, 0.0f};
            if (!CutCorner(grid, points[i], points[i + 1], points[i + 2], p, q)) {
                break;
            }
            points[i + 1] = q;
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, p);
        }
        out.push_back(points[i]);
        if (out.size() > kMostCutPoints) {
            return false;
        }
    }
    for (size_t i = points.size() >= 2 ? points.size() - 2 : 0; i < points.size(); ++i) {
        out.push_back(points[i]);
    }
    return out.size() <= kMostCutPoints;
}

}  // namespace zubo::game
