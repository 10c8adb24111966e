/*
 * Builds a Delaunay triangulation with a sweep over the points in x order. It starts from one
 * super triangle around all points; each new point removes the triangles whose circumcircle holds
 * it and is joined to the edges of the hole. Triangles the sweep has passed are set aside as
 * completed, and those using a corner of the super triangle are dropped.
 */
#include "engine/battle/triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace zubo::game {
namespace {

// Height differences below this count as horizontal, which keeps them out of the slope divisions.
constexpr double kFlat = 1e-6;
// The stored squared radius is widened by this, so points on a circle count as inside.
constexpr double kRadiusWidening = 1.0000009536743164;
constexpr double kSqrt3 = 1.7320508075688772;

struct SweepPoint {
    double x, y;
    bool operator<(const SweepPoint& other) const { return x < other.x || (x == other.x && y < other.y); }
    bool operator==(const SweepPoint& other) const = default;
};

// Vertices are indexes into the point list. The circumcircle is stored with the triangle because
// each later point is tested against it: the plain radius tells when the sweep has passed, the
// widened square whether a point lies inside.
struct SweepTriangle {
    int32_t vertices[3];
    double centreX, centreY, radius, widenedSquaredRadius;
};

// Finds the circumcentre where the perpendicular bisectors of p1-p2 and p2-p3 cross. A bisector's
// slope is -dx / dy, so an edge with almost no height needs its own case.
SweepTriangle MakeTriangle(const std::vector<SweepPoint>& points, int32_t a, int32_t b, int32_t c) {
    const SweepPoint& p1 = points[a];
    const SweepPoint& p2 = points[b];
    const SweepPoint& p3 = points[c];
    const double dy12 = p2.y - p1.y;
    const double dy23 = p3.y - p2.y;
    double cx = 0.0, cy = 0.0;
    if (std::fabs(dy12) < kFlat && std::fabs(dy23) < kFlat) {
        // Three points on a horizontal line have no circumcircle, so a midpoint on that line is
        // used: x values 0, 4 and 10 give centre 5 and radius 5.
        cx = p2.x > p1.x ? (p1.x + std::max(p2.x, p3.x)) / 2.0 : (p2.x + std::min(p1.x, p3.x)) / 2.0;
        cy = p1.y;
    } else if (std::fabs(dy12) < kFlat) {
        // The bisector of the flat edge is vertical, so its midpoint gives cx directly. For (0,
        // 0), (4, 0), (4, 4), cx is 2, m2 is 0 and cy is 2.
        const double m2 = -(p3.x - p2.x) / dy23;
        cx = (p1.x + p2.x) / 2.0;
        cy = m2 * (cx - (p2.x + p3.x) / 2.0) + (p2.y + p3.y) / 2.0;
    } else if (std::fabs(dy23) < kFlat) {
        const double m1 = -(p2.x - p1.x) / dy12;
        cx = (p2.x + p3.x) / 2.0;
        cy = m1 * (cx - (p1.x + p2.x) / 2.0) + (p1.y + p2.y) / 2.0;
    } else {
        const double m1 = -(p2.x - p1.x) / dy12;
        const double m2 = -(p3.x - p2.x) / dy23;
        const double mx1 = (p1.x + p2.x) / 2.0;
        const double my1 = (p1.y + p2.y) / 2.0;
        const double mx2 = (p2.x + p3.x) / 2.0;
        const double my2 = (p2.y + p3.y) / 2.0;
        cx = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
        cy = m1 * (cx - mx1) + my1;
    }
    const double squared = (p1.x - cx) * (p1.x - cx) + (p1.y - cy) * (p1.y - cy);
    return {{a, b, c}, cx, cy, std::sqrt(squared), squared * kRadiusWidening};
}

}  // namespace

void Triangulate(std::span<const Vector2> input, std::vector<std::array<Vector2, 3>>& out) {
    out.clear();
    if (input.size() < 3) {
        return;
    }
    // The point set in x, then y order, each point once; the super triangle's corners follow.
    std::vector<SweepPoint> points;
    points.reserve(input.size() + 3);
    for (const Vector2& p : input) {
        // One NaN or infinite coordinate gives up the whole input; out has been cleared already
        // and stays empty.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return;
        }
        points.push_back({p.x, p.y});
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    const int32_t count = static_cast<int32_t>(points.size());

    double minX = points.front().x, maxX = points.back().x;
    double minY = points.front().y, maxY = points.front().y;
    for (const SweepPoint& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double marginX = 0.01 * (maxX - minX);
    const double marginY = 0.01 * (maxY - minY);
    const double x0 = minX - marginX, x1 = maxX + marginX;
    const double y0 = minY - marginY, y1 = maxY + marginY;
    const double w = x1 - x0, h = y1 - y0;
    // The corners form an equilateral triangle whose sides pass through the top corners of the
    // widened box. For a box from (0, 0) to (10, 10) they are about (-5.77, 0), (15.77, 0) and (5,
    // 18.66).
    points.push_back({x0 - kSqrt3 * h / 3.0, y0});
    points.push_back({x1 + kSqrt3 * h / 3.0, y0});
    points.push_back({(x0 + x1) * 0.5, y1 + kSqrt3 / 2.0 * w});
    const auto touchesSuper = [count](const SweepTriangle& t) {
        return t.vertices[0] >= count || t.vertices[1] >= count || t.vertices[2] >= count;
    };

    std::vector<SweepTriangle> working = {MakeTriangle(points, count, count + 1, count + 2)};
    std::vector<SweepTriangle> completed;
    std::vector<SweepTriangle> kept;
    // Edges keyed by their end points, the smaller (by x, then y) first; a second insertion removes.
    std::map<std::pair<SweepPoint, SweepPoint>, std::pair<int32_t, int32_t>> edges;
    // An edge shared by two removed triangles is toggled twice and vanishes, so only the outline
    // of the hole remains. Two neighbours sharing one edge leave four edges, which become four new
    // triangles.
    const auto toggle = [&](int32_t a, int32_t b) {
        if (points[b] < points[a]) {
            std::swap(a, b);
        }
        const auto [where, inserted] = edges.try_emplace({points[a], points[b]}, a, b);
        if (!inserted) {
            edges.erase(where);
        }
    };
    for (int32_t i = 0; i < count; ++i) {
        const SweepPoint& p = points[i];
        kept.clear();
        for (const SweepTriangle& t : working) {
            // Later points have the same or a larger x, so none of them can fall into a circle
            // that ends left of this one. The triangle is final and leaves the working set.
            if (p.x > t.centreX + t.radius) {
                if (!touchesSuper(t)) {
                    completed.push_back(t);
                }
                continue;
            }
            const double dx = t.centreX - p.x;
            const double dy = t.centreY - p.y;
            if (t.widenedSquaredRadius >= dx * dx + dy * dy) {
                toggle(t.vertices[0], t.vertices[1]);
                toggle(t.vertices[1], t.vertices[2]);
                toggle(t.vertices[2], t.vertices[0]);
                continue;
            }
            kept.push_back(t);
        }
        working.swap(kept);
        for (const auto& [key, ends] : edges) {
            working.push_back(MakeTriangle(points, ends.first, ends.second, i));
        }
        // Must be empty before the next point, or old edges would cancel or add to the new
        // outline.
        edges.clear();
    }
    // No points are left to break up these triangles, so they are final as well.
    for (const SweepTriangle& t : working) {
        if (!touchesSuper(t)) {
            completed.push_back(t);
        }
    }
    out.reserve(completed.size());
    for (const SweepTriangle& t : completed) {
        const auto corner = [&](int v) {
            const SweepPoint& p = points[t.vertices[v]];
            return Vector2{static_cast<float>(p.x), static_cast<float>(p.y)};
        };
        // Corners follow the stored vertex order. Since toggle sorts edge ends by position, the
        // triangles do not share a common winding.
        out.push_back({corner(0), corner(1), corner(2)});
    }
}

}  // namespace zubo::game
