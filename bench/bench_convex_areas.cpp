// The scene's convex areas over 1,000 random convex polygons against Boost.Geometry on the same
// polygons: the activity-region test (the first enabled area holding a point) against within() over
// every polygon, and the near collection (box and edge distances within a range) against
// comparable_distance() to each box and hull ring.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/world/space/convex_areas.h"

namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<float>;
using Polygon = bg::model::polygon<Point, false>;
using Box = bg::model::box<Point>;
using Line = bg::model::linestring<Point>;

// With 32 cells to a row, 1,000 areas fill 31 full rows and 8 cells of the last one.
constexpr int kAreas = 1000;
constexpr int kQueries = 1024;
constexpr float kRange = 30.0f;

// The vectors polygons, boxes, rings and names share one index, the area's number i. The chunks
// map holds the same areas by name, so its order differs and tableOrder translates it back to that
// index. The links map stays empty, which gives the set areas without links.
struct Areas {
    std::map<std::string, zubo::world::IrregularChunk> chunks;
    std::map<std::string, std::vector<zubo::world::ChunkLink>> links;
    std::vector<Polygon> polygons;
    std::vector<Box> boxes;
    std::vector<Line> rings;
    std::vector<std::string> names;
    std::vector<zubo::Vector3> queries;
    // The polygons in the areas' name order, as the scene's table holds them.
    std::vector<size_t> tableOrder;
};

// Hulls of random points in cells of a 32 x 32 grid, 100 units apart.
const Areas& TheAreas() {
    // Built on the first call and shared by the four benchmarks. The fixed seed gives each run the
    // same polygons and queries.
    static const Areas areas = [] {
        Areas made;
        std::mt19937 random(1000);
        // Cells are 100 apart and offsets reach 45 at most, so neighbouring hulls keep a gap of
        // about 10 units and a point lies in one polygon at most.
        std::uniform_real_distribution<float> offset(-45.0f, 45.0f);
        for (int i = 0; i < kAreas; ++i) {
            const float cx = static_cast<float>(i % 32) * 100.0f, cz = static_cast<float>(i / 32) * 100.0f;
            bg::model::multi_point<Point> points;
            for (int p = 0; p < 8; ++p)
                points.emplace_back(cx + offset(random), cz + offset(random));
            Polygon polygon;
            bg::convex_hull(points, polygon);
            Box box;
            bg::envelope(polygon, box);
            zubo::world::IrregularChunk chunk;
            // Boost's polygon is closed, with its first point repeated at the end. Stopping one
            // short hands the chunk each corner once.
            for (size_t p = 0; p + 1 < polygon.outer().size(); ++p)
                chunk.convexHull.push_back({polygon.outer()[p].x(), polygon.outer()[p].y()});
            chunk.center = {(box.min_corner().x() + box.max_corner().x()) / 2, 0.0f,
                            (box.min_corner().y() + box.max_corner().y()) / 2};
            chunk.halfSize = {(box.max_corner().x() - box.min_corner().x()) / 2, 1.0f,
                              (box.max_corner().y() - box.min_corner().y()) / 2};
            const std::string name = "area_" + std::to_string(i);
            made.chunks[name] = chunk;
            made.names.push_back(name);
            // The ring keeps the repeated point, so the line includes the closing edge. As a line
            // it gives a point deep inside the hull its distance to the nearest edge, where a
            // polygon would give 0.
            made.rings.emplace_back(polygon.outer().begin(), polygon.outer().end());
            made.polygons.push_back(std::move(polygon));
            made.boxes.push_back(box);
        }
        // The map sorts names as text: area_0, area_1, area_10, area_100, area_101 and so on.
        // Cutting the five characters of "area_" leaves the index into polygons.
        for (const auto& [name, chunk] : made.chunks)
            made.tableOrder.push_back(static_cast<size_t>(std::stoi(name.substr(5))));
        // Cells span -50 to 3150, so some queries fall in gaps between hulls or beyond the grid
        // and find nothing.
        std::uniform_real_distribution<float> where(-50.0f, 3200.0f);
        for (int q = 0; q < kQueries; ++q)
            made.queries.push_back({where(random), 0.0f, where(random)});
        return made;
    }();
    return areas;
}

void BM_AreasFindContaining(benchmark::State& state) {
    const Areas& areas = TheAreas();
    zubo::world::ConvexAreas set(areas.chunks, areas.links);
    size_t q = 0;
    for (auto _ : state) {
        const zubo::Vector3& p = areas.queries[q++ % areas.queries.size()];
        benchmark::DoNotOptimize(set.FindContaining(p.x, p.z));
    }
}
BENCHMARK(BM_AreasFindContaining);

void BM_BoostWithinFirst(benchmark::State& state) {
    const Areas& areas = TheAreas();
    size_t q = 0;
    for (auto _ : state) {
        const zubo::Vector3& p = areas.queries[q++ % areas.queries.size()];
        const Point point(p.x, p.z);
        const std::string* found = nullptr;
        // A query in no polygon tests all 1,000 before found is left null.
        for (const size_t index : areas.tableOrder) {
            if (bg::within(point, areas.polygons[index])) {
                found = &areas.names[index];
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_BoostWithinFirst);

void BM_AreasCollectNear(benchmark::State& state) {
    const Areas& areas = TheAreas();
    zubo::world::ConvexAreas set(areas.chunks, areas.links);
    size_t q = 0;
    for (auto _ : state) {
        // The result set is made anew for each query, so its inserts and its destruction are timed
        // in both near benchmarks.
        zubo::world::ConvexAreas::Names near;
        set.CollectNear(areas.queries[q++ % areas.queries.size()], kRange, near);
        benchmark::DoNotOptimize(near);
    }
}
BENCHMARK(BM_AreasCollectNear);

void BM_BoostComparableDistanceNear(benchmark::State& state) {
    const Areas& areas = TheAreas();
    size_t q = 0;
    for (auto _ : state) {
        const zubo::Vector3& p = areas.queries[q++ % areas.queries.size()];
        const Point point(p.x, p.z);
        zubo::world::ConvexAreas::Names near;
        for (size_t i = 0; i < areas.polygons.size(); ++i) {
            // For these flat coordinates comparable_distance gives the squared distance, hence the
            // limit of 30 * 30 = 900. The box goes first because it is cheap and rules out most
            // areas before their edges are measured.
            if (bg::comparable_distance(point, areas.boxes[i]) < kRange * kRange &&
                bg::comparable_distance(point, areas.rings[i]) < kRange * kRange)
                near.insert(areas.names[i]);
        }
        benchmark::DoNotOptimize(near);
    }
}
BENCHMARK(BM_BoostComparableDistanceNear);

}  // namespace

BENCHMARK_MAIN();
