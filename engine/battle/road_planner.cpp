/*
 * Plans walks along the road network: it picks the way points a walker can reach, finds the
 * shortest route between two of them, and turns way points into a smoothed line of points. Ids go
 * in and come out, while the search itself runs on the dense numbers of the prebuilt links.
 * Scattering and corner cutting draw from the shared battle generator, so the number and order of
 * draws affect whatever is drawn afterwards.
 */
#include "engine/battle/road_planner.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <queue>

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
    // Coinciding points have no direction, and the zero length would make the quotient below 0 /
    // 0.
    if (a == b || b == c) {
        return false;
    }
    const Vector2 in = b - a;
    const Vector2 out = c - b;
    // The quotient is the cosine of the turn: 1 for a straight road, which is kept, and 0 for a
    // right angle, which is cut. The negated form also rejects NaN.
    if (!(out.Dot(in) / (in.Length() * out.Length()) <= kSharpCorner)) {
        return false;
    }
    for (int32_t attempt = 0; attempt < kCutAttempts; ++attempt) {
        // A t of 0.25 puts p a quarter of the way from b back to a. Both fractions are drawn on
        // every attempt, even when the line turns out blocked, and p and q keep the last try on
        // failure.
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

// Dijkstra whose choice among equal distances is the one of a scan over the edges in id order: the far
// way point of the first edge, from a settled way point, at which the least distance is seen. A way point
// lowered in this round is first seen at its distance on the edge that lowered it last; any other at the
// first of its edges to a settled way point.
std::vector<int32_t> SearchRoute(const RoadLinks& roads, int32_t start, int32_t goal) {
    constexpr uint32_t kNoLink = UINT32_MAX;
    const size_t count = roads.ids.size();
    std::vector<float> distance(count, FLT_MAX);
    std::vector<int32_t> previous(count, -1);
    std::vector<uint8_t> settled(count, 0);
    // The least edge order among the links met so far from settled way points, whether or not they
    // shortened the distance.
    std::vector<uint32_t> leastLink(count, kNoLink);
    std::vector<uint32_t> loweredBy(count, kNoLink);
    // Round stamps spare clearing the arrays each time. Rounds start at 1, so the initial 0
    // matches none of them.
    std::vector<uint32_t> loweredIn(count, 0);
    std::vector<uint32_t> seenIn(count, 0);
    std::vector<int32_t> seen;
    std::vector<int32_t> lowered;
    struct Candidate {
        float distance;
        uint32_t link;
        int32_t point;
        // With std::greater this makes the queue a min-heap: least distance first, then least edge
        // order.
        bool operator>(const Candidate& other) const {
            return distance > other.distance || (distance == other.distance && link > other.link);
        }
    };
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> candidates;
    uint32_t round = 0;
    // The answer depends on the current round, so the key of a queued way point can go stale
    // without its distance changing.
    const auto firstSeenAt = [&](int32_t point) {
        const auto at = static_cast<size_t>(point);
        return loweredIn[at] == round ? loweredBy[at] : leastLink[at];
    };
    int32_t current = start;
    distance[static_cast<size_t>(current)] = 0.0f;
    while (true) {
        settled[static_cast<size_t>(current)] = 1;
        if (current == goal) {
            break;
        }
        ++round;
        seen.clear();
        // Way points lowered last round are seen at their first link again.
        seen.swap(lowered);
        // Stamping these first keeps the link loop from listing them a second time.
        for (int32_t point : seen) {
            seenIn[static_cast<size_t>(point)] = round;
        }
        const float base = distance[static_cast<size_t>(current)];
        const auto here = static_cast<size_t>(current);
        for (uint32_t k = roads.first[here]; k < roads.first[here + 1]; ++k) {
            const RoadLinks::Link& link = roads.links[k];
            const auto far = static_cast<size_t>(link.other);
            if (settled[far] != 0) {
                continue;
            }
            // Updated even when the link brings no shorter way, since it can still be the first at
            // which the way point is seen.
            leastLink[far] = std::min(leastLink[far], link.order);
            const float through = base + link.length;
            // Strictly shorter, so of two ways of equal length the earlier predecessor stays.
            if (through < distance[far]) {
                distance[far] = through;
                previous[far] = current;
                loweredBy[far] = link.order;
                if (loweredIn[far] != round) {
                    loweredIn[far] = round;
                    lowered.push_back(link.other);
                }
            }
            if (seenIn[far] != round) {
                seenIn[far] = round;
                seen.push_back(link.other);
            }
        }
        // Pushing waits until all links of the current way point are handled, because parallel
        // edges can lower one way point twice in a round and change its key.
        for (int32_t point : seen) {
            const auto at = static_cast<size_t>(point);
            if (settled[at] == 0 && distance[at] < FLT_MAX) {
                candidates.push({distance[at], firstSeenAt(point), point});
            }
        }
        current = -1;
        while (!candidates.empty()) {
            const Candidate top = candidates.top();
            candidates.pop();
            const auto at = static_cast<size_t>(top.point);
            // Outdated entries stay queued and are dropped here. Say a way point queued at
            // distance 10 by link 4 is lowered to 7 by link 6: it is pushed as (7, 6), and if
            // still unsettled next round, again as (7, 4). The entries (10, 4) and (7, 6) then
            // fail this test.
            if (settled[at] == 0 && top.distance == distance[at] && top.link == firstSeenAt(top.point)) {
                current = top.point;
                break;
            }
        }
        // The queue ran dry before the goal was settled, so no route joins the two.
        if (current == -1) {
            return {};
        }
    }
    std::vector<int32_t> route;
    // Following predecessors from the goal yields the exit first; the start ends the chain with
    // its -1.
    for (int32_t at = goal; at != -1; at = previous[static_cast<size_t>(at)]) {
        route.push_back(roads.ids[static_cast<size_t>(at)]);
    }
    return route;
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
        // An equal distance does not replace an entry, so the way point met earlier keeps its
        // place.
        if (nearest[farthest].squared > squared) {
            nearest[farthest] = {id, squared};
        }
    }
    std::vector<int32_t> ids;
    for (const Entry& entry : nearest) {
        const Vector2 at = PositionOf(*roads.FindWayPoint(entry.id));
        // Distance and view are checked after the list is cut to 20, so a hidden way point uses up
        // a place and a visible one ranked 21st is not considered.
        if (entry.squared <= kNearbySquared && grid.LineWalkable(at, point, kRoadMask)) {
            ids.push_back(entry.id);
        }
    }
    if (ids.empty()) {
        // RoadRoute takes this -1 as no way point and answers an empty route.
        ids.push_back(-1);
    }
    return ids;
}

std::vector<int32_t> RoadRoute(const MainRoadHolder& roads, int32_t entry, int32_t exit) {
    if (entry == -1 || exit == -1) {
        return {};
    }
    // Answered before the lookup, so it needs no links.
    if (entry == exit) {
        return {entry};
    }
    const RoadLinks* links = roads.Links();
    if (links == nullptr) {
        return {};
    }
    const auto from = links->dense.find(entry);
    const auto to = links->dense.find(exit);
    if (from == links->dense.end() || to == links->dense.end()) {
        return {};
    }
    return SearchRoute(*links, from->second, to->second);
}

Vector2 ScatteredPoint(const MainRoadHolder::WayPoint& point) {
    // Returns without drawing, leaving the generator where it was.
    if (point.value <= 0.5f) {
        return PositionOf(point);
    }
    const float angle = Random() * kPi;
    // The square root spreads even draws over the disc instead of crowding its middle: a draw of
    // 0.25 lands at half the radius. The angle has to be drawn first to keep the sequence.
    const float radius = std::sqrt(std::fabs(Random())) * point.value;
    const Vector2 direction{static_cast<float>(PortableCos(static_cast<double>(angle))),
                            static_cast<float>(PortableSin(static_cast<double>(angle)))};
    return PositionOf(point) + direction * radius;
}

bool CutCorners(const Tiling& grid, std::vector<Vector2> points, std::vector<Vector2>& out) {
    out.clear();
    for (size_t i = 0; i + 2 < points.size(); ++i) {
        // After a cut the same i looks at the new corner a, p, q, so one start point can have up
        // to five cuts before the walk moves on.
        for (int32_t cut = 0; cut < kCutAttempts; ++cut) {
            Vector2 p{0.0f, 0.0f};
            Vector2 q{0.0f, 0.0f};
            if (!CutCorner(grid, points[i], points[i + 1], points[i + 2], p, q)) {
                break;
            }
            // Turns a, b, c into a, p, q, c: q overwrites b, then p goes in ahead of it. The
            // insertion is why points is taken by value.
            points[i + 1] = q;
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, p);
        }
        out.push_back(points[i]);
        // Also bounds the work, since a step can insert five points while passing one. On false,
        // out holds a partial line.
        if (out.size() > kMostCutPoints) {
            return false;
        }
    }
    // The last two points start no corner, so the loop above leaves them. A single point is copied
    // as it is, and an empty list adds nothing.
    for (size_t i = points.size() >= 2 ? points.size() - 2 : 0; i < points.size(); ++i) {
        out.push_back(points[i]);
    }
    return out.size() <= kMostCutPoints;
}

}  // namespace zubo::game
