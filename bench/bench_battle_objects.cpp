// Aggregate over many units against a Boost.Geometry rtree query with the same filters sorted by
// distance, and trigger updates against the same candidate searches through the rtree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "bench/battle_grids.h"
#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/regions.h"
#include "engine/battle/spatial_hash.h"
#include "engine/battle/unit.h"

namespace zubo::bench {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Item = std::pair<Point, int32_t>;

constexpr int32_t kSide = 1024;
constexpr float kCellSize = 16.0f;
constexpr int32_t kUnits = 5000;
constexpr int32_t kTriggers = 20;

// One battlefield and an rtree over the same units. The tree is not updated after construction, so
// the two sides agree only while the units stay where they were placed; a benchmark that moves
// them would need a tree of its own.
struct Battle {
    Battle() : map(SquareMapFile(kSide, kCellSize)), field("bench", map, 0, {}) {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> along(200.0f, 2800.0f);  // a crowded 2600 square
        for (int32_t id = 0; id < kUnits; ++id) {
            game::UnitRegistrationInfo record;
            record.id = id;
            record.x = along(random);
            record.z = along(random);
            record.radius = 6;
            record.priority = id % 4;
            record.faction = id % 4;
            field.AddUnit(record);
            // The position is read back from the field rather than taken from the record, so the
            // tree indexes the unit where the field has it.
            const game::Unit& unit = *field.FindUnit(id);
            items.push_back({Point(unit.Position().x, unit.Position().y), id});
        }
        // Building from the whole range lets Boost pack the tree in one go instead of inserting
        // item by item, which is why it waits until every unit is known.
        tree = bgi::rtree<Item, bgi::rstar<16>>(items.begin(), items.end());
        for (int32_t id = 1; id <= kTriggers; ++id) {
            game::GadgetTemplate t;
            t.id = id;
            t.type = game::kGadgetTrigger;
            // Ids 1 to 20 mix three kinds, as BM_RtreeTriggers reads them: the six multiples of 3
            // have r 0 and are polygons whatever their shape_type, seven of the others are circles
            // (even ids, shape_type 1) and seven are squares (odd ids, shape_type 2).
            t.r = id % 3 == 0 ? 0 : 80;
            t.shape_type = 1 + id % 2;
            t.faction = -1;
            const float x = along(random);
            const float y = along(random);
            t.obs = {{x, y}, {x + 300.0f, y}, {x + 150.0f, y + 260.0f}};
            triggers.push_back(t);
            field.AddRegion(t);
        }
    }
    // Must stay ahead of field: members are initialised in declaration order, and the field's
    // constructor is given this map.
    std::vector<uint8_t> map;
    game::BattleField field;
    std::vector<Item> items;
    bgi::rtree<Item, bgi::rstar<16>> tree;
    std::vector<game::GadgetTemplate> triggers;
};

// Shared by the four benchmarks and built on first use, ahead of their timed loops. Whatever one
// benchmark changes in the field is still there for the next.
Battle& TheBattle() {
    static Battle battle;
    return battle;
}

// Args: shape kind (0 circle, 1 rectangle, 2 sector, 3 ring).
void BM_Aggregate(benchmark::State& state) {
    Battle& battle = TheBattle();
    // The shape goes above the low four bits, which are all set: shape 2 gives 2 * 16 | 15 = 47.
    const int32_t type = static_cast<int32_t>(state.range(0)) * 0x10 | 15;
    std::vector<int32_t> out;
    // The seed and range match those in BM_RtreeAggregate, so both draw the same sequence of
    // centres. Even the widest reach there, about 341, keeps an area centred between 600 and 2400
    // inside the crowded square.
    std::mt19937 random(9);
    std::uniform_real_distribution<float> along(600.0f, 2400.0f);
    size_t found = 0;
    for (auto _ : state) {
        battle.field.Aggregate({along(random), along(random)}, 300.0f, 150.0f, 0.8f, -1, type, out);
        found += out.size();
    }
    // An average per query, since the number of iterations differs between runs; it can be held
    // against the same counter of the rtree version.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["hashed"] = battle.field.UnitHash()->UsedEntries();
}

// The same areas through the rtree: a box query, the shape filter, then a sort by distance.
void BM_RtreeAggregate(benchmark::State& state) {
    Battle& battle = TheBattle();
    const int32_t shape = static_cast<int32_t>(state.range(0));
    const float p3 = 300.0f;
    const float p4 = 150.0f;
    const float p5 = 0.8f;
    const float radius = 6.0f;
    // Turning an offset by -p5 brings it into the rectangle's own axes, where the test is a plain
    // comparison with the half sizes p3 and p4.
    const game::Matrix2 turn = game::RotationMatrix(-p5);
    std::vector<Item> hits;
    std::vector<std::pair<float, int32_t>> sorted;
    std::mt19937 random(9);
    std::uniform_real_distribution<float> along(600.0f, 2400.0f);
    size_t found = 0;
    for (auto _ : state) {
        const Vector2 c{along(random), along(random)};
        // The rectangle may be turned, so its half diagonal is used: sqrt(300² + 150²) is about
        // 335, plus 6 gives 341. The other shapes lie within the circle of p3, so 306 is enough.
        const float reach = (shape == 1 ? std::sqrt(p3 * p3 + p4 * p4) : p3) + radius;
        hits.clear();
        battle.tree.query(bgi::intersects(Box(Point(c.x - reach, c.y - reach), Point(c.x + reach, c.y + reach))),
                          std::back_inserter(hits));
        sorted.clear();
        for (const auto& [at, id] : hits) {
            const Vector2 d{bg::get<0>(at) - c.x, bg::get<1>(at) - c.y};
            const float squared = d.LengthSquared();
            // A unit counts when its disc touches the area, so the limit is 306² = 93636,
            // inclusive. The shapes below use p4 differently: a half size for the rectangle, the
            // direction of the sector, the inner radius of the ring. The ring widens inward too,
            // to 150 - 6 = 144, while the sector's angle test looks at the centre only.
            const bool inCircle = (radius + p3) * (radius + p3) >= squared;
            bool in = inCircle;
            if (shape == 1) {
                in = std::fabs(turn.m[0] * d.x + turn.m[1] * d.y) <= p3 + radius &&
                     std::fabs(turn.m[2] * d.x + turn.m[3] * d.y) <= p4 + radius;
            } else if (shape == 2) {
                in = inCircle && game::AngleBetween(game::VectorAngle(d), p4) <= p5;
            } else if (shape == 3) {
                in = inCircle && squared >= (p4 - radius) * (p4 - radius);
            }
            if (in) {
                sorted.emplace_back(squared, id);
            }
        }
        // Squared distances sort in the same order as distances, so no root is needed; units at
        // equal distance keep the order in which the tree returned them.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        found += sorted.size();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// One iteration is one UpdateTrigger call on the shared field, so every call after the first works
// on a field that has already been updated.
void BM_UpdateTrigger(benchmark::State& state) {
    Battle& battle = TheBattle();
    std::vector<game::TriggerEvent> events;
    for (auto _ : state) {
        battle.field.UpdateTrigger(events);
        benchmark::DoNotOptimize(events.data());
    }
    state.counters["triggers"] = kTriggers;
}

// Each trigger's candidates through the rtree (its box grown by the unit radius), then the same
// inside tests.
void BM_RtreeTriggers(benchmark::State& state) {
    Battle& battle = TheBattle();
    std::vector<Item> hits;
    std::vector<int32_t> inside;
    for (auto _ : state) {
        for (const game::GadgetTemplate& t : battle.triggers) {
            const std::vector<Vector2> points = game::GadgetPoints(t);
            // The bounds start from the first point, so the list must not be empty. With r 80 and
            // points at x, x + 300 and x + 150, the box runs from x - 80 to x + 380; with r 0 it
            // is just the bounds of the polygon.
            float minX = points[0].x - static_cast<float>(t.r);
            float minY = points[0].y - static_cast<float>(t.r);
            float maxX = points[0].x + static_cast<float>(t.r);
            float maxY = points[0].y + static_cast<float>(t.r);
            for (const Vector2& p : points) {
                minX = std::min(minX, p.x - static_cast<float>(t.r));
                minY = std::min(minY, p.y - static_cast<float>(t.r));
                maxX = std::max(maxX, p.x + static_cast<float>(t.r));
                maxY = std::max(maxY, p.y + static_cast<float>(t.r));
            }
            hits.clear();
            // The 6 repeats the radius given to the units in Battle and has to change with it. The
            // tests below look at the centre only, so candidates from this extra margin are
            // rejected there.
            battle.tree.query(bgi::intersects(Box(Point(minX - 6.0f, minY - 6.0f), Point(maxX + 6.0f, maxY + 6.0f))),
                              std::back_inserter(hits));
            inside.clear();
            for (const auto& [at, id] : hits) {
                const Vector2 u{bg::get<0>(at), bg::get<1>(at)};
                bool in = false;
                if (t.r == 0) {
                    in = game::InPolygon(u, points);
                } else {
                    // Being near any one of the points is enough: within r of it for shape_type 1,
                    // otherwise within r on both axes. Both tests are strict, so a unit exactly r
                    // away is outside.
                    for (const Vector2& p : points) {
                        const Vector2 d = u - p;
                        in = in || (t.shape_type == 1 ? static_cast<float>(t.r * t.r) > d.LengthSquared()
                                                      : static_cast<float>(t.r) > std::fabs(d.x) &&
                                                            static_cast<float>(t.r) > std::fabs(d.y));
                    }
                }
                if (in) {
                    inside.push_back(id);
                }
            }
            // The tree returns hits in no particular order; sorting puts the ids in ascending
            // order, and its cost is part of the measured time.
            std::sort(inside.begin(), inside.end());
            benchmark::DoNotOptimize(inside.data());
        }
    }
    state.counters["triggers"] = kTriggers;
}

// DenseRange includes both ends, so each aggregate benchmark runs once for each of the shapes 0 to
// 3.
BENCHMARK(BM_Aggregate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RtreeAggregate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateTrigger)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RtreeTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zubo::bench

BENCHMARK_MAIN();
