/*
 * Cuts triangle lists by half-planes, then tidies and indexes what is left. clipTrianglesToRect
 * chains the steps: four clips, one for each side of the rectangle, feed one another,
 * cleanTriangles drops slivers and joins neighbours, and weldTriangles turns the rest into shared
 * vertices and indices. Clipping keeps the plain layout of three vertices a triangle, so one
 * clip's output can be the next one's input. Corners are matched by x and y alone, whatever their
 * depth, colour or texture coordinates.
 */
#include "engine/mirel2d/mirel/renderer/triangle_clipping.h"

#include <cmath>
#include <limits>

namespace mirel2d {

namespace {

constexpr float kTolerance = 0.05f;
constexpr float kKeepUncut = -0.1f;

// A length in vertex units only while (a, b) has length 1. With the plane (-1, 0, -40), x = 30
// gives -30 + 40 = 10, inside.
float distanceOf(const V3F_C4B_T2F& vertex, const HalfPlane& plane) {
    return plane.a * vertex.vertices.x + plane.b * vertex.vertices.y - plane.c;
}

bool coincide(const V3F_C4B_T2F& first, const V3F_C4B_T2F& second) {
    return std::fabs(first.vertices.x - second.vertices.x) < kTolerance &&
           std::fabs(first.vertices.y - second.vertices.y) < kTolerance;
}

bool degenerate(const V3F_C4B_T2F& a, const V3F_C4B_T2F& b, const V3F_C4B_T2F& c) {
    return coincide(a, b) || coincide(b, c) || coincide(c, a);
}

// The point at t of the way from a to b, with a's colour.
V3F_C4B_T2F between(const V3F_C4B_T2F& a, const V3F_C4B_T2F& b, float t) {
    V3F_C4B_T2F point = a;
    point.vertices = a.vertices + (b.vertices - a.vertices) * t;
    point.texCoords.u = a.texCoords.u + (b.texCoords.u - a.texCoords.u) * t;
    point.texCoords.v = a.texCoords.v + (b.texCoords.v - a.texCoords.v) * t;
    return point;
}

// A null list means the caller does not want that side. The degenerate test drops the slivers that
// appear when a cut passes through or very near a corner.
void emit(std::vector<V3F_C4B_T2F>* out, const V3F_C4B_T2F& a, const V3F_C4B_T2F& b, const V3F_C4B_T2F& c) {
    if (out != nullptr && !degenerate(a, b, c)) {
        out->insert(out->end(), {a, b, c});
    }
}

// Twice the area of the triangle, unsigned.
float doubledArea(const Vec3& a, const Vec3& b, const Vec3& c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// The corner of the first triangle that lies on the straight line between the first's and the
// second's third corners, when the two share an edge: the two then form one triangle.
bool mergeInto(V3F_C4B_T2F* first, const V3F_C4B_T2F* second) {
    for (int i = 0; i < 3; ++i) {
        const V3F_C4B_T2F& s1 = first[i];
        const V3F_C4B_T2F& s2 = first[(i + 1) % 3];
        const V3F_C4B_T2F& r = first[(i + 2) % 3];
        for (int j = 0; j < 3; ++j) {
            // The second triangle runs the shared edge the other way round.
            if (!coincide(second[j], s2) || !coincide(second[(j + 1) % 3], s1)) {
                continue;
            }
            const V3F_C4B_T2F& q = second[(j + 2) % 3];
            // Either end of the shared edge may be the needless corner. For (0,0) (1,0) (0,1) and
            // (1,0) (2,0) (0,1), the shared edge runs from (1,0) to (0,1), r is (0,0) and q is
            // (2,0); (1,0) lies between them and is replaced, which gives (0,0) (2,0) (0,1).
            for (int k : {i, (i + 1) % 3}) {
                const Vec3& s = first[k].vertices;
                const Vec3 toS = s - r.vertices;
                const Vec3 toQ = q.vertices - r.vertices;
                const float along = toS.x * toQ.x + toS.y * toQ.y;
                const float length = toQ.x * toQ.x + toQ.y * toQ.y;
                // The tolerance bounds twice an area here, not a distance: with r and q 2 apart, s
                // may lie up to 0.025 off their line. The two tests of along keep s strictly
                // between r and q, since a corner beyond either end would not make one triangle.
                if (doubledArea(r.vertices, s, q.vertices) < kTolerance && along > 0.0f && along < length) {
                    first[k] = q;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

void clipTriangle(const V3F_C4B_T2F* triangle, const HalfPlane& plane, std::vector<V3F_C4B_T2F>* positive,
                  std::vector<V3F_C4B_T2F>* negative) {
    // With the plane (1, 0, 2) and corners at x = 0, 4, 4 the distances are -2, 2, 2. The first
    // edge crosses at t = -2 / (-2 - 2) = 0.5, so x = 2; the first corner is alone, and the
    // negative side gets one triangle, the positive side two.
    const float d[3] = {distanceOf(triangle[0], plane), distanceOf(triangle[1], plane), distanceOf(triangle[2], plane)};
    for (int edge = 0; edge < 3; ++edge) {
        const int ia = edge;
        const int ib = (edge + 1) % 3;
        const int ic = (edge + 2) % 3;
        if (!((d[ia] + kTolerance) * (d[ib] + kTolerance) < 0.0f)) {
            continue;
        }
        const V3F_C4B_T2F& a = triangle[ia];
        const V3F_C4B_T2F& b = triangle[ib];
        const V3F_C4B_T2F& c = triangle[ic];
        // The same shifted limit as in the crossing test, so a and b are sure to fall on different
        // sides.
        const bool aInside = d[ia] >= -kTolerance;
        const bool cInside = d[ic] >= -kTolerance;
        const V3F_C4B_T2F onAB = between(a, b, d[ia] / (d[ia] - d[ib]));
        std::vector<V3F_C4B_T2F>* aSide = aInside ? positive : negative;
        std::vector<V3F_C4B_T2F>* bSide = aInside ? negative : positive;
        if (aInside != cInside) {
            // a alone on its side: a triangle there, a quad on b's.
            const V3F_C4B_T2F onCA = between(a, c, d[ia] / (d[ia] - d[ic]));
            emit(aSide, a, onAB, onCA);
            emit(bSide, onAB, b, c);
            emit(bSide, onAB, c, onCA);
        } else {
            // b alone on its side.
            const V3F_C4B_T2F onBC = between(b, c, d[ib] / (d[ib] - d[ic]));
            emit(bSide, onAB, b, onBC);
            emit(aSide, a, onAB, onBC);
            emit(aSide, a, onBC, c);
        }
        // The first crossing edge settles the whole triangle, because the third corner's side
        // tells which other edge is cut.
        return;
    }
    // Looser than the crossing test: an uncut triangle with all corners at -0.08 is still kept,
    // one with a corner at -0.2 goes to the negative side.
    const bool kept = d[0] > kKeepUncut && d[1] > kKeepUncut && d[2] > kKeepUncut;
    std::vector<V3F_C4B_T2F>* side = kept ? positive : negative;
    if (side != nullptr) {
        side->insert(side->end(), triangle, triangle + 3);
    }
}

void clipTriangles(const std::vector<V3F_C4B_T2F>& list, const HalfPlane& plane, std::vector<V3F_C4B_T2F>* positive,
                   std::vector<V3F_C4B_T2F>* negative) {
    for (size_t i = 0; i + 3 <= list.size(); i += 3) {
        clipTriangle(&list[i], plane, positive, negative);
    }
}

void cleanTriangles(std::vector<V3F_C4B_T2F>* list) {
    std::vector<V3F_C4B_T2F>& triangles = *list;
    triangles.resize(triangles.size() / 3 * 3);
    size_t current = 0;
    while (current < triangles.size()) {
        V3F_C4B_T2F* first = &triangles[current];
        if (degenerate(first[0], first[1], first[2])) {
            triangles.erase(triangles.begin() + static_cast<ptrdiff_t>(current),
                            triangles.begin() + static_cast<ptrdiff_t>(current + 3));
            // The next triangle has moved into this place, so current stays.
            continue;
        }
        bool merged = true;
        while (merged) {
            merged = false;
            // The search starts over after each merge, because the grown triangle may now fit a
            // neighbour that was passed over before.
            for (size_t later = current + 3; later < triangles.size(); later += 3) {
                if (mergeInto(&triangles[current], &triangles[later])) {
                    triangles.erase(triangles.begin() + static_cast<ptrdiff_t>(later),
                                    triangles.begin() + static_cast<ptrdiff_t>(later + 3));
                    merged = true;
                    break;
                }
            }
        }
        current += 3;
    }
}

bool weldTriangles(const std::vector<V3F_C4B_T2F>& list, std::vector<V3F_C4B_T2F>* vertices,
                   std::vector<uint16_t>* indices) {
    vertices->clear();
    indices->clear();
    for (const V3F_C4B_T2F& vertex : list) {
        size_t found = vertices->size();
        // Searches from the newest vertex back; found is the index plus one, so 0 means no match.
        // The corners 00, 01, 10, 10, 01, 11 of a unit square give four vertices and the indices
        // 0, 1, 2, 2, 1, 3. A reused vertex keeps the depth, colour and texture coordinates of its
        // first appearance.
        while (found > 0 && !coincide((*vertices)[found - 1], vertex)) {
            --found;
        }
        if (found == 0) {
            // Up to 65536 vertices fit, with 65535 as the last index; the next new one fails the
            // whole mesh.
            if (vertices->size() > std::numeric_limits<uint16_t>::max()) {
                vertices->clear();
                indices->clear();
                return false;
            }
            vertices->push_back(vertex);
            found = vertices->size();
        }
        indices->push_back(static_cast<uint16_t>(found - 1));
    }
    return true;
}

bool clipTrianglesToRect(const std::vector<V3F_C4B_T2F>& list, const Rect& rect, const Rect& full,
                         std::vector<V3F_C4B_T2F>* vertices, std::vector<uint16_t>* indices) {
    const float x0 = full.getMinX();
    const float y0 = full.getMinY();
    // The vertices count from the full rectangle's minimum corner, so its origin is taken off each
    // side. With x0 = 10 and a rectangle from x = 30 to 50, the first two planes keep x >= 20 and
    // x <= 40.
    const HalfPlane planes[4] = {{1.0f, 0.0f, rect.getMinX() - x0},
                                 {-1.0f, 0.0f, -(rect.getMaxX() - x0)},
                                 {0.0f, 1.0f, rect.getMinY() - y0},
                                 {0.0f, -1.0f, -(rect.getMaxY() - y0)}};
    std::vector<V3F_C4B_T2F> current = list;
    std::vector<V3F_C4B_T2F> kept;
    for (const HalfPlane& plane : planes) {
        kept.clear();
        clipTriangles(current, plane, &kept, nullptr);
        current.swap(kept);
    }
    cleanTriangles(&current);
    return weldTriangles(current, vertices, indices);
}

}  // namespace mirel2d
