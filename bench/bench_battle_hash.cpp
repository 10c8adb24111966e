// The spatial hash's Collect and CountWithin around random points, against a Boost.Geometry
// rtree query (box, then the same strict distance test) on the same objects: 1000 units of
// radius 0 to 40 in the unit hash, and 8000 trees of radius 0 in the tree hash, over an
// 8000-unit square map.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <deque>
#include <random>
#include <vector>

#include "engine/battle/spatial_hash.h"

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;

struct Object : zubo::game::ISpatialObject {
    Object(int32_t id, zubo::Vector2 position, float radius) : id(id), position(position), radius(radius) {}
    int32_t Id() const override { return id; }
    zubo::Vector2 Position() const override { return position; }
    float Radius() const override { return radius; }
    int32_t id;
    zubo::Vector2 position;
    float radius;
};

using Value = std::pair<Point, const Object*>;

struct Scene {
    Scene(int count, float maxRadius, uint16_t capacity) : hash("bench", capacity, 256, 500) {
        // The fixed seed makes each run build the same scene, and the hash and the rtree are
        // filled from the same objects, so their timings compare like with like.
        std::mt19937 random(88);
        std::uniform_real_distribution<float> place(-4000.0f, 4000.0f);
        std::uniform_real_distribution<float> size(0.0f, maxRadius);
        for (int i = 0; i < count; ++i) {
            objects.emplace_back(i, zubo::Vector2{place(random), place(random)}, size(random));
            hash.InsertIntoHash(objects.back(), objects.back().radius);
            rtree.insert({Point(objects.back().position.x, objects.back().position.y), &objects.back()});
        }
        for (int i = 0; i < 256; ++i) {
            queries.push_back({place(random), place(random)});
        }
    }
    // A deque, because emplace_back leaves references to its existing elements valid; the rtree
    // stores pointers to these objects, and a vector would leave them dangling when it grew.
    // Declared ahead of both indexes, it is also destroyed after them.
    std::deque<Object> objects;
    zubo::game::SpatialHash hash;
    bgi::rtree<Value, bgi::quadratic<16>> rtree;
    std::vector<zubo::Vector2> queries;
};

// Compares squares to spare a square root, and is strict: for radius 100 an offset of (60, 80)
// gives 10000 < 10000, so a point exactly on the circle is out and radius 0 matches nothing.
// Object radii play no part.
bool Within(const zubo::Vector2& a, const zubo::Vector2& b, float radius) {
    return (a - b).LengthSquared() < radius * radius;
}

// Built on the first call and then shared by later runs. The wrappers below evaluate it as an
// argument, before the timed loop starts, so filling the indexes is not measured.
Scene& Units() {
    static Scene scene(1000, 40.0f, 1024);
    return scene;
}

Scene& Trees() {
    static Scene scene(8000, 0.0f, 8172);
    return scene;
}

void Collect(benchmark::State& state, Scene& scene) {
    const float radius = static_cast<float>(state.range(0));
    std::vector<zubo::game::ISpatialObject*> found;
    size_t next = 0;
    for (auto _ : state) {
        // Cycles through the prepared points, so no random number is drawn inside the timed loop.
        const zubo::Vector2 point = scene.queries[next++ % scene.queries.size()];
        scene.hash.Collect(
            point, radius, [&](const zubo::game::ISpatialObject& o) { return Within(o.Position(), point, radius); },
            found, 4096);
        benchmark::DoNotOptimize(found.data());
    }
}

void CountWithin(benchmark::State& state, Scene& scene) {
    const float radius = static_cast<float>(state.range(0));
    size_t next = 0;
    for (auto _ : state) {
        // Handing the count to DoNotOptimize keeps the compiler from dropping a call whose result
        // is otherwise unused.
        benchmark::DoNotOptimize(scene.hash.CountWithin(scene.queries[next++ % scene.queries.size()], radius));
    }
}

void RtreeQuery(benchmark::State& state, Scene& scene) {
    const float radius = static_cast<float>(state.range(0));
    std::vector<Value> found;
    size_t next = 0;
    for (auto _ : state) {
        const zubo::Vector2 point = scene.queries[next++ % scene.queries.size()];
        // The back_inserter below only appends, so without this the hits of earlier queries would
        // pile up; clearing keeps the allocated capacity.
        found.clear();
        // The box encloses the circle but also its corners: at radius 100 a corner lies about 141
        // away, passes the box and is rejected by Within.
        const Box box(Point(point.x - radius, point.y - radius), Point(point.x + radius, point.y + radius));
        scene.rtree.query(bgi::intersects(box) &&
                              bgi::satisfies([&](const Value& v) { return Within(v.second->position, point, radius); }),
                          std::back_inserter(found));
        benchmark::DoNotOptimize(found.data());
    }
}

void BM_UnitsCollect(benchmark::State& state) { Collect(state, Units()); }
void BM_UnitsCountWithin(benchmark::State& state) { CountWithin(state, Units()); }
void BM_UnitsRtreeQuery(benchmark::State& state) { RtreeQuery(state, Units()); }
void BM_TreesCollect(benchmark::State& state) { Collect(state, Trees()); }
void BM_TreesCountWithin(benchmark::State& state) { CountWithin(state, Trees()); }
void BM_TreesRtreeQuery(benchmark::State& state) { RtreeQuery(state, Trees()); }

// The argument is the search radius. A circle of 1500 wholly on the map covers about 11% of it, so
// roughly 110 of the 1000 units or 880 of the 8000 trees; circles near the edge find fewer.
BENCHMARK(BM_UnitsCollect)->Arg(100)->Arg(500)->Arg(1500);
BENCHMARK(BM_UnitsCountWithin)->Arg(100)->Arg(500)->Arg(1500);
BENCHMARK(BM_UnitsRtreeQuery)->Arg(100)->Arg(500)->Arg(1500);
BENCHMARK(BM_TreesCollect)->Arg(100)->Arg(500)->Arg(1500);
BENCHMARK(BM_TreesCountWithin)->Arg(100)->Arg(500)->Arg(1500);
BENCHMARK(BM_TreesRtreeQuery)->Arg(100)->Arg(500)->Arg(1500);

}  // namespace

BENCHMARK_MAIN();
