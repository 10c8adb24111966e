/*
 * Cuts triangles to the world polygon of a clipping attachment and gathers the parts inside it
 * with their texture coordinates. clipStart turns the polygon counter-clockwise and stores it as
 * pieces, plus the box around it. clipTriangles tests triangles against these and hands them to
 * keepWhole or clipOne, which append to the clipped lists. Each clipTriangles call empties those
 * lists first, so a caller has to take the results before the next call or clipEnd. The side tests
 * rely on counter-clockwise order, where a positive cross means left of the edge.
 */
#include "engine/mirel2d/spine/skeleton_clipping.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/mirel2d/spine/slot.h"

namespace spine {

namespace {

// Twice the signed area of the triangle a, b, c: positive when c lies left of the line from a to b
// (y pointing up), zero when it lies on it. For (0,0), (2,0), (0,2) it gives 2 * 2 - 0 * 0 = 4.
template <typename P>
float cross(const P& a, const P& b, const P& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace sum, positive for counter-clockwise order. j trails i by one and starts at the last
// point, so the closing edge is counted too; for an empty list size() - 1 wraps, but the loop does
// not run.
template <typename P>
float signedArea(const std::vector<P>& polygon) {
    float area = 0.0f;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        area += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
    }
    return area / 2.0f;
}

// Tests that no corner turns right, so the polygon must already be counter-clockwise. Straight
// runs have a cross of 0 and pass.
template <typename P>
bool isConvex(const std::vector<P>& polygon) {
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        if (cross(polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < 0.0f) {
            return false;
        }
    }
    return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so triangulate also turns
// down an ear that another corner merely touches.
template <typename P>
bool insideTriangle(const P& a, const P& b, const P& c, const P& p) {
    return cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon into triangles; a polygon that crosses itself
// gives the ears found before a whole pass finds none.
template <typename P>
std::vector<std::vector<P>> triangulate(std::vector<P> polygon) {
    // Points on a straight run change nothing of the shape but would block every ear beside them.
    for (size_t i = 0; polygon.size() > 3 && i < polygon.size();) {
        const size_t n = polygon.size();
        if (cross(polygon[(i + n - 1) % n], polygon[i], polygon[(i + 1) % n]) == 0.0f) {
            // i stays where it is, because the next point has moved into this place.
            polygon.erase(polygon.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    std::vector<std::vector<P>> triangles;
    size_t i = 0;
    size_t sinceEar = 0;
    // An ear takes one point away and sinceEar bounds the fruitless steps between two ears, so the
    // loop ends for any input.
    while (polygon.size() > 3 && sinceEar <= polygon.size()) {
        const size_t n = polygon.size();
        // i can equal n after the last point was cut off, hence the modulo at each use: with 5
        // points and i = 4 cut, n becomes 4 and i % n starts again at 0.
        const P& a = polygon[(i + n - 1) % n];
        const P& b = polygon[i % n];
        const P& c = polygon[(i + 1) % n];
        bool ear = cross(a, b, c) > 0.0f;
        for (size_t k = 0; ear && k < n; ++k) {
            if (k != (i + n - 1) % n && k != i % n && k != (i + 1) % n && insideTriangle(a, b, c, polygon[k])) {
                ear = false;
            }
        }
        if (ear) {
            // The corners are copied here, before the erase shifts the elements that a, b and c
            // refer to.
            triangles.push_back({a, b, c});
            polygon.erase(polygon.begin() + static_cast<ptrdiff_t>(i % n));
            sinceEar = 0;
        } else {
            i = (i + 1) % n;
            ++sinceEar;
        }
    }
    if (polygon.size() == 3 && cross(polygon[0], polygon[1], polygon[2]) > 0.0f) {
        triangles.push_back(polygon);
    }
    return triangles;
}

}  // namespace

// Fills pieces and box, which clipTriangles reads until clipEnd. A set clipAttachment marks the
// clip as running, so it is assigned last and the early returns leave a running clip untouched.
// The length counts floats: 6 are three points.
int SkeletonClipping::clipStart(Slot& slot, ClippingAttachment* clip) {
    if (clipAttachment != nullptr || clip == nullptr) {
        return 0;
    }
    const int length = clip->worldVerticesLength;
    if (length < 6) {
        return 0;
    }
    std::vector<float> world(static_cast<size_t>(length));
    clip->computeWorldVertices(slot, 0, length, world.data(), 0, 2);
    Polygon polygon;
    for (int i = 0; i + 1 < length; i += 2) {
        polygon.push_back({world[static_cast<size_t>(i)], world[static_cast<size_t>(i + 1)]});
    }
    // A clockwise polygon would turn every side test round, and what lies inside would be cut
    // away.
    if (signedArea(polygon) < 0.0f) {
        std::reverse(polygon.begin(), polygon.end());
    }
    pieces.clear();
    if (isConvex(polygon)) {
        pieces.push_back(polygon);
    } else {
        pieces = triangulate(polygon);
    }
    // Inverted extremes, so that the first point sets all four sides.
    box = Bounds{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                 -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const Point& point : polygon) {
        box.minX = std::min(box.minX, point.x);
        box.minY = std::min(box.minY, point.y);
        box.maxX = std::max(box.maxX, point.x);
        box.maxY = std::max(box.maxY, point.y);
    }
    clipAttachment = clip;
    return static_cast<int>(polygon.size());
}

void SkeletonClipping::clipEnd(const Slot& slot) {
    if (clipAttachment != nullptr && clipAttachment->endSlot == slot.getData().index) {
        clipEnd();
    }
}

void SkeletonClipping::clipEnd() {
    clipAttachment = nullptr;
    pieces.clear();
    clear();
}

void SkeletonClipping::clear() {
    clippedVertices.clear();
    clippedUVs.clear();
    clippedTriangles.clear();
}

void SkeletonClipping::clipTriangles(const float* vertices, int floatCount, const uint16_t* triangles,
                                     int triangleCount, const float* uvs, int stride) {
    clipTriangles(vertices, floatCount, triangles, triangleCount, uvs, stride, nullptr, 0);
}

// The points must share one piece: a convex piece holds everything between its points, so testing
// the corners settles a whole triangle or rectangle. A shape spread over two pieces gives false
// and is clipped instead, which covers the same area with more triangles.
bool SkeletonClipping::insidePiece(const Point* points, int count) const {
    for (const Polygon& piece : pieces) {
        bool inside = true;
        for (int p = 0; inside && p < count; ++p) {
            for (size_t i = 0; inside && i < piece.size(); ++i) {
                inside = cross(piece[i], piece[(i + 1) % piece.size()], points[p]) >= 0.0f;
            }
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

void SkeletonClipping::clipTriangles(const float* vertices, int floatCount, const uint16_t* triangles,
                                     int triangleCount, const float* uvs, int stride, const Bounds* bounds,
                                     uint32_t flags) {
    clear();
    if (clipAttachment == nullptr) {
        return;
    }
    bool wholeInside = false;
    if ((flags & kClipWholeAttachment) != 0 && bounds != nullptr && !bounds->isEmpty()) {
        // The comparisons are strict, so a rectangle touching the box goes on. Returning here
        // leaves the lists empty.
        if (bounds->maxX < box.minX || bounds->minX > box.maxX || bounds->maxY < box.minY || bounds->minY > box.maxY) {
            return;
        }
        const Point corners[4] = {{bounds->minX, bounds->minY},
                                  {bounds->maxX, bounds->minY},
                                  {bounds->maxX, bounds->maxY},
                                  {bounds->minX, bounds->maxY}};
        wholeInside = insidePiece(corners, 4);
    }
    // triangleCount counts indices, not triangles: 6 stands for two triangles, and one or two left
    // over are ignored.
    for (int t = 0; t + 2 < triangleCount; t += 3) {
        Point corners[3];
        Point coordinates[3];
        bool readable = true;
        for (int k = 0; k < 3; ++k) {
            // The same offset serves positions and texture coordinates. With a stride of 8, index
            // 3 reads floats 24 and 25 and so needs a floatCount of at least 26.
            const int at = triangles[t + k] * stride;
            if (at + 1 >= floatCount) {
                readable = false;
                break;
            }
            corners[k] = {vertices[at], vertices[at + 1]};
            coordinates[k] = {uvs[at], uvs[at + 1]};
        }
        if (!readable) {
            continue;
        }
        const float minX = std::min({corners[0].x, corners[1].x, corners[2].x});
        const float maxX = std::max({corners[0].x, corners[1].x, corners[2].x});
        const float minY = std::min({corners[0].y, corners[1].y, corners[2].y});
        const float maxY = std::max({corners[0].y, corners[1].y, corners[2].y});
        if ((flags & kClipDropOutsideBox) != 0 &&
            (maxX < box.minX || minX > box.maxX || maxY < box.minY || minY > box.maxY)) {
            continue;
        }
        const bool insideBox = minX >= box.minX && maxX <= box.maxX && minY >= box.minY && maxY <= box.maxY;
        const bool unclipped = wholeInside || ((flags & kClipKeepInside) != 0 && insideBox && insidePiece(corners, 3));
        // False means the 16-bit indices are used up; the triangles gathered so far stay in the
        // lists.
        if (!(unclipped ? keepWhole(corners, coordinates) : clipOne(corners, coordinates))) {
            return;
        }
    }
}

bool SkeletonClipping::keepWhole(const Point* corners, const Point* coordinates) {
    const size_t first = clippedVertices.size() / 2;
    // Checked before anything is appended, so a refusal changes nothing. With 65532 points in the
    // list three more fit; with 65533 they do not.
    if (first + 3 > std::numeric_limits<uint16_t>::max()) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        clippedVertices.insert(clippedVertices.end(), {corners[k].x, corners[k].y});
        clippedUVs.insert(clippedUVs.end(), {coordinates[k].x, coordinates[k].y});
        clippedTriangles.push_back(static_cast<uint16_t>(first + static_cast<size_t>(k)));
    }
    return true;
}

// Cuts the triangle by one edge of a piece after another, the output of one edge being the input
// of the next, and adds what remains for each piece. A false can come after earlier pieces have
// already added their parts.
bool SkeletonClipping::clipOne(const Point* corners, const Point* coordinates) {
    // Texture coordinates of a cut point from its barycentric place in the source triangle.
    const float area = cross(corners[0], corners[1], corners[2]);
    for (const Polygon& piece : pieces) {
        output.assign(corners, corners + 3);
        for (size_t e = 0; e < piece.size() && !output.empty(); ++e) {
            const Point& a = piece[e];
            const Point& b = piece[(e + 1) % piece.size()];
            scratch.swap(output);
            output.clear();
            for (size_t i = 0; i < scratch.size(); ++i) {
                const Point& p = scratch[i];
                const Point& q = scratch[(i + 1) % scratch.size()];
                const float sp = cross(a, b, p);
                const float sq = cross(a, b, q);
                if (sp >= 0.0f) {
                    output.push_back(p);
                }
                // The edge from p to q crosses the line. One of sp and sq is negative and the
                // other is not, so sp - sq cannot be zero: sp = 3 and sq = -1 give t = 0.75, three
                // quarters of the way to q.
                if ((sp >= 0.0f) != (sq >= 0.0f)) {
                    const float t = sp / (sp - sq);
                    output.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
                }
            }
        }
        if (output.size() < 3) {
            continue;
        }
        const size_t first = clippedVertices.size() / 2;
        if (first + output.size() > std::numeric_limits<uint16_t>::max()) {
            return false;
        }
        for (const Point& point : output) {
            float u = coordinates[0].x;
            float v = coordinates[0].y;
            // Dividing by the signed area cancels the triangle's winding, so both orders work. A
            // triangle without area has no weights and takes the first corner's coordinates.
            if (area != 0.0f) {
                const float w0 = cross(corners[1], corners[2], point) / area;
                const float w1 = cross(corners[2], corners[0], point) / area;
                const float w2 = 1.0f - w0 - w1;
                u = coordinates[0].x * w0 + coordinates[1].x * w1 + coordinates[2].x * w2;
                v = coordinates[0].y * w0 + coordinates[1].y * w1 + coordinates[2].y * w2;
            }
            clippedVertices.insert(clippedVertices.end(), {point.x, point.y});
            clippedUVs.insert(clippedUVs.end(), {u, v});
        }
        // A triangle cut by a convex piece stays convex, so a fan from its first point covers it:
        // 5 points give (0,1,2), (0,2,3) and (0,3,4).
        for (size_t k = 1; k + 1 < output.size(); ++k) {
            clippedTriangles.insert(
                clippedTriangles.end(),
                {static_cast<uint16_t>(first), static_cast<uint16_t>(first + k), static_cast<uint16_t>(first + k + 1)});
        }
    }
    return true;
}

}  // namespace spine
