#include "engine/battle/convex_hull.h"

#include <cmath>
#include <cstdint>

namespace zubo::game {
namespace {

// Extents and distances below these, relative to the larger extent, make no hull.
constexpr double kCoincident = 1e-6;
constexpr double kCollinear = 1e-6;

struct HullEdge {
    int32_t from;
    int32_t to;
    int32_t previous;
    int32_t next;
    // The last point tested against the edge and its side.
    int32_t cachedPoint = -1;
    int32_t cachedSide = 0;
};

struct HullPoint {
    double x, y;
};

class HullBuilder {
public:
    explicit HullBuilder(std::span<const Vector2> input) : input(input) {}

    // The hull's vertex indices, or nothing.
    std::vector<int32_t> Build() {
        int32_t a = 0, b = 0;
        double extent = 0.0;
        if (!Extent(a, b, extent)) {
            return {};
        }
        const double length = std::hypot(Coordinate(b).x - Coordinate(a).x, Coordinate(b).y - Coordinate(a).y);
        const HullPoint d{(Coordinate(b).x - Coordinate(a).x) / length, (Coordinate(b).y - Coordinate(a).y) / length};
        int32_t c = 0;
        double largest = -1.0;
        double signedLargest = 0.0;
        for (int32_t i = 0; i < Count(); ++i) {
            const double s = d.x * (Coordinate(i).y - Coordinate(a).y) - d.y * (Coordinate(i).x - Coordinate(a).x);
            if (std::fabs(s) > largest) {
                largest = std::fabs(s);
                signedLargest = s;
                c = i;
            }
        }
        if (largest < extent * kCollinear) {
            return {};
        }
        normalized.reserve(input.size());
        for (int32_t i = 0; i < Count(); ++i) {
            normalized.push_back({(Coordinate(i).x - minimum.x) / extent, (Coordinate(i).y - minimum.y) / extent});
        }
        if (signedLargest > 0.0) {
            Seed(a, b, c);
        } else {
            Seed(a, c, b);
        }
        for (int32_t k = 0; k < Count(); ++k) {
            if (!Insert(k)) {
                return {};
            }
        }
        std::vector<int32_t> hull;
        int32_t edge = current;
        do {
            hull.push_back(edges[edge].from);
            edge = edges[edge].next;
        } while (edge != current && hull.size() <= edges.size());
        return hull;
    }

private:
    int32_t Count() const { return static_cast<int32_t>(input.size()); }
    HullPoint Coordinate(int32_t i) const { return {input[i].x, input[i].y}; }

    // The bounding box and the extreme points of its larger axis (x on equal extents; the first
    // index wins ties). False when a point is not finite or the points coincide.
    bool Extent(int32_t& a, int32_t& b, double& extent) {
        if (input.empty()) {
            return false;
        }
        int32_t lowest[2] = {0, 0}, highest[2] = {0, 0};
        for (int32_t i = 0; i < Count(); ++i) {
            if (!std::isfinite(input[i].x) || !std::isfinite(input[i].y)) {
                return false;
            }
            for (int axis = 0; axis < 2; ++axis) {
                if (input[i][axis] < input[lowest[axis]][axis]) {
                    lowest[axis] = i;
                }
                if (input[i][axis] > input[highest[axis]][axis]) {
                    highest[axis] = i;
                }
            }
        }
        minimum = {input[lowest[0]].x, input[lowest[1]].y};
        const double extentX = static_cast<double>(input[highest[0]].x) - input[lowest[0]].x;
        const double extentY = static_cast<double>(input[highest[1]].y) - input[lowest[1]].y;
        const int axis = extentY > extentX ? 1 : 0;
        a = lowest[axis];
        b = highest[axis];
        extent = axis == 0 ? extentX : extentY;
        return extent >= kCoincident;
    }

    void Seed(int32_t first, int32_t second, int32_t third) {
        edges = {{first, second, 2, 1}, {second, third, 0, 2}, {third, first, 1, 0}};
        current = 0;
    }

    // +1 when k lies to the right of the edge (outside). The two ends are taken in index order
    // so that an edge and its reverse compute alike.
    int32_t Side(int32_t k, HullEdge& edge) {
        if (edge.cachedPoint == k) {
            return edge.cachedSide;
        }
        const bool reversed = edge.from > edge.to;
        const HullPoint& u = normalized[reversed ? edge.to : edge.from];
        const HullPoint& v = normalized[reversed ? edge.from : edge.to];
        const HullPoint& p = normalized[k];
        double w = (v.y - u.y) * (p.x - u.x) - (p.y - u.y) * (v.x - u.x);
        if (reversed) {
            w = -w;
        }
        edge.cachedPoint = k;
        edge.cachedSide = w > 0.0 ? 1 : (w == 0.0 ? 0 : -1);
        return edge.cachedSide;
    }

    // False when the cycle breaks (every edge sees the point).
    bool Insert(int32_t k) {
        int32_t visible = current;
        while (Side(k, edges[visible]) != 1) {
            visible = edges[visible].next;
            if (visible == current) {
                return true;
            }
        }
        int32_t first = visible;
        int32_t last = visible;
        while (edges[first].previous != last && Side(k, edges[edges[first].previous]) == 1) {
            first = edges[first].previous;
        }
        while (edges[last].next != first && Side(k, edges[edges[last].next]) == 1) {
            last = edges[last].next;
        }
        if (edges[last].next == first) {
            return false;
        }
        const int32_t keptPrevious = edges[first].previous;
        const int32_t keptNext = edges[last].next;
        const int32_t toPoint = static_cast<int32_t>(edges.size());
        const int32_t fromPoint = toPoint + 1;
        edges.push_back({edges[keptPrevious].to, k, keptPrevious, fromPoint});
        edges.push_back({k, edges[keptNext].from, toPoint, keptNext});
        edges[keptPrevious].next = toPoint;
        edges[keptNext].previous = fromPoint;
        current = toPoint;
        return true;
    }

    std::span<const Vector2> input;
    HullPoint minimum{};
    std::vector<HullPoint> normalized;
    // The pool keeps removed edges; only the cycle through `current` counts.
    std::vector<HullEdge> edges;
    int32_t current = 0;
};

}  // namespace

void ConvexHull(std::span<const Vector2> points, std::vector<Vector2>& out) {
    out.clear();
    for (const int32_t index : HullBuilder(points).Build()) {
        out.push_back(points[index]);
    }
}

}  // namespace zubo::game
