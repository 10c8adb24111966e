// The 2D collision map's flat array over 512 active objects against a Boost.Geometry rtree of the
// same circles: GetObjInCircle (centres inside a circle) against the tree's box query with the
// same distance test, and StaticTest (circles overlapping one object's) against the tree's query
// of the circle's box with the same overlap test.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <random>
#include <utility>
#include <vector>

#include "engine/collision_2d/collision_map.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;

// Compares two CollisionMap queries with Boost.Geometry trees over the same 512 circles. Field
// builds the map, a tree of centre points, a tree of bounding boxes and 1024 query circles, and
// TheField shares that one instance among the four benchmarks. In the tree benchmarks a box query
// picks the candidates and an exact distance test drops those that only the box let in. Every
// benchmark adds up its hits and hands the sum to DoNotOptimize, so the queries cannot be
// discarded.
constexpr int kObjects = 512;
constexpr float kSide = 200.0f;
constexpr float kQueryRadius = 12.0f;

struct Circle {
    float x;
    float z;
    float radius;
};

struct Field {
    Field() {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> along(0.0f, kSide);
        std::uniform_real_distribution<float> size(0.5f, 3.0f);
        for (int i = 0; i < kObjects; ++i) {
            const Circle c{along(random), along(random), size(random)};
            circles.push_back(c);
            // The map's id travels with each tree item. The overlap benchmark gets back to an
            // array index by subtracting 1, so it relies on ids running from 1 to 512 in order of
            // creation; an object created in the map before these would shift them.
            const int id = map.CreateColObj(c.x, c.z, c.radius, 1, 0);
            centres.push_back({Point(c.x, c.z), id});
            boxes.push_back({Box(Point(c.x - c.radius, c.z - c.radius), Point(c.x + c.radius, c.z + c.radius)), id});
        }
        // Constructing a tree from a whole range makes Boost pack it in bulk instead of inserting
        // item by item.
        centreTree = bgi::rtree<std::pair<Point, int>, bgi::rstar<16>>(centres.begin(), centres.end());
        boxTree = bgi::rtree<std::pair<Box, int>, bgi::rstar<16>>(boxes.begin(), boxes.end());
        for (int i = 0; i < 1024; ++i) {
            queries.push_back({along(random), along(random), kQueryRadius});
        }
    }
    zubo::collision_2d::CollisionMap map;
    std::vector<Circle> circles;
    std::vector<std::pair<Point, int>> centres;
    std::vector<std::pair<Box, int>> boxes;
    bgi::rtree<std::pair<Point, int>, bgi::rstar<16>> centreTree;
    bgi::rtree<std::pair<Box, int>, bgi::rstar<16>> boxTree;
    std::vector<Circle> queries;
};

Field& TheField() {
    static Field field;
    return field;
}

void BM_GetObjInCircle(benchmark::State& state) {
    Field& field = TheField();
    size_t next = 0;
    size_t found = 0;
    for (auto _ : state) {
        // The index wraps, so iteration 1025 starts again at the first query. The tree benchmark
        // walks the same list in the same order.
        const Circle& q = field.queries[next++ % field.queries.size()];
        found += field.map.QueryShape(zubo::collision_2d::Circle(q.x, q.z, q.radius), 1, 0, true).size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_GetObjInCircle);

void BM_RtreeCentresInCircle(benchmark::State& state) {
    Field& field = TheField();
    size_t next = 0;
    size_t found = 0;
    std::vector<int> ids;
    for (auto _ : state) {
        const Circle& q = field.queries[next++ % field.queries.size()];
        // clear() keeps the capacity, so after the first iterations the vector seldom has to grow.
        ids.clear();
        const Box around(Point(q.x - q.radius, q.z - q.radius), Point(q.x + q.radius, q.z + q.radius));
        field.centreTree.query(
            bgi::intersects(around) && bgi::satisfies([&](const std::pair<Point, int>& item) {
                const float dx = bg::get<0>(item.first) - q.x;
                const float dz = bg::get<1>(item.first) - q.z;
                // The box reaches 12 from the centre along each axis, so its corners lie outside
                // the circle. A centre 10 away on both axes is in the box, but 100 + 100 = 200
                // exceeds 144 and it is dropped. Squares are compared to save a root, and a centre
                // exactly on the rim counts.
                return dx * dx + dz * dz <= q.radius * q.radius;
            }),
            boost::make_function_output_iterator([&](const auto& item) { ids.push_back(item.second); }));
        found += ids.size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_RtreeCentresInCircle);

void BM_StaticTest(benchmark::State& state) {
    Field& field = TheField();
    int next = 0;
    size_t found = 0;
    for (auto _ : state) {
        // The remainder is taken before 1 is added, so the ids cycle through 1 to 512: `next` at
        // 511 gives 512, and at 512 gives 1 again.
        found += field.map.StaticTest(next++ % kObjects + 1, 1, 0).size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_StaticTest);

void BM_RtreeOverlappingCircles(benchmark::State& state) {
    Field& field = TheField();
    int next = 0;
    size_t found = 0;
    std::vector<int> ids;
    for (auto _ : state) {
        const int index = next++ % kObjects;
        const Circle& c = field.circles[index];
        const int id = index + 1;
        ids.clear();
        field.boxTree.query(
            bgi::intersects(field.boxes[index].first) && bgi::satisfies([&](const std::pair<Box, int>& item) {
                const Circle& other = field.circles[item.second - 1];
                const float dx = other.x - c.x;
                const float dz = other.z - c.z;
                const float reach = other.radius + c.radius;
                // The object's own circle is at distance 0 and would always match, so it is left
                // out by id. Touching counts as overlap: radii 2 and 3 with offsets 3 and 4 give
                // 25 <= 25.
                return item.second != id && dx * dx + dz * dz <= reach * reach;
            }),
            boost::make_function_output_iterator([&](const auto& item) { ids.push_back(item.second); }));
        found += ids.size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_RtreeOverlappingCircles);

}  // namespace

BENCHMARK_MAIN();
