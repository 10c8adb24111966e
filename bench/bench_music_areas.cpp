// The scene music's area test over a million random points against boost::geometry::within on the
// same 64 star-shaped (concave) polygons; both sides answer every point against every polygon's box
// first, then its ring.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/world/scene/music_area.h"

namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, false>;

// Tied to the 8 x 8 grid: the placement below and CellOf both count eight cells a row.
constexpr int kPolygons = 64;
constexpr int kCorners = 24;
constexpr int kPoints = 1000000;

// areas[i] and polygons[i] hold the same star, and i is also the number CellOf gives for its cell.
struct Scene {
    std::vector<zubo::world::MusicArea> areas;
    std::vector<Polygon> polygons;
    std::vector<zubo::Vector3> points;
};

// Stars of 24 corners on an 8 x 8 grid, 100 units apart, radii between 20 and 48.
const Scene& TheScene() {
    // Built on first use and then shared, so both benchmarks see the same stars and points; the
    // fixed seed repeats them from run to run.
    static const Scene scene = [] {
        Scene made;
        std::mt19937 random(176);
        std::uniform_real_distribution<float> radius(20.0f, 48.0f);
        for (int i = 0; i < kPolygons; ++i) {
            // Cells are numbered row by row: i = 10 is column 2, row 1, centred on (200, 100).
            const float cx = static_cast<float>(i % 8) * 100.0f, cz = static_cast<float>(i / 8) * 100.0f;
            zubo::world::MusicArea& area = made.areas.emplace_back();
            // Half a side of 50 leaves room for the largest radius, 48, and makes neighbouring
            // boxes meet without overlapping.
            area.minCorner = {cx - 50.0f, 0.0f, cz - 50.0f};
            area.maxCorner = {cx + 50.0f, 0.0f, cz + 50.0f};
            Polygon polygon;
            for (int c = 0; c < kCorners; ++c) {
                // Corners are 15 degrees apart, each with its own random radius, which is what
                // makes the outline concave.
                const float angle = 6.2831853f * static_cast<float>(c) / kCorners;
                const float r = radius(random);
                const float x = cx + r * std::cos(angle), z = cz + r * std::sin(angle);
                area.polygon.push_back({x, 0.0f, z});
                bg::append(polygon.outer(), Point(x, z));
            }
            // The Boost ring is a closed one, so this repeats the first corner at its end; the
            // area's own polygon keeps just the 24 corners.
            bg::correct(polygon);
            made.polygons.push_back(polygon);
        }
        // The grid's full extent: eight cells of 100 starting at -50.
        std::uniform_real_distribution<float> place(-50.0f, 750.0f);
        for (int p = 0; p < kPoints; ++p)
            made.points.push_back({place(random), 0.0f, place(random)});
        return made;
    }();
    return scene;
}

// The area of the grid cell a point falls in, so each side tests one polygon per point.
size_t CellOf(const zubo::Vector3& point) {
    // For x = 149 this is floor(1.99) = 1. A coordinate rounded up to 750 would give 8, which the
    // clamp brings back to the last column.
    const int column = std::clamp(static_cast<int>(std::floor((point.x + 50.0f) / 100.0f)), 0, 7);
    const int row = std::clamp(static_cast<int>(std::floor((point.z + 50.0f) / 100.0f)), 0, 7);
    return static_cast<size_t>(row * 8 + column);
}

void MusicAreaContains(benchmark::State& state) {
    const Scene& scene = TheScene();
    for (auto _ : state) {
        int inside = 0;
        for (const zubo::Vector3& point : scene.points)
            inside += scene.areas[CellOf(point)].Contains(point) ? 1 : 0;
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(MusicAreaContains)->Unit(benchmark::kMillisecond);

void BoostGeometryWithin(benchmark::State& state) {
    const Scene& scene = TheScene();
    for (auto _ : state) {
        int inside = 0;
        for (const zubo::Vector3& point : scene.points) {
            const zubo::world::MusicArea& area = scene.areas[CellOf(point)];
            // The box edges count as inside here, so a point on one still goes on to the ring
            // test.
            if (point.x < area.minCorner.x || point.x > area.maxCorner.x || point.z < area.minCorner.z ||
                point.z > area.maxCorner.z)
                continue;
            inside += bg::within(Point(point.x, point.z), scene.polygons[CellOf(point)]) ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BoostGeometryWithin)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
