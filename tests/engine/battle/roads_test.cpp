#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/battle_random.h"
#include "engine/battle/main_road_holder.h"
#include "engine/battle/road_planner.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"
#include "tests/engine/battle/scenarios/test_maps.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace roads_test {

#include "battle_maps.inc"
#include "road_route_expectations.inc"

using testing::RoadBytes;

// Way points A (40, 0), B (1000, 0), C (1960, 0) and D (1000, 600) off to the side, joined A-B,
// B-C and B-D.
std::vector<uint8_t> LineRoad() {
    RoadBytes road;
    road.U32(4).WayPoint(1, 40.0f, 0.0f).WayPoint(2, 1000.0f, 0.0f).WayPoint(3, 1960.0f, 0.0f);
    road.WayPoint(4, 1000.0f, 600.0f).U32(3).Edge(1, 1, 2).Edge(2, 2, 3).Edge(3, 2, 4);
    return road.Bytes();
}

// 160 x 80 free tiles of 16 from (-64, -640).
std::vector<uint8_t> WideMap() { return testing::MapFileWith(160, 80, 16, {}, 1, 1, -64, -640); }

Unit& Add(BattleField& field, int32_t id, Vector2 at, int32_t movingType = 0) {
    UnitRegistrationInfo record;
    record.id = id;
    record.x = at.x;
    record.z = at.y;
    record.radius = 16;
    record.priority = 0;
    record.mroad_moving_type = movingType;
    EXPECT_TRUE(field.AddUnit(record));
    return *field.FindUnit(id);
}

std::vector<Vector2> RoadPoints(Unit& unit) {
    std::vector<Vector2> points;
    for (int32_t k = 0; k < unit.RoadPath().Count(); ++k) {
        points.push_back(unit.RoadPath().At(k));
    }
    return points;
}

// Route lengths agree with networkx's Dijkstra over the same edges.
TEST(RoadsTest, RoutesAgreeWithNetworkx) {
    int32_t routes = 0;
    for (const RoadRouteCase& c : kRoadRouteCases) {
        RoadBytes bytes;
        bytes.U32(static_cast<uint32_t>(c.wayPoints.size()));
        std::map<int32_t, Vector2> at;
        for (const auto& [id, x, y] : c.wayPoints) {
            bytes.WayPoint(static_cast<int32_t>(id), x, y);
            at[static_cast<int32_t>(id)] = {x, y};
        }
        bytes.U32(static_cast<uint32_t>(c.edges.size()));
        for (const auto& [id, a, b] : c.edges) {
            bytes.Edge(id, a, b);
        }
        MainRoadHolder roads;
        ASSERT_TRUE(roads.LoadRoadNetwork(bytes.Bytes()));
        for (const auto& [entry, exit, expected] : c.routes) {
            const std::vector<int32_t> route =
                RoadRoute(roads, static_cast<int32_t>(entry), static_cast<int32_t>(exit));
            if (expected < 0.0) {
                EXPECT_TRUE(route.empty());
                continue;
            }
            ASSERT_FALSE(route.empty());
            EXPECT_EQ(route.front(), static_cast<int32_t>(exit));
            EXPECT_EQ(route.back(), static_cast<int32_t>(entry));
            double length = 0.0;
            for (size_t k = 1; k < route.size(); ++k) {
                length += static_cast<double>((at[route[k]] - at[route[k - 1]]).Length());
            }
            EXPECT_NEAR(length, expected, 1e-5 * std::max(1.0, expected));
            ++routes;
        }
    }
    EXPECT_GT(routes, 100);
    MainRoadHolder roads;
    ASSERT_TRUE(roads.LoadRoadNetwork(LineRoad()));
    EXPECT_TRUE(RoadRoute(roads, -1, 2).empty());
    EXPECT_EQ(RoadRoute(roads, 3, 3), (std::vector<int32_t>{3}));
    EXPECT_EQ(RoadRoute(roads, 1, 4), (std::vector<int32_t>{4, 2, 1}));
    // The graph is made with each network: a holder loaded again routes over the new roads only.
    RoadBytes direct;
    direct.U32(2).WayPoint(1, 40.0f, 0.0f).WayPoint(4, 1000.0f, 600.0f).U32(1).Edge(9, 1, 4);
    ASSERT_TRUE(roads.LoadRoadNetwork(direct.Bytes()));
    EXPECT_EQ(RoadRoute(roads, 1, 4), (std::vector<int32_t>{4, 1}));
    EXPECT_TRUE(RoadRoute(roads, 1, 2).empty()) << "way point 2 went with the old roads";
}

// The route search as a scan of every edge in id order each round, relaxing from the settled side and
// taking the far way point of the first edge that meets the least distance: the order routes of equal
// length have always come in, which the search must keep.
std::vector<int32_t> ScannedRoute(const MainRoadHolder& roads, int32_t entry, int32_t exit) {
    if (entry == -1 || exit == -1) {
        return {};
    }
    if (entry == exit) {
        return {entry};
    }
    std::map<int32_t, int32_t> dense;
    std::vector<Vector2> positions;
    std::vector<int32_t> ids;
    for (const auto& [id, wayPoint] : roads.WayPoints()) {
        dense.emplace(id, static_cast<int32_t>(ids.size()));
        ids.push_back(id);
        positions.push_back({wayPoint.x, wayPoint.y});
    }
    if (!dense.contains(entry) || !dense.contains(exit)) {
        return {};
    }
    struct Link {
        int32_t a;
        int32_t b;
        float length;
    };
    std::vector<Link> links;
    for (const auto& [id, edge] : roads.Edges()) {
        const int32_t a = dense.at(edge.first);
        const int32_t b = dense.at(edge.second);
        links.push_back({a, b, (positions[static_cast<size_t>(b)] - positions[static_cast<size_t>(a)]).Length()});
    }
    std::vector<float> distance(ids.size(), FLT_MAX);
    std::vector<int32_t> previous(ids.size(), -1);
    std::vector<uint8_t> settled(ids.size(), 0);
    int32_t current = dense.at(entry);
    distance[static_cast<size_t>(current)] = 0.0f;
    while (true) {
        settled[static_cast<size_t>(current)] = 1;
        if (current == dense.at(exit)) {
            break;
        }
        int32_t candidate = -1;
        float best = FLT_MAX;
        for (const Link& link : links) {
            const bool aSettled = settled[static_cast<size_t>(link.a)] != 0;
            if (aSettled == (settled[static_cast<size_t>(link.b)] != 0)) {
                continue;
            }
            const auto near = static_cast<size_t>(aSettled ? link.a : link.b);
            const auto far = static_cast<size_t>(aSettled ? link.b : link.a);
            if (distance[near] + link.length < distance[far]) {
                distance[far] = distance[near] + link.length;
                previous[far] = static_cast<int32_t>(near);
            }
            if (distance[far] < best) {
                best = distance[far];
                candidate = static_cast<int32_t>(far);
            }
        }
        if (candidate == -1) {
            return {};
        }
        current = candidate;
    }
    std::vector<int32_t> route;
    for (int32_t at = dense.at(exit); at != -1; at = previous[static_cast<size_t>(at)]) {
        route.push_back(ids[static_cast<size_t>(at)]);
    }
    return route;
}

// Random road networks full of ties: way points on a coarse lattice (many equal lengths, some way points on
// one spot), edges in shuffled id order with repeats, loops and ids that name no way point (entered at the
// origin), several parts. Every route equals the scan's, way point for way point.
TEST(RoadsTest, RoutesEqualTheEdgeScansOnTiedNetworks) {
    std::mt19937 random(20261219);
    int32_t joined = 0;
    int32_t apart = 0;
    for (int network = 0; network < 120; ++network) {
        const int32_t points = 2 + static_cast<int32_t>(random() % 20);
        const int32_t edges = static_cast<int32_t>(random() % static_cast<uint32_t>(points * 3));
        const int32_t spread = 1 + static_cast<int32_t>(random() % 4);
        RoadBytes bytes;
        bytes.U32(static_cast<uint32_t>(points));
        for (int32_t id = 1; id <= points; ++id) {
            bytes.WayPoint(id * 3, 100.0f * static_cast<float>(random() % static_cast<uint32_t>(spread + 1)),
                           100.0f * static_cast<float>(random() % static_cast<uint32_t>(spread + 1)));
        }
        std::vector<int32_t> edgeIds(static_cast<size_t>(edges));
        std::iota(edgeIds.begin(), edgeIds.end(), 1);
        std::shuffle(edgeIds.begin(), edgeIds.end(), random);
        bytes.U32(static_cast<uint32_t>(edges));
        const auto end = [&] {
            // One in twenty names no way point.
            return random() % 20 == 0 ? static_cast<int32_t>(points * 3 + 1)
                                      : 3 * (1 + static_cast<int32_t>(random() % static_cast<uint32_t>(points)));
        };
        for (int32_t id : edgeIds) {
            bytes.Edge(id, end(), end());
        }
        MainRoadHolder roads;
        ASSERT_TRUE(roads.LoadRoadNetwork(bytes.Bytes()));
        for (const auto& [from, fromPoint] : roads.WayPoints()) {
            for (const auto& [to, toPoint] : roads.WayPoints()) {
                const std::vector<int32_t> route = RoadRoute(roads, from, to);
                ASSERT_EQ(route, ScannedRoute(roads, from, to))
                    << "network " << network << ": " << from << " to " << to;
                (route.empty() ? apart : joined) += 1;
            }
        }
    }
    EXPECT_GT(joined, 6000);
    EXPECT_GT(apart, 600);
}

// 0.5 is used exactly; 0.6 scatters within 0.6, on the side where the sine is not negative while
// the generator answers values in [0, 1) (it wraps below 0 for some seeds).
TEST(RoadsTest, ScatterAroundWayPoints) {
    const MainRoadHolder::WayPoint exact{100.0f, 50.0f, 1, 0.5f};
    EXPECT_EQ(ScatteredPoint(exact), (Vector2{100.0f, 50.0f}));
    const MainRoadHolder::WayPoint scattered{100.0f, 50.0f, 1, 0.6f};
    InitRandomSeed(17);
    std::vector<std::array<float, 2>> draws(200);
    for (auto& [angle, radius] : draws) {
        angle = Random();
        radius = Random();
    }
    InitRandomSeed(17);
    int32_t checked = 0;
    for (const auto& [angle, radius] : draws) {
        const Vector2 p = ScatteredPoint(scattered);
        if (angle >= 0.0f && angle < 1.0f && std::fabs(radius) < 1.0f) {
            EXPECT_LE((p - Vector2{100.0f, 50.0f}).Length(), 0.6f + 1e-5f);
            EXPECT_GE(p.y, 50.0f - 1e-5f);
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

TEST(RoadsTest, CornerCutting) {
    BattleField field("open", kOpenMap, 0, {});
    const Tiling& grid = *field.Grid();
    InitRandomSeed(5);
    // Corners gentler than a cosine of 0.7 stay.
    const std::vector<Vector2> gentle{{0.0f, 0.0f}, {300.0f, 0.0f}, {600.0f, 200.0f}, {900.0f, 300.0f}};
    std::vector<Vector2> out;
    ASSERT_TRUE(CutCorners(grid, gentle, out));
    EXPECT_EQ(out, gentle);
    // A right angle on open ground is cut: new points on both legs, the ends kept.
    const std::vector<Vector2> sharp{{0.0f, 0.0f}, {400.0f, 0.0f}, {400.0f, 400.0f}};
    ASSERT_TRUE(CutCorners(grid, sharp, out));
    ASSERT_GT(out.size(), sharp.size());
    EXPECT_EQ(out.front(), sharp.front());
    EXPECT_EQ(out.back(), sharp.back());
    EXPECT_EQ(out[1].y, 0.0f);
}

TEST(RoadsTest, PlanningTheRoad) {
    const std::vector<uint8_t> map = WideMap();
    const std::vector<uint8_t> roads = LineRoad();
    BattleField field("wide", map, 0, roads);
    ASSERT_TRUE(field.RoadLoaded());
    Unit& unit = Add(field, 1, {0.0f, 0.0f});
    // Equal road costs (A-B and A-C both 2000): the pair met first, A and B, wins.
    unit.PlanRoad({2000.0f, 0.0f}, 0, 0);
    EXPECT_EQ(RoadPoints(unit), (std::vector<Vector2>{{40.0f, 0.0f}, {1000.0f, 0.0f}, {2000.0f, 0.0f}}));
    // A goal within 1000 in plain view is walked to directly: one point, the fallback MoveTo.
    unit.PlanRoad({900.0f, 100.0f}, 0, 0);
    EXPECT_EQ(RoadPoints(unit), (std::vector<Vector2>{{900.0f, 100.0f}}));
    unit.MainRoadTo({900.0f, 100.0f}, 0, 0, true);
    EXPECT_FALSE(unit.RoadActive());
    EXPECT_EQ(unit.State(), kStateMoving);
    EXPECT_EQ(unit.Goal(), (Vector2{900.0f, 100.0f}));
    // Without road data MainRoadTo is a MoveTo.
    BattleField bare("wide", map, 0, {});
    Unit& walker = Add(bare, 1, {0.0f, 0.0f});
    walker.MainRoadTo({2000.0f, 0.0f}, 0, 0, true);
    EXPECT_FALSE(walker.RoadActive());
    EXPECT_EQ(walker.Goal(), (Vector2{2000.0f, 0.0f}));
}

// Each moving type walks the road to the goal; NO_STOP never stops between points, PREDICT's
// carrot stays put while the unit is 40 away and then slides ahead of it along the road.
TEST(RoadsTest, MovingTypesReachTheGoal) {
    const std::vector<uint8_t> map = WideMap();
    const std::vector<uint8_t> roads = LineRoad();
    for (const int32_t type : {0, kRoadMovingNoStop, kRoadMovingPredict}) {
        BattleField field("wide", map, 0, roads);
        Unit& unit = Add(field, 1, {0.0f, 0.0f}, type);
        unit.MainRoadTo({2000.0f, 300.0f}, 0, 0, true);
        ASSERT_TRUE(unit.RoadActive()) << type;
        int32_t frames = 0;
        bool stopped = false;
        bool carrotMoved = false;
        while (unit.State() != kStateStop && frames < 400) {
            const Vector2 carrot = unit.RoadPoint();
            field.Update(1000.0f / 30.0f + 0.01f);
            ++frames;
            if (type == kRoadMovingPredict && frames == 1) {
                EXPECT_EQ(unit.RoadPoint(), carrot);  // 40 away: no look-ahead
            }
            carrotMoved = carrotMoved || (unit.RoadPoint().x > 40.0f && unit.RoadPoint().x < 1000.0f);
            stopped = stopped || (unit.State() == kStateStop && unit.RoadActive());
        }
        EXPECT_EQ(unit.State(), kStateStop) << type;
        EXPECT_EQ(unit.LastResult(), kResultArrived) << type;
        EXPECT_LT((unit.Position() - Vector2{2000.0f, 300.0f}).Length(), 2.0f) << type;
        EXPECT_FALSE(unit.RoadActive()) << type;
        EXPECT_FALSE(stopped) << type;
        EXPECT_GT(frames, 60) << type;  // 2000 at 10 a frame
        if (type == kRoadMovingPredict) {
            EXPECT_TRUE(carrotMoved);
        }
    }
}

TEST(RoadsTest, WayPointReports) {
    const std::vector<uint8_t> map = WideMap();
    const std::vector<uint8_t> roads = LineRoad();
    BattleField field("wide", map, 0, roads);
    Unit& unit = Add(field, 1, {0.0f, 0.0f});
    std::vector<Vector2> walk{{9.0f, 9.0f}};
    std::vector<Vector2> road;
    std::vector<Vector2> leg;
    EXPECT_FALSE(unit.GetWayPoints(walk, road, leg));  // standing
    EXPECT_TRUE(walk.empty());
    unit.MainRoadTo({2000.0f, 300.0f}, 0, 0, true);
    ASSERT_TRUE(unit.GetWayPoints(walk, road, leg));
    EXPECT_EQ(walk, (std::vector<Vector2>{{40.0f, 0.0f}}));
    EXPECT_EQ(road, (std::vector<Vector2>{{40.0f, 0.0f}, {1000.0f, 0.0f}}));  // A-B is the cheaper pair
    EXPECT_EQ(leg, (std::vector<Vector2>{{2000.0f, 300.0f}}));
    std::vector<Vector2> rest;
    ASSERT_TRUE(field.GetUnitPathPoints(1, rest));
    EXPECT_EQ(rest, (std::vector<Vector2>{{40.0f, 0.0f}, {40.0f, 0.0f}}));
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    EXPECT_FALSE(field.GetWayPoints(5, walk, road, leg));
    EXPECT_TRUE(log.Contains("Line 1491: Unit id = 5 not exist"));
    EXPECT_FALSE(field.GetUnitPathPoints(5, rest));
    EXPECT_TRUE(log.Contains("Line 1469: Unit id = 5 not exist"));
}

}  // namespace roads_test
}  // namespace zubo::game
