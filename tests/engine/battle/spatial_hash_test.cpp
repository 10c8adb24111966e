/*
 * Checks the spatial hash in two ways: small cases with counts worked out by hand, and random
 * scenes compared with independent answers from a plain walk over every cell and from a Boost
 * rtree. StandIn objects are inserted with a radius, queried, and withdrawn with that same radius,
 * and digests of the hash show whether a withdrawal left a trace. The random tests share one
 * global generator, so they set its seed before they draw. Objects that a hash refers to have to
 * stay alive and in place while it is in use.
 */
#include "engine/battle/spatial_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "engine/battle/battle_random.h"
#include "engine/battle/state_digest.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
namespace {

// A unit, building or tree as the hash sees it.
struct StandIn : ISpatialObject {
    StandIn(int32_t id, Vector2 position, float radius = 0.0f, int32_t state = 0, uint32_t flags = 0)
        : id(id), position(position), radius(radius), state(state), flags(flags) {}
    int32_t Id() const override { return id; }
    Vector2 Position() const override { return position; }
    float Radius() const override { return radius; }
    int32_t MovementStateNumber() const override { return state; }
    uint32_t FlagWord() const override { return flags; }

    int32_t id;
    Vector2 position;
    float radius;
    int32_t state;
    uint32_t flags;
};

// Feeds the hash into a fresh StateDigest, so the string depends on that hash alone. Two strings
// can then be compared for the same hash at two moments or for two hashes built alike.
std::string DigestOf(const SpatialHash& hash) {
    StateDigest digest;
    hash.Digest(digest);
    return digest.Finish();
}

// Drops the sign of Random() before scaling: for Draw(-900, 900), both 0.25 and -0.25 give -450.
// Adding or removing a call shifts the numbers that later draws get, and with them the whole scene
// of a test.
float Draw(float low, float high) { return low + (high - low) * std::fabs(Random()); }

// Keeps order and repeats, so comparing two lists also compares the order of the walk, and a
// failure prints ids instead of pointers.
std::vector<int32_t> IdsOf(const std::vector<ISpatialObject*>& objects) {
    std::vector<int32_t> ids;
    for (const ISpatialObject* object : objects) {
        ids.push_back(object->Id());
    }
    return ids;
}

TEST(SpatialHashTest, BucketRequestsRoundUpToAPowerOfTwo) {
    const struct {
        uint32_t request;
        uint32_t buckets;
    } cases[] = {{200, 256}, {256, 256}, {1, 1}, {3, 4}, {257, 512}};
    // A request that already is a power of two stays as it is, while one more doubles it: 256
    // gives 256 and 257 gives 512.
    for (const auto& c : cases) {
        const SpatialHash hash("test", 16, c.request, 500);
        EXPECT_EQ(hash.BucketCount(), c.buckets) << c.request;
    }
}

TEST(SpatialHashTest, MemoryFollowsThePoolAndBuckets) {
    const SpatialHash units("units", 1024, 256, 500);
    // The 33 here and the 256 below are both capacity / 32 + 1: 1024 / 32 + 1 and 8172 / 32 + 1 in
    // whole numbers. Only 1024, a multiple of 32, tells this from plain rounding up, which would
    // give 32. The sum is 512 + 8364 = 8876 bytes.
    EXPECT_EQ(units.GetMemoryUsed(), 2u * 256 + 4u * (33 + 2 * (1024 + 5)));
    const SpatialHash trees("trees", 8172, 256, 500);
    EXPECT_EQ(trees.GetMemoryUsed(), 2u * 256 + 4u * (256 + 2 * (8172 + 5)));
}

TEST(SpatialHashTest, TheFirstFreeHintIsTheLowestFreeEntry) {
    SpatialHash hash("test", 70, 4, 10);
    for (uint16_t expected = 0; expected < 70; ++expected) {
        EXPECT_EQ(hash.AllocEntry(), expected);
    }
    // With no entry free the hint is the capacity, one past the last index.
    EXPECT_EQ(hash.FirstFreeHint(), 70);
    EXPECT_EQ(hash.AllocEntry(), SpatialHash::kNoEntry);
    // The higher entry is freed first, so freeing 5 has to move the hint down from 40.
    hash.FreeEntry(40);
    hash.FreeEntry(5);
    EXPECT_EQ(hash.FirstFreeHint(), 5);
    EXPECT_EQ(hash.AllocEntry(), 5);
    // Whole used words are skipped on the way to the next free entry.
    EXPECT_EQ(hash.FirstFreeHint(), 40);
    EXPECT_EQ(hash.AllocEntry(), 40);
    EXPECT_EQ(hash.FirstFreeHint(), 70);
    // The pool is full again at this point, so Clear has to free all 70 entries and bring the hint
    // back to 0.
    hash.Clear();
    EXPECT_EQ(hash.UsedEntries(), 0);
    EXPECT_EQ(hash.AllocEntry(), 0);
}

TEST(SpatialHashTest, RadiusZeroTouchesOneCellAndRemovalRestoresTheHash) {
    SpatialHash hash("test", 64, 256, 500);
    // Sits in cell (-1, 0), so the hash is not empty while the cases run, and the digest would
    // also show damage to an object that was not withdrawn.
    StandIn other(1, {-20.0f, 30.0f});
    hash.InsertIntoHash(other, 0.0f);
    const std::string before = DigestOf(hash);
    const struct {
        Vector2 position;
        float radius;
        int32_t cells;
    } cases[] = {
        {{250.0f, 250.0f}, 0.0f, 1},   {{0.0f, 0.0f}, 0.0f, 1},       {{-0.5f, -0.5f}, 0.0f, 1},
        {{250.0f, 250.0f}, 249.0f, 1}, {{250.0f, 250.0f}, 250.0f, 4}, {{250.0f, 250.0f}, 500.0f, 9},
        {{499.0f, 10.0f}, 2.0f, 2},    {{0.0f, 0.0f}, 1.0f, 4},
    };
    // Both ends of the square count. Radius 250 around 250 spans 0 to 500, and 500 already lies in
    // cell 1, so 2 x 2 cells are touched; radius 249 ends at 499 and stays in one. At (499, 10)
    // radius 2 crosses a column edge but no row edge, which gives 2.
    for (const auto& c : cases) {
        StandIn object(2, c.position, c.radius);
        hash.InsertIntoHash(object, c.radius);
        // The extra one is the entry of the other object.
        EXPECT_EQ(hash.UsedEntries(), 1 + c.cells) << c.position.x << " " << c.radius;
        hash.RemoveFromHash(object, c.radius);
        EXPECT_EQ(DigestOf(hash), before);
    }
}

TEST(SpatialHashTest, DistancesAreStrict) {
    SpatialHash hash("test", 64, 256, 500);
    StandIn tree(1, {100.0f, 100.0f});
    hash.InsertIntoHash(tree, 0.0f);
    const struct {
        Vector2 point;
        float radius;
        bool found;
    } cases[] = {
        {{130.0f, 100.0f}, 30.0f, false}, {{130.0f, 100.0f}, 30.001f, true}, {{100.0f, 100.0f}, 0.0f, false},
        {{103.0f, 104.0f}, 5.0f, false},  {{103.0f, 104.0f}, 5.01f, true},
    };
    // From (103, 104) to the tree is exactly 5, since 9 + 16 = 25, so radius 5 misses and 5.01
    // finds. Radius 0 misses even at the tree's own position, because 0 is not less than 0.
    for (const auto& c : cases) {
        EXPECT_EQ(hash.AnyWithin(c.point, c.radius), c.found) << c.radius;
        EXPECT_EQ(hash.CountWithin(c.point, c.radius), c.found ? 1 : 0) << c.radius;
    }
}

TEST(SpatialHashTest, AFullPoolSkipsCellsAndLogsOnce) {
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    SpatialHash hash("test", 4, 256, 100);
    StandIn wide(1, {150.0f, 150.0f}, 100.0f);  // 3 x 3 cells, only 4 entries
    hash.InsertIntoHash(wide, 100.0f);
    // The square spans 50 to 250, cells 0 to 2 each way. Row 0 takes three entries and the first
    // cell of row 1 takes the fourth.
    EXPECT_EQ(hash.UsedEntries(), 4);
    EXPECT_EQ(log.Count("pool of 4 entries is full"), 1u);
    // Found through the first four cells of the walk (the lower row and the middle row's first),
    // missed through the others, its own cell among them.
    EXPECT_TRUE(hash.AnyWithin({150.0f, 60.0f}, 100.0f));
    // This square spans 140 to 160 and so looks only at cell (1, 1), which got no entry, although
    // the object's centre lies there.
    EXPECT_FALSE(hash.AnyWithin({150.0f, 150.0f}, 10.0f));
    StandIn late(2, {10.0f, 10.0f});
    hash.InsertIntoHash(late, 0.0f);
    EXPECT_FALSE(hash.AnyWithin({10.0f, 10.0f}, 1.0f));
    EXPECT_EQ(log.Count("pool of 4 entries is full"), 1u);
    // Withdrawal walks all nine cells, five of which hold nothing of this object, and must free
    // just the four entries it has.
    hash.RemoveFromHash(wide, 100.0f);
    EXPECT_EQ(hash.UsedEntries(), 0);
    // The earlier attempt stored nothing, so the same object can be inserted now without being
    // there twice.
    hash.InsertIntoHash(late, 0.0f);
    EXPECT_TRUE(hash.AnyWithin({10.0f, 10.0f}, 1.0f));
}

TEST(SpatialHashTest, CollectStopsAtItsLimitInWalkOrder) {
    SpatialHash hash("test", 1024, 256, 500);
    // A deque keeps its elements in place as it grows at the end. The hash hands back pointers to
    // these objects, and a growing vector would leave them dangling.
    std::deque<StandIn> objects;
    InitRandomSeed(135);
    for (int32_t id = 0; id < 300; ++id) {
        objects.emplace_back(id, Vector2{Draw(-900.0f, 900.0f), Draw(-900.0f, 900.0f)});
        hash.InsertIntoHash(objects.back(), 0.0f);
    }
    std::vector<ISpatialObject*> found;
    const auto all = [](const ISpatialObject&) { return true; };
    EXPECT_EQ(hash.Collect({0.0f, 0.0f}, 1000.0f, all, found, 256), 256);
    std::vector<ISpatialObject*> everything;
    // The filter accepts everything, so the result is each object in the cells touched, even those
    // in the corners farther than 1000 from the centre. Exactly 300 means that none is reported
    // twice.
    EXPECT_EQ(hash.Collect({0.0f, 0.0f}, 1000.0f, all, everything, 4096), 300);
    // The limited walk is the head of the full one: cells row by row, chains newest first.
    EXPECT_TRUE(std::equal(found.begin(), found.end(), everything.begin()));
    EXPECT_EQ(hash.Collect({0.0f, 0.0f}, 1000.0f, all, found, 0), 0);
}

TEST(SpatialHashTest, FindMovingUnitAtSkipsWhatCannotBlock) {
    constexpr int32_t kMoving = 4;
    const struct {
        const char* what;
        StandIn unit;
        bool found;
    } cases[] = {
        {"moving and overlapping", StandIn(1, {10.0f, 0.0f}, 5.0f, kMoving), true},
        {"waiting", StandIn(1, {10.0f, 0.0f}, 5.0f, 3), true},
        {"spinning", StandIn(1, {10.0f, 0.0f}, 5.0f, 2), false},
        {"flying", StandIn(1, {10.0f, 0.0f}, 5.0f, kMoving, 0x1), false},
        {"other flags", StandIn(1, {10.0f, 0.0f}, 5.0f, kMoving, 0x6), true},
        {"small", StandIn(1, {7.0f, 0.0f}, 1.9f, kMoving), false},
        {"radius 2", StandIn(1, {7.0f, 0.0f}, 2.0f, kMoving), true},
        {"just touching", StandIn(1, {11.0f, 0.0f}, 5.0f, kMoving), false},
    };
    // Each rejected case fails on one condition alone. "small" has reach 1.9 + 6 = 7.9 against a
    // distance of 7, so it overlaps and only its size rules it out; "just touching" has reach 5 +
    // 6 = 11 at distance 11, and the overlap must be strict.
    for (const auto& c : cases) {
        SpatialHash hash("units", 64, 256, 500);
        StandIn unit = c.unit;
        StandIn self(2, {0.0f, 0.0f}, 6.0f, kMoving);
        hash.InsertIntoHash(unit, unit.radius);
        hash.InsertIntoHash(self, self.radius);
        // The asking unit lies at the query point and would block itself, so it has to be left out
        // by its pointer.
        EXPECT_EQ(hash.FindMovingUnitAt(&self, {0.0f, 0.0f}, 6.0f), c.found ? &unit : nullptr) << c.what;
        // Asked the other way round, the answer is the same in every case: state, flags and size
        // are judged on the unit found, not on the one asking.
        EXPECT_EQ(hash.FindMovingUnitAt(&unit, {0.0f, 0.0f}, 6.0f), &self) << c.what;
    }
}

TEST(SpatialHashTest, NanAndHugePositionsAndRadiiStayBounded) {
    SpatialHash hash("test", 64, 256, 500);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    StandIn tree(1, {10.0f, 600.0f});
    hash.InsertIntoHash(tree, 0.0f);
    // Taken with only the tree inside; every case below has to return to this state, however many
    // entries it used up.
    const std::string before = DigestOf(hash);
    const struct {
        Vector2 position;
        float radius;
    } cases[] = {
        {{nan, 0.0f}, 0.0f},  {{0.0f, 0.0f}, nan},   {{1e30f, -1e30f}, 5.0f},  {{infinity, 0.0f}, 1.0f},
        {{0.0f, 0.0f}, 1e9f}, {{0.0f, 0.0f}, 1e12f}, {{0.0f, 0.0f}, infinity}, {{-1e12f, 3.0f}, 2e12f},
    };
    for (const auto& c : cases) {
        StandIn object(2, c.position, c.radius);
        hash.InsertIntoHash(object, c.radius);
        EXPECT_LE(hash.UsedEntries(), 64);
        // A query square millions of cells wide answers at once.
        (void)hash.AnyWithin(c.position, c.radius);
        (void)hash.CountWithin(c.position, c.radius);
        std::vector<ISpatialObject*> found;
        hash.Collect(
            c.position, c.radius, [](const ISpatialObject&) { return true; }, found, 4096);
        // Withdrawal gets the same odd position and radius, so it has to reach the same cells as
        // the insertion, even for NaN or infinity.
        hash.RemoveFromHash(object, c.radius);
        EXPECT_EQ(DigestOf(hash), before) << c.position.x << " " << c.radius;
    }
    // Both ends of a square past the int32 range of cells convert to INT32_MIN: one cell, whose
    // bucket is (0, 0)'s, not the tree's. Within the range the square finds it.
    EXPECT_FALSE(hash.AnyWithin({0.0f, 0.0f}, 1e13f));
    // 1e12 / 500 is 2e9, still below the int32 limit of 2147483647, while 1e13 / 500 is 2e10 and
    // beyond it.
    EXPECT_TRUE(hash.AnyWithin({0.0f, 0.0f}, 1e12f));
    EXPECT_TRUE(hash.AnyWithin({0.0f, 0.0f}, 1e9f));
}

// The plain definition: every cell of the square walked, each chain newest entry first, with the
// chains rebuilt from the insertions that landed in each bucket.
class ReferenceHash {
public:
    // Only BucketOf is borrowed from the tested hash, so both agree on which cells share a bucket
    // while the chains are kept separately. Multiplying by the reciprocal and dividing can round
    // differently, which near a cell edge would pick another cell.
    ReferenceHash(const SpatialHash& hash, float cellSize) : hash(hash), scale(1.0f / cellSize) {}

    // Adds one entry per cell touched, so an object whose cells share a bucket stands in that
    // chain several times. Inserting at the front keeps the newest first.
    void Insert(ISpatialObject& object) {
        const Vector2 p = object.Position();
        for (int64_t row = Cell(p.y - object.Radius()); row <= Cell(p.y + object.Radius()); ++row) {
            for (int64_t column = Cell(p.x - object.Radius()); column <= Cell(p.x + object.Radius()); ++column) {
                auto& chain = chains[hash.BucketOf(column, row)];
                chain.insert(chain.begin(), &object);
            }
        }
    }
    // Visits a bucket again for each cell of the square that maps to it, so visit can get the same
    // object many times. When visit answers false, the whole walk ends, not just the current
    // chain.
    template <typename Visit>
    void Walk(const Vector2& point, float radius, Visit visit) const {
        for (int64_t row = Cell(point.y - radius); row <= Cell(point.y + radius); ++row) {
            for (int64_t column = Cell(point.x - radius); column <= Cell(point.x + radius); ++column) {
                const auto chain = chains.find(hash.BucketOf(column, row));
                if (chain != chains.end()) {
                    for (ISpatialObject* object : chain->second) {
                        if (!visit(object)) {
                            return;
                        }
                    }
                }
            }
        }
    }
    // Rounds down before converting: with cells of 10, -5 belongs to cell -1, while a bare cast
    // would put it in cell 0.
    int64_t Cell(float x) const { return static_cast<int64_t>(std::floor(x * scale)); }

private:
    const SpatialHash& hash;
    float scale;
    std::map<uint32_t, std::vector<ISpatialObject*>> chains;
};

// The strict test shared by the reference walks and the filters; an object exactly at the radius
// is outside.
bool Within(const ISpatialObject& object, const Vector2& point, float radius) {
    return (object.Position() - point).LengthSquared() < radius * radius;
}

TEST(SpatialHashTest, SquaresWiderThanTheBucketPatternAnswerAsAWalkOverEveryCell) {
    constexpr float kCell = 10.0f;
    // Four buckets make even small squares meet the same bucket repeatedly. The pool must not
    // fill, since the reference has no limit: 40 objects of at most 6 x 6 cells and 80 of one cell
    // need at most 1520 entries.
    SpatialHash hash("test", 4096, 4, static_cast<int32_t>(kCell));
    ReferenceHash reference(hash, kCell);
    std::deque<StandIn> objects;
    InitRandomSeed(88);
    for (int32_t id = 0; id < 120; ++id) {
        // Two thirds of the objects are points, which are too small to block; every seventh also
        // has flag bit 0 set. FindMovingUnitAt thus has candidates to pass over.
        const float radius = id % 3 == 0 ? Draw(0.0f, 25.0f) : 0.0f;
        objects.emplace_back(id, Vector2{Draw(-150.0f, 150.0f), Draw(-150.0f, 150.0f)}, radius,
                             3 + static_cast<int32_t>(Draw(0.0f, 2.0f)), id % 7 == 0 ? 1u : 0u);
        hash.InsertIntoHash(objects.back(), radius);
        reference.Insert(objects.back());
    }
    for (int query = 0; query < 300; ++query) {
        const Vector2 point{Draw(-160.0f, 160.0f), Draw(-160.0f, 160.0f)};
        const float radius = Draw(0.0f, 120.0f);
        SCOPED_TRACE(::testing::Message() << point.x << ", " << point.y << " r " << radius);

        bool any = false;
        uint32_t count = 0;
        reference.Walk(point, radius, [&](ISpatialObject* object) {
            any = any || Within(*object, point, radius);
            // Counts meetings, not objects: a point object whose bucket is met through three cells
            // of the square adds three. CountWithin has to give this same number.
            count += Within(*object, point, radius) ? 1 : 0;
            return true;
        });
        EXPECT_EQ(hash.AnyWithin(point, radius), any);
        EXPECT_EQ(hash.CountWithin(point, radius), static_cast<int32_t>(count));

        const int32_t limit = 1 + query % 40;
        std::vector<ISpatialObject*> expected;
        reference.Walk(point, radius, [&](ISpatialObject* object) {
            // Unlike the count, Collect reports an object once, at its first meeting.
            if (!Within(*object, point, radius) || std::count(expected.begin(), expected.end(), object) > 0) {
                return true;
            }
            // Stops only when one more new object would exceed the limit, so repeats met after the
            // list is full change nothing.
            if (static_cast<int32_t>(expected.size()) >= limit) {
                return false;
            }
            expected.push_back(object);
            return true;
        });
        std::vector<ISpatialObject*> found;
        hash.Collect(
            point, radius, [&](const ISpatialObject& o) { return Within(o, point, radius); }, found, limit);
        EXPECT_EQ(IdsOf(found), IdsOf(expected));

        // The expected unit is the first in walk order that passes, not the nearest one.
        ISpatialObject* blocker = nullptr;
        reference.Walk(point, radius, [&](ISpatialObject* unit) {
            const float reach = unit->Radius() + radius;
            if (unit->MovementStateNumber() >= 3 && (unit->FlagWord() & 1) == 0 && unit->Radius() >= 2.0f &&
                reach * reach > (unit->Position() - point).LengthSquared()) {
                blocker = unit;
                return false;
            }
            return true;
        });
        // With nullptr as the asker, no unit is left out.
        EXPECT_EQ(hash.FindMovingUnitAt(nullptr, point, radius), blocker);
    }
    // Withdrawing every object, wide ones per bucket position, leaves an empty hash.
    for (StandIn& object : objects) {
        hash.RemoveFromHash(object, object.radius);
    }
    EXPECT_EQ(hash.UsedEntries(), 0);
    EXPECT_EQ(hash.FirstFreeHint(), 0);
}

TEST(SpatialHashTest, WithdrawingAWideObjectLeavesTheOthersAsTheyWere) {
    SpatialHash hash("test", 512, 4, 10);
    // Gets the same objects in the same order but never the wide one, so its digest is the state
    // that each withdrawal must restore.
    SpatialHash without("test", 512, 4, 10);
    std::deque<StandIn> objects;
    InitRandomSeed(7);
    for (int32_t id = 0; id < 40; ++id) {
        objects.emplace_back(id, Vector2{Draw(-100.0f, 100.0f), Draw(-100.0f, 100.0f)}, Draw(0.0f, 15.0f));
        hash.InsertIntoHash(objects.back(), objects.back().radius);
        without.InsertIntoHash(objects.back(), objects.back().radius);
    }
    // With cells of 10, radius 45 covers 10 x 10 cells, 300 covers 61 x 61, and 5e6 about a
    // million a side. The second already has 3721 cells, more than the pool's 512 entries.
    for (const float radius : {45.0f, 300.0f, 5e6f}) {
        StandIn wide(99, {3.0f, -7.0f}, radius);
        hash.InsertIntoHash(wide, radius);
        hash.RemoveFromHash(wide, radius);
        EXPECT_EQ(DigestOf(hash), DigestOf(without)) << radius;
    }
}

// Boost.Geometry's rtree over the same objects: the candidates in the query's box, filtered with
// the same strict float test.
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using RtreePoint = bg::model::point<float, 2, bg::cs::cartesian>;
using RtreeValue = std::pair<RtreePoint, const StandIn*>;

TEST(SpatialHashTest, QueriesAgreeWithAnRtree) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SpatialHash hash("trees", 8172, 256, 500);
        bgi::rtree<RtreeValue, bgi::quadratic<16>> rtree;
        std::deque<StandIn> trees;
        InitRandomSeed(static_cast<int32_t>(seed));
        // Seed 1 packs the trees into about 12 x 12 cells. The others spread them over 80 x 80, or
        // 6400 cells for 256 buckets, so about 25 cells share a bucket and chains hold many trees
        // from far away.
        const float extent = seed == 1 ? 3000.0f : 20000.0f;
        for (int32_t id = 0; id < 2000; ++id) {
            trees.emplace_back(id, Vector2{Draw(-extent, extent), Draw(-extent, extent)});
            hash.InsertIntoHash(trees.back(), 0.0f);
            rtree.insert({RtreePoint(trees.back().position.x, trees.back().position.y), &trees.back()});
        }
        for (int query = 0; query < 400; ++query) {
            const Vector2 point{Draw(-extent, extent), Draw(-extent, extent)};
            // Every tenth query may be up to 8000 units wide, as many as 17 cells a side, so its
            // square can hold more cells than there are buckets.
            const float radius = Draw(0.0f, query % 10 == 0 ? 4000.0f : 900.0f);
            std::vector<RtreeValue> near;
            const bg::model::box<RtreePoint> box(RtreePoint(point.x - radius, point.y - radius),
                                                 RtreePoint(point.x + radius, point.y + radius));
            rtree.query(bgi::intersects(box) &&
                            bgi::satisfies([&](const RtreeValue& v) { return Within(*v.second, point, radius); }),
                        std::back_inserter(near));
            std::set<int32_t> expected;
            // Each tree sits in one cell; the square's other cells of its bucket meet it again.
            const int64_t firstColumn = static_cast<int64_t>(std::floor((point.x - radius) * (1.0f / 500.0f)));
            const int64_t lastColumn = static_cast<int64_t>(std::floor((point.x + radius) * (1.0f / 500.0f)));
            const int64_t firstRow = static_cast<int64_t>(std::floor((point.y - radius) * (1.0f / 500.0f)));
            const int64_t lastRow = static_cast<int64_t>(std::floor((point.y + radius) * (1.0f / 500.0f)));
            // Worked out from the bucket layout, as the rtree knows nothing of repeats: a tree
            // whose bucket is shared by two cells of the square adds 2 here but stands in expected
            // once.
            int64_t expectedCount = 0;
            for (const RtreeValue& v : near) {
                expected.insert(v.second->id);
                const Vector2 p = v.second->position;
                const uint32_t bucket = hash.BucketOf(static_cast<int64_t>(std::floor(p.x * (1.0f / 500.0f))),
                                                      static_cast<int64_t>(std::floor(p.y * (1.0f / 500.0f))));
                for (int64_t row = firstRow; row <= lastRow; ++row) {
                    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
                        expectedCount += hash.BucketOf(column, row) == bucket ? 1 : 0;
                    }
                }
            }
            SCOPED_TRACE(::testing::Message() << seed << ": " << point.x << ", " << point.y << " r " << radius);
            std::vector<ISpatialObject*> found;
            hash.Collect(
                point, radius, [&](const ISpatialObject& o) { return Within(o, point, radius); }, found, 4096);
            const std::vector<int32_t> ids = IdsOf(found);
            // Compared as sets, because the rtree has its own order. The size check after it
            // catches a tree that was collected twice, which the set would hide.
            EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), expected);
            EXPECT_EQ(ids.size(), expected.size());
            EXPECT_EQ(hash.AnyWithin(point, radius), !expected.empty());
            EXPECT_EQ(hash.CountWithin(point, radius), expectedCount);
        }
    }
}

}  // namespace
}  // namespace zubo::game
