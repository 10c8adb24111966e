/*
 * Builds road networks byte by byte, loads them into a MainRoadHolder and reads back its indices,
 * edges, distances and way point values. The data runs in a fixed order: way points, edges, then
 * optionally a distance table and after it a block of values. A distance lies under the key 1000 x
 * first index + second index, which is what the table and size limits below rest on. Without a
 * table the loader relaxes routes through the edges; a table, even an empty one, replaces that
 * step. Loading comes before any lookup, and a refused load leaves no way points behind.
 */
#include "engine/battle/main_road_holder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "field_expectations.inc"
#include "tests/engine/battle/scenarios/test_maps.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
namespace {

// What Distance gives for a pair without a known route, and for any pair asked after a refused
// load.
constexpr float kNoRoad = std::numeric_limits<float>::max();

using testing::RoadBytes;

// Each count goes before its records. The points (0, 0) and (3, 4) lie 5 apart, and the data stops
// after the edge, so callers can append a table to a copy.
RoadBytes TwoPointsOneEdge() {
    RoadBytes road;
    road.U32(2).WayPoint(10, 0.0f, 0.0f).WayPoint(20, 3.0f, 4.0f).U32(1).Edge(7, 10, 20);
    return road;
}

TEST(MainRoadHolderTest, TwoWayPointsAndOneEdge) {
    MainRoadHolder roads;
    ASSERT_TRUE(roads.LoadRoadNetwork(TwoPointsOneEdge().Bytes()));
    EXPECT_EQ(roads.IndexOf(10), 0);
    EXPECT_EQ(roads.IndexOf(20), 1);
    EXPECT_EQ(roads.IndexOf(30), -1);
    EXPECT_EQ(roads.WayPointIds(), (std::vector<int32_t>{10, 20}));
    ASSERT_NE(roads.FindEdge(7), nullptr);
    EXPECT_EQ(roads.FindEdge(7)->second, 20);
    // One edge fills both directions: 0 x 1000 + 1 = 1 and 1 x 1000 + 0 = 1000.
    EXPECT_EQ(roads.Distance(0, 1), 5.0f);  // key 1
    EXPECT_EQ(roads.Distance(1, 0), 5.0f);  // key 1000
    EXPECT_EQ(roads.Distance(0, 0), 0.0f);
    EXPECT_EQ(roads.Distance(1, 1), 0.0f);  // key 1001
    EXPECT_EQ(roads.FindWayPoint(20)->y, 4.0f);
    EXPECT_EQ(roads.FindWayPoint(20)->value, 0.0f);
}

TEST(MainRoadHolderTest, TablesAndValues) {
    // d12 is read from index 2 to index 1, against the direction of the edge, so it covers the
    // backward entry too.
    struct Case {
        const char* name;
        RoadBytes road;
        float d01;
        float d12;
        float value30;
    };
    RoadBytes chain;
    chain.U32(3).WayPoint(10, 0, 0).WayPoint(20, 3, 4).WayPoint(30, 3, 10);
    chain.U32(2).Edge(1, 10, 20).Edge(2, 20, 30);
    // What follows the chain is a table count with key and distance pairs, then a marker, a value
    // count, and id and value pairs. Marker 1 lets the values in; marker 2 leaves them at 0
    // without failing the load. A value for the unknown id 99 does no harm either.
    const Case cases[] = {
        {"no edges, no table", RoadBytes().U32(3).WayPoint(10, 0, 0).WayPoint(20, 1, 0).WayPoint(30, 2, 0).U32(0),
         kNoRoad, kNoRoad, 0.0f},
        {"relaxed chain", chain, 5.0f, 6.0f, 0.0f},
        // An empty table still stops the relaxation: 0 to 2 stays unknown.
        {"empty table", RoadBytes(chain).U32(0), 5.0f, 6.0f, 0.0f},
        {"table entry overrides", RoadBytes(chain).U32(2).I32(1).F32(9.5f).I32(999999).F32(1.0f), 9.5f, 6.0f, 0.0f},
        {"keys naming no slot are ignored", RoadBytes(chain).U32(2).I32(-1).F32(1.0f).I32(5000000).F32(1.0f), 5.0f,
         6.0f, 0.0f},
        {"values", RoadBytes(chain).U32(0).U32(1).U32(2).I32(30).F32(2.5f).I32(99).F32(1.0f), 5.0f, 6.0f, 2.5f},
        {"values behind another marker", RoadBytes(chain).U32(0).U32(2).U32(1).I32(30).F32(2.5f), 5.0f, 6.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainRoadHolder roads;
        ASSERT_TRUE(roads.LoadRoadNetwork(c.road.Bytes()));
        EXPECT_EQ(roads.Distance(0, 1), c.d01);
        EXPECT_EQ(roads.Distance(2, 1), c.d12);
        EXPECT_EQ(roads.FindWayPoint(30)->value, c.value30);
    }
    MainRoadHolder relaxed;
    ASSERT_TRUE(relaxed.LoadRoadNetwork(chain.Bytes()));
    // 5 + 6 along the edges. The straight line from (0, 0) to (3, 10) is about 10.44, so 11 shows
    // that the route was summed.
    EXPECT_EQ(relaxed.Distance(0, 2), 11.0f);
    MainRoadHolder tabled;
    ASSERT_TRUE(tabled.LoadRoadNetwork(RoadBytes(chain).U32(0).Bytes()));
    EXPECT_EQ(tabled.Distance(0, 2), kNoRoad);
}

// An edge naming no way point reads it as one at (0, 0) with index 0.
TEST(MainRoadHolderTest, EdgesToUnknownWayPoints) {
    MainRoadHolder roads;
    ASSERT_TRUE(roads.LoadRoadNetwork(
        RoadBytes().U32(2).WayPoint(10, 1, 1).WayPoint(20, 6, 13).U32(1).Edge(3, 99, 20).Bytes()));
    // Index 0 is also that of way point 10, so the edge sets the pair (0, 1). Measured from way
    // point 10 at (1, 1) the length would be 13, not the root of 6 x 6 + 13 x 13 = 205.
    EXPECT_EQ(roads.IndexOf(99), 0);
    ASSERT_NE(roads.FindWayPoint(99), nullptr);
    EXPECT_FLOAT_EQ(roads.Distance(0, 1), std::sqrt(205.0f));  // from (0, 0)
    EXPECT_EQ(roads.WayPointIds().size(), 2u);
}

TEST(MainRoadHolderTest, DataThatEndsEarlyIsRefused) {
    MainRoadHolder empty;
    EXPECT_FALSE(empty.LoadRoadNetwork({}));
    const std::vector<uint8_t> whole = TwoPointsOneEdge().Bytes();
    // The whole data loads, as the table is optional, so the cuts stop one byte short of it. Each
    // must log exactly one line and leave nothing half loaded.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        MainRoadHolder roads;
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        EXPECT_FALSE(roads.LoadRoadNetwork({whole.data(), cut})) << cut;
        EXPECT_EQ(log.Lines().size(), 1u) << cut;
        EXPECT_EQ(roads.WayPointCount(), 0);
        EXPECT_EQ(roads.Distance(0, 0), kNoRoad);
    }
    struct Case {
        const char* name;
        RoadBytes road;
        const char* message;
    };
    // The counts promise far more than the bytes hold. A table entry takes 8 bytes, so 0x20000000
    // entries make 2^32 bytes, which is 0 in 32-bit arithmetic: a size check must not wrap there.
    const Case cases[] = {
        {"huge way point count", RoadBytes().U32(0xffffffff).WayPoint(1, 0, 0),
         "ends inside its 4294967295 way points"},
        {"huge edge count", RoadBytes().U32(0).U32(0x40000000), "ends inside its 1073741824 edges"},
        {"huge table", RoadBytes(TwoPointsOneEdge()).U32(0x20000000).I32(1).F32(1),
         "ends inside its 536870912 distances"},
        {"huge values", RoadBytes(TwoPointsOneEdge()).U32(0).U32(1).U32(3).I32(10).F32(1), "3 way point values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainRoadHolder roads;
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        EXPECT_FALSE(roads.LoadRoadNetwork(c.road.Bytes()));
        EXPECT_TRUE(log.Contains(c.message));
    }
}

// Above 1000 way points keys of different pairs meet, as for every peer; such data must bring its
// distance table (the relaxation would cost minutes), and past the table bound it is refused.
TEST(MainRoadHolderTest, LargeNetworks) {
    RoadBytes road;
    road.U32(1002);
    for (int32_t id = 0; id < 1002; ++id) {
        road.WayPoint(id, static_cast<float>(id), 0.0f);
    }
    // 0 x 1000 + 1001 equals 1 x 1000 + 1, so the edge's length replaces the 0 that way point 1
    // would have to itself.
    road.U32(1).Edge(1, 0, 1001);  // key 1001 is also the pair (1, 1)
    // An empty table is enough to pass the limit on relaxed networks.
    road.U32(0);
    MainRoadHolder roads;
    ASSERT_TRUE(roads.LoadRoadNetwork(road.Bytes()));
    EXPECT_EQ(roads.Distance(0, 1001), 1001.0f);
    EXPECT_EQ(roads.Distance(1, 1), 1001.0f);

    // With 1000 way points the second index stays below 1000 and no two pairs share a key. One
    // more way point without a table is refused, and its edge is not readable afterwards.
    for (const uint32_t count : {1000u, 1001u}) {
        RoadBytes untabled;
        untabled.U32(count);
        for (uint32_t id = 0; id < count; ++id) {
            untabled.WayPoint(static_cast<int32_t>(id), static_cast<float>(id), 0.0f);
        }
        untabled.U32(1).Edge(1, 0, 1);
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        MainRoadHolder relaxed;
        EXPECT_EQ(relaxed.LoadRoadNetwork(untabled.Bytes()), count == 1000u) << count;
        EXPECT_EQ(relaxed.Distance(0, 1), count == 1000u ? 1.0f : kNoRoad) << count;
        EXPECT_EQ(log.Contains("road network of 1001 way points has no distance table (at most 1000 relaxed)"),
                  count == 1001u);
    }

    const uint32_t tooMany = 2100;  // (2100 - 1) x 1001 + 1 keys pass 2^21
    RoadBytes large;
    large.U32(tooMany);
    for (uint32_t id = 0; id < tooMany; ++id) {
        large.WayPoint(static_cast<int32_t>(id), 0.0f, 0.0f);
    }
    // This is the edge count. No table follows either, yet the message about size is the one
    // expected.
    large.U32(0);
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    MainRoadHolder refused;
    EXPECT_FALSE(refused.LoadRoadNetwork(large.Bytes()));
    EXPECT_TRUE(log.Contains("road network too large: 2100 way points"));
}

// networkx's floyd_warshall (in double) over the same single-precision edge lengths.
TEST(MainRoadHolderTest, RelaxationMatchesNetworkx) {
    for (const RoadCase& c : kRoadCases) {
        SCOPED_TRACE(c.count);
        MainRoadHolder roads;
        ASSERT_TRUE(roads.LoadRoadNetwork({c.bytes, c.size}));
        ASSERT_EQ(roads.WayPointCount(), c.count);
        for (int a = 0; a < c.count; ++a) {
            for (int b = 0; b < c.count; ++b) {
                // Expected distances lie row by row: with 4 way points, the pair (2, 1) is entry 2
                // x 4 + 1 = 9. A negative entry means no route.
                const double expected = c.distances[a * c.count + b];
                const float got = roads.Distance(a, b);
                if (expected < 0.0) {
                    EXPECT_EQ(got, kNoRoad) << a << " " << b;
                } else {
                    // Sums of floats round differently from sums of doubles, so the tolerance
                    // grows with the length: 0.011 for a route of 10000.
                    EXPECT_NEAR(got, expected, 1e-6 * expected + 1e-3) << a << " " << b;
                }
            }
        }
    }
}

// Nothing is asserted about the result, since damaged data may load or be refused; the test fails
// only if loading or the lookup crashes. The fixed seed repeats the same damage on every run.
TEST(MainRoadHolderTest, MutatedRoadDataRunsClean) {
    std::mt19937 random(870);
    const RoadCase& base = kRoadCases[2];
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes(base.bytes, base.bytes + base.size);
        if (round % 3 == 0) {
            // The new size may be 0, hence the check for empty bytes in the loop below, which
            // would otherwise take a remainder by zero.
            bytes.resize(random() % bytes.size());
        }
        for (int change = 0; change < 4 && !bytes.empty(); ++change) {
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        }
        MainRoadHolder roads;
        if (roads.LoadRoadNetwork(bytes)) {
            (void)roads.Distance(roads.WayPointCount() - 1, 0);
        }
    }
}

}  // namespace
}  // namespace zubo::game
