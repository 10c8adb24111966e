#include "engine/mirel2d/mirel/ui/sliced_polygon_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/polygon_info.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d::ui {
namespace {

constexpr float kTolerance = 0.05f;
// A vertex this far outside still counts as inside when a triangle is split...
constexpr float kInsideSlack = -0.05f;
// ...and an uncut triangle survives with its vertices this far outside.
constexpr float kKeepSlack = -0.1f;

using Vertex = V3F_C4B_T2F;
using Triangle = std::array<Vertex, 3>;

// Kept side: a * x + b * y - c >= 0.
struct HalfPlane {
    float a;
    float b;
    float c;
    float distance(const Vertex& v) const { return a * v.vertices.x + b * v.vertices.y - c; }
};

// The lists live on between calls so that slicing allocates only when one grows (UI thread only).
struct Scratch {
    std::vector<Triangle> current;
    std::vector<Triangle> next;
    std::vector<Vertex> expanded;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

Scratch& scratch() {
    static Scratch lists;
    return lists;
}

bool coincide(const Vertex& p, const Vertex& q) {
    return std::fabs(p.vertices.x - q.vertices.x) < kTolerance && std::fabs(p.vertices.y - q.vertices.y) < kTolerance;
}

bool degenerate(const Triangle& t) { return coincide(t[0], t[1]) || coincide(t[1], t[2]) || coincide(t[2], t[0]); }

// The cut point from `from` toward `to`, with from's colour. The tolerance band lets t leave 0..1;
// it is held to the edge.
Vertex cutPoint(const Vertex& from, const Vertex& to, float dFrom, float dTo) {
    float t = std::clamp(dFrom / (dFrom - dTo), 0.0f, 1.0f);
    Vertex cut = from;
    cut.vertices.x = from.vertices.x + (to.vertices.x - from.vertices.x) * t;
    cut.vertices.y = from.vertices.y + (to.vertices.y - from.vertices.y) * t;
    cut.vertices.z = from.vertices.z + (to.vertices.z - from.vertices.z) * t;
    cut.texCoords.u = from.texCoords.u + (to.texCoords.u - from.texCoords.u) * t;
    cut.texCoords.v = from.texCoords.v + (to.texCoords.v - from.texCoords.v) * t;
    return cut;
}

void emit(std::vector<Triangle>* out, const Vertex& p, const Vertex& q, const Vertex& r) {
    Triangle t{p, q, r};
    if (!degenerate(t)) {
        out->push_back(t);
    }
}

void clipTriangle(const Triangle& t, const HalfPlane& plane, std::vector<Triangle>* out) {
    const std::array<float, 3> d{plane.distance(t[0]), plane.distance(t[1]), plane.distance(t[2])};
    static constexpr std::array<std::array<int, 3>, 3> kEdges{{{0, 1, 2}, {1, 2, 0}, {2, 0, 1}}};
    for (const auto& [i, j, k] : kEdges) {
        if ((d[i] + kTolerance) * (d[j] + kTolerance) >= 0.0f) {
            continue;
        }
        const Vertex& a = t[i];
        const Vertex& b = t[j];
        const Vertex& c = t[k];
        const bool aInside = d[i] >= kInsideSlack;
        const bool bInside = d[j] >= kInsideSlack;
        const bool cInside = d[k] >= kInsideSlack;
        const Vertex onAB = cutPoint(a, b, d[i], d[j]);
        if (aInside != cInside) {
            // The plane crosses AB and AC: A is alone on its side.
            const Vertex onAC = cutPoint(a, c, d[i], d[k]);
            if (aInside) {
                emit(out, a, onAB, onAC);
            } else {
                emit(out, onAB, b, c);
                emit(out, onAB, c, onAC);
            }
        } else {
            // The plane crosses AB and BC: B is alone on its side.
            const Vertex onBC = cutPoint(b, c, d[j], d[k]);
            if (bInside) {
                emit(out, onAB, b, onBC);
            } else {
                emit(out, a, onAB, onBC);
                emit(out, a, onBC, c);
            }
        }
        return;
    }
    if (d[0] > kKeepSlack && d[1] > kKeepSlack && d[2] > kKeepSlack) {
        out->push_back(t);
    }
}

float cross(const Vertex& o, const Vertex& p, const Vertex& q) {
    return (p.vertices.x - o.vertices.x) * (q.vertices.y - o.vertices.y) -
           (p.vertices.y - o.vertices.y) * (q.vertices.x - o.vertices.x);
}

// Joins `later` into `t` when the two share an edge and together form one triangle: a shared
// vertex lies on the line between the two vertices they do not share, and replacing it by the
// later triangle's own vertex covers both.
bool mergeInto(Triangle* t, const Triangle& later) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == j) {
                continue;
            }
            const int own = 3 - i - j;
            // later's vertices matching t[i] and t[j], and its remaining one.
            int mi = -1;
            int mj = -1;
            for (int m = 0; m < 3; ++m) {
                if (mi < 0 && coincide(later[m], (*t)[i])) {
                    mi = m;
                } else if (mj < 0 && coincide(later[m], (*t)[j])) {
                    mj = m;
                }
            }
            if (mi < 0 || mj < 0 || mi == mj) {
                continue;
            }
            const Vertex& other = later[3 - mi - mj];
            const Vertex& x = (*t)[i];
            const Vertex& y = (*t)[j];
            const Vertex& tip = (*t)[own];
            // Opposite sides of the shared edge, and x on the line from tip to other.
            if (cross(x, y, tip) * cross(x, y, other) >= 0.0f) {
                continue;
            }
            if (std::fabs(cross(tip, x, other)) >= kTolerance) {
                continue;
            }
            (*t)[i] = other;
            return true;
        }
    }
    return false;
}

void cleanTriangles(std::vector<Triangle>* list) {
    size_t kept = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        Triangle current = (*list)[i];
        if (degenerate(current)) {
            continue;
        }
        for (size_t j = i + 1; j < list->size();) {
            if (mergeInto(&current, (*list)[j])) {
                list->erase(list->begin() + static_cast<ptrdiff_t>(j));
                j = i + 1;
            } else {
                ++j;
            }
        }
        (*list)[kept++] = current;
    }
    list->resize(kept);
}

bool weld(const std::vector<Triangle>& list, std::vector<Vertex>* vertices, std::vector<uint16_t>* indices) {
    for (const Triangle& t : list) {
        for (const Vertex& v : t) {
            size_t found = vertices->size();
            for (size_t k = vertices->size(); k-- > 0;) {
                if (coincide((*vertices)[k], v)) {
                    found = k;
                    break;
                }
            }
            if (found == vertices->size()) {
                if (vertices->size() > std::numeric_limits<uint16_t>::max()) {
                    return false;
                }
                vertices->push_back(v);
            }
            indices->push_back(static_cast<uint16_t>(found));
        }
    }
    return true;
}

}  // namespace

bool clipTrianglesToRect(const Rect& imageRect, const Rect& pieceRect, const std::vector<V3F_C4B_T2F>& triangles,
                         std::vector<V3F_C4B_T2F>* vertices, std::vector<uint16_t>* indices) {
    vertices->clear();
    indices->clear();
    Scratch& lists = scratch();
    lists.current.clear();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        lists.current.push_back({triangles[i], triangles[i + 1], triangles[i + 2]});
    }
    // The piece's band of the image, with y turned to grow up from the image's bottom edge as the
    // mesh's does.
    const float left = pieceRect.getMinX() - imageRect.getMinX();
    const float right = pieceRect.getMaxX() - imageRect.getMinX();
    const float bottom = imageRect.size.height - (pieceRect.getMaxY() - imageRect.getMinY());
    const float top = imageRect.size.height - (pieceRect.getMinY() - imageRect.getMinY());
    const std::array<HalfPlane, 4> planes{{{1, 0, left}, {-1, 0, -right}, {0, 1, bottom}, {0, -1, -top}}};
    for (const HalfPlane& plane : planes) {
        lists.next.clear();
        for (const Triangle& t : lists.current) {
            clipTriangle(t, plane, &lists.next);
        }
        std::swap(lists.current, lists.next);
    }
    cleanTriangles(&lists.current);
    if (!weld(lists.current, vertices, indices)) {
        vertices->clear();
        indices->clear();
        return false;
    }
    return true;
}

void assignPieceMesh(const Sprite& image, const Rect& imageRect, Sprite* piece, const Rect& pieceRect) {
    const PolygonInfo& mesh = image.getPolygonMesh();
    if (mesh.getVertCount() == 0) {
        return;
    }
    Scratch& lists = scratch();
    const TrianglesCommand::Triangles& source = mesh.getTriangles();
    lists.expanded.clear();
    for (size_t i = 0; i < source.indexCount; ++i) {
        if (source.indices[i] < source.vertCount) {
            lists.expanded.push_back(source.verts[source.indices[i]]);
        }
    }
    if (!clipTrianglesToRect(imageRect, pieceRect, lists.expanded, &lists.vertices, &lists.indices)) {
        log("Scale9Sprite: the mesh of piece (%g, %g, %g, %g) of %s needs more than 65535 vertices; it draws as a quad",
            pieceRect.origin.x, pieceRect.origin.y, pieceRect.size.width, pieceRect.size.height, mesh.filename.c_str());
        return;
    }
    const float dx = pieceRect.getMinX() - imageRect.getMinX();
    const float dy = pieceRect.getMinY() - imageRect.getMinY();
    for (Vertex& v : lists.vertices) {
        v.vertices.x -= dx;
        v.vertices.y = pieceRect.size.height - ((imageRect.size.height - v.vertices.y) - dy);
    }
    if (lists.vertices.empty() || lists.indices.empty()) {
        Vertex placeholder;
        placeholder.colors = Color4B(255, 255, 255, 255);
        lists.vertices.assign(1, placeholder);
        lists.indices.assign(3, 0);
    }
    PolygonInfo share;
    share.setMesh(lists.vertices, lists.indices);
    share.filename = mesh.filename;
    share.rect = pieceRect;
    piece->setPolygonMesh(share);
}

}  // namespace mirel2d::ui
