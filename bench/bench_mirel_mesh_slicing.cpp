// Slicing a 2,000-triangle polygon mesh into the nine pieces of a nine-slice cut, as a nine-slice
// sprite does when it cuts a polygon image; beside GEOS (libgeos-dev) intersecting the same
// triangles with the same nine rectangles. Counter: the area the pieces cover, which both agree on.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/mirel2d/mirel/ui/sliced_polygon_mesh.h"

namespace {

// Times two ways of cutting one fixed triangle mesh by nine rectangles that tile a 200 x 120
// picture. The mesh is built once and shared by both benchmarks; its y grows up while the
// rectangles have y down, so the GEOS side flips them before it intersects. Each pass sums the
// areas of its cut pieces afresh. Since the mesh fills the picture, a full cut comes to about 200
// x 120 = 24,000, and a lost or doubled piece shows in the counter.
constexpr float kWidth = 200.0f;
constexpr float kHeight = 120.0f;

mirel2d::V3F_C4B_T2F At(float x, float y) {
    mirel2d::V3F_C4B_T2F v;
    v.vertices = mirel2d::Vec3(x, y, 0);
    // Texture v runs against y: a point at y 0 gets v 1 and one at y 120 gets v 0.
    v.texCoords = mirel2d::Tex2F{x / kWidth, 1 - y / kHeight};
    return v;
}

// A jittered grid of 50 x 20 cells, two triangles each.
const std::vector<mirel2d::V3F_C4B_T2F>& Mesh() {
    static const std::vector<mirel2d::V3F_C4B_T2F> mesh = [] {
        std::mt19937 random(209);
        std::uniform_real_distribution<float> jitter(-0.8f, 0.8f);
        constexpr int kColumns = 50;
        constexpr int kRows = 20;
        std::vector<std::array<float, 2>> points;
        for (int row = 0; row <= kRows; ++row) {
            for (int column = 0; column <= kColumns; ++column) {
                // Border points keep their exact place, so the mesh fills the whole outline. Inner
                // ones move by at most 0.8 each way in cells of 4 x 6, too little for neighbours
                // to pass each other or for a triangle to fold over.
                const bool edge = row == 0 || row == kRows || column == 0 || column == kColumns;
                points.push_back({column * kWidth / kColumns + (edge ? 0 : jitter(random)),
                                  row * kHeight / kRows + (edge ? 0 : jitter(random))});
            }
        }
        std::vector<mirel2d::V3F_C4B_T2F> triangles;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                // Points lie in rows of 51, so a + 51 is the point one row on. Row 1, column 2 has
                // a = 53 and gives triangles 53, 54, 105 and 53, 105, 104, which share a diagonal.
                const int a = row * (kColumns + 1) + column;
                for (int index : {a, a + 1, a + kColumns + 2, a, a + kColumns + 2, a + kColumns + 1}) {
                    triangles.push_back(At(points[index][0], points[index][1]));
                }
            }
        }
        return triangles;
    }();
    return mesh;
}

// The nine rectangles of a cut at x 37 and 161, y 23 and 94 (texture space, y down).
std::vector<mirel2d::Rect> Pieces() {
    const float xs[4] = {0, 37, 161, kWidth};
    const float ys[4] = {0, 23, 94, kHeight};
    std::vector<mirel2d::Rect> rects;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            rects.emplace_back(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
        }
    }
    return rects;
}

void BM_SliceNinePieces(benchmark::State& state) {
    const std::vector<mirel2d::V3F_C4B_T2F>& mesh = Mesh();
    const mirel2d::Rect image(0, 0, kWidth, kHeight);
    const std::vector<mirel2d::Rect> pieces = Pieces();
    std::vector<mirel2d::V3F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;
    double area = 0;
    for (auto _ : state) {
        area = 0;
        for (const mirel2d::Rect& piece : pieces) {
            // The whole index list is read after every call, so the call has to replace the
            // previous piece's triangles; leftovers would be counted again.
            mirel2d::ui::clipTrianglesToRect(image, piece, mesh, &vertices, &indices);
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                const mirel2d::Vec3& a = vertices[indices[i]].vertices;
                const mirel2d::Vec3& b = vertices[indices[i + 1]].vertices;
                const mirel2d::Vec3& c = vertices[indices[i + 2]].vertices;
                // Half the cross product of two sides is a triangle's area; the absolute value
                // keeps the sum right whichever way the corners wind.
                area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
            }
            benchmark::DoNotOptimize(indices.data());
        }
    }
    state.counters["triangles"] = static_cast<double>(mesh.size() / 3);
    state.counters["area"] = area;
}
BENCHMARK(BM_SliceNinePieces)->Unit(benchmark::kMicrosecond);

// A closed ring of points (x, y pairs, the first repeated last).
GEOSGeometry* Polygon(GEOSContextHandle_t context, const double* xy, unsigned points) {
    GEOSCoordSequence* ring = GEOSCoordSeq_create_r(context, points, 2);
    for (unsigned i = 0; i < points; ++i) {
        GEOSCoordSeq_setXY_r(context, ring, i, xy[2 * i], xy[2 * i + 1]);
    }
    // The ring takes over the coordinate sequence and the polygon takes over the ring, so the
    // caller has just the polygon to destroy.
    return GEOSGeom_createPolygon_r(context, GEOSGeom_createLinearRing_r(context, ring), nullptr, 0);
}

void BM_GeosIntersectNinePieces(benchmark::State& state) {
    GEOSContextHandle_t context = GEOS_init_r();
    const std::vector<mirel2d::V3F_C4B_T2F>& mesh = Mesh();
    std::vector<GEOSGeometry*> triangles;
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const double xy[8] = {mesh[i].vertices.x,     mesh[i].vertices.y,     mesh[i + 1].vertices.x,
                              mesh[i + 1].vertices.y, mesh[i + 2].vertices.x, mesh[i + 2].vertices.y,
                              mesh[i].vertices.x,     mesh[i].vertices.y};
        triangles.push_back(Polygon(context, xy, 4));
    }
    std::vector<GEOSGeometry*> boxes;
    for (const mirel2d::Rect& piece : Pieces()) {
        // The piece's band with y growing up, as the mesh's.
        const double x0 = piece.getMinX();
        const double x1 = piece.getMaxX();
        // Flipping swaps the ends of the band: texture rows 0 to 23 become y 97 to 120, so the
        // lower edge comes from getMaxY().
        const double y0 = kHeight - piece.getMaxY();
        const double y1 = kHeight - piece.getMinY();
        const double box[10] = {x0, y0, x1, y0, x1, y1, x0, y1, x0, y0};
        boxes.push_back(Polygon(context, box, 5));
    }
    double area = 0;
    for (auto _ : state) {
        area = 0;
        for (GEOSGeometry* box : boxes) {
            for (GEOSGeometry* triangle : triangles) {
                GEOSGeometry* part = GEOSIntersection_r(context, triangle, box);
                double partArea = 0;
                GEOSArea_r(context, part, &partArea);
                area += partArea;
                // Each intersection returns a new geometry, 18,000 in one pass (2,000 x 9), so it
                // is destroyed within the loop.
                GEOSGeom_destroy_r(context, part);
            }
        }
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
    state.counters["area"] = area;
    for (GEOSGeometry* geometry : triangles) {
        GEOSGeom_destroy_r(context, geometry);
    }
    for (GEOSGeometry* geometry : boxes) {
        GEOSGeom_destroy_r(context, geometry);
    }
    // The context goes last because destroying the geometries still needs it.
    GEOS_finish_r(context);
}
BENCHMARK(BM_GeosIntersectNinePieces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
