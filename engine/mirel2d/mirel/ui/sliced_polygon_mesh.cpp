#include "engine/mirel2d/mirel/ui/sliced_polygon_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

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
using CellIndex = std::unordered_map<int64_t, std::vector<uint32_t>>;

struct Scratch {
    std::vector<Triangle> current;
    CellIndex triangleCells;
    CellIndex vertexCells;
    std::vector<bool> removed;
    std::vector<uint32_t> candidates;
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

// Points within the tolerance of each other fall in the same or neighbouring cells of this grid.
int64_t cellKey(int64_t cx, int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); }
int64_t cellOf(float value) { return static_cast<int64_t>(std::floor(value / kTolerance)); }

// Indices of the entries filed under the cells around a point.
template <typename Visit>
void aroundPoint(const CellIndex& index, const Vertex& v, Visit visit) {
    const int64_t cx = cellOf(v.vertices.x);
    const int64_t cy = cellOf(v.vertices.y);
    for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            auto found = index.find(cellKey(cx + dx, cy + dy));
            if (found != index.end()) {
                for (uint32_t entry : found->second) {
                    visit(entry);
                }
            }
        }
    }
}

void file(CellIndex* index, const Vertex& v, uint32_t entry) {
    (*index)[cellKey(cellOf(v.vertices.x), cellOf(v.vertices.y))].push_back(entry);
}

// Empties the cells, keeping them for the next slicing unless the grid has grown large.
void clearIndex(CellIndex* index) {
    constexpr size_t kKeptCells = 1 << 16;
    if (index->size() > kKeptCells) {
        index->clear();
        return;
    }
    for (auto& cell : *index) {
        cell.second.clear();
    }
}

// Walks the list from the front, dropping degenerate triangles and joining into each triangle
// every later one it can merge with, earliest first. Only triangles with a vertex near one of
// the current triangle's can merge, so the later ones are found through a grid of their vertices
// (a later triangle keeps its vertices until its own turn).
void cleanTriangles(std::vector<Triangle>* list, Scratch* lists) {
    clearIndex(&lists->triangleCells);
    lists->removed.assign(list->size(), false);
    for (uint32_t i = 0; i < list->size(); ++i) {
        for (const Vertex& v : (*list)[i]) {
            file(&lists->triangleCells, v, i);
        }
    }
    size_t kept = 0;
    for (uint32_t i = 0; i < list->size(); ++i) {
        if (lists->removed[i]) {
            continue;
        }
        Triangle current = (*list)[i];
        if (degenerate(current)) {
            continue;
        }
        for (bool merged = true; merged;) {
            merged = false;
            lists->candidates.clear();
            for (const Vertex& v : current) {
                aroundPoint(lists->triangleCells, v, [&](uint32_t j) {
                    if (j > i && !lists->removed[j]) {
                        lists->candidates.push_back(j);
                    }
                });
            }
            std::sort(lists->candidates.begin(), lists->candidates.end());
            lists->candidates.erase(std::unique(lists->candidates.begin(), lists->candidates.end()),
                                    lists->candidates.end());
            for (uint32_t j : lists->candidates) {
                if (mergeInto(&current, (*list)[j])) {
                    lists->removed[j] = true;
                    merged = true;
                    break;
                }
            }
        }
        (*list)[kept++] = current;
    }
    list->resize(kept);
}

// Reuses the latest output vertex within the tolerance of each vertex, found through a grid.
bool weld(const std::vector<Triangle>& list, Scratch* lists, std::vector<Vertex>* vertices,
          std::vector<uint16_t>* indices) {
    clearIndex(&lists->vertexCells);
    for (const Triangle& t : list) {
        for (const Vertex& v : t) {
            int64_t found = -1;
            aroundPoint(lists->vertexCells, v, [&](uint32_t k) {
                if (static_cast<int64_t>(k) > found && coincide((*vertices)[k], v)) {
                    found = k;
                }
            });
            if (found < 0) {
                if (vertices->size() > std::numeric_limits<uint16_t>::max()) {
                    return false;
                }
                found = static_cast<int64_t>(vertices->size());
                vertices->push_back(v);
                file(&lists->vertexCells, v, static_cast<uint32_t>(found));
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
    cleanTriangles(&lists.current, &lists);
    if (!weld(lists.current, &lists, vertices, indices)) {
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
