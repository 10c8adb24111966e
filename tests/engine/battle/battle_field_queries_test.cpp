// Boost.Geometry's predicates (libboost-dev) stand behind Aggregate's area filters; libstdc++'s
// push_heap and pop_heap behind the distance heap's ties.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/geometry.hpp>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/distance_heap.h"
#include "engine/battle/regions.h"
#include "engine/battle/unit.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace battle_field_queries_test {

#include "battle_maps.inc"

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint>;

BattleField OpenField() { return BattleField("open", kOpenMap, 0, {}); }

// All units here see 400 by day, which is what lets the two units of SightFades, 100 apart, see
// each other. The default priority of 2 passes Aggregate's limits of 2 and above.
Unit& AddUnit(BattleField& field, int32_t id, Vector2 at, int32_t faction = 0, int32_t radius = 16,
              int32_t priority = 2) {
    UnitRegistrationInfo record;
    record.id = id;
    record.x = at.x;
    record.z = at.y;
    record.radius = radius;
    record.faction = faction;
    record.priority = priority;
    record.sight_day = 400;
    EXPECT_TRUE(field.AddUnit(record));
    return *field.FindUnit(id);
}

TEST(BattleFieldQueriesTest, DistancesAndArcs) {
    BattleField field = OpenField();
    Unit& a = AddUnit(field, 1, {0.0f, 0.0f});
    // Two radii between the centres make the circles touch, so the distance from edge to edge is
    // 0. Radius() is read back from the unit instead of repeating the registered number.
    AddUnit(field, 2, {a.Radius() * 2.0f, 0.0f});  // touching
    BuildingRegistrationInfo building;
    building.id = 7;
    building.x = 0.0f;
    building.z = 300.0f;
    building.radius = 20;
    ASSERT_TRUE(field.AddBuilding(building));
    EXPECT_EQ(field.GetDistance2(1, 2), 0);
    // Towards a point just the object's own radius is taken off, and the rest is cut to a whole
    // number. For the building below this gives 300 - 100 - 20 = 180.
    EXPECT_EQ(field.GetDistance(1, {100.0f, 0.0f}), static_cast<int32_t>(100.0f - a.Radius()));
    EXPECT_EQ(field.GetDistance(7, {0.0f, 100.0f}), 180);
    // No unit 9 exists. Equal ids answer true before anything is looked up.
    EXPECT_TRUE(field.IsUnitInDistance(9, 9, 0.0f));  // itself: no lookup
    EXPECT_TRUE(field.IsUnitInDistance(1, 2, 0.0f));
    // The centres are 300 apart; less both radii, about 264 remain, which lies between the two
    // limits tried.
    EXPECT_FALSE(field.IsUnitInDistance(1, 7, 200.0f));
    EXPECT_TRUE(field.IsUnitInDistance(1, 7, 300.0f));
    // The unit's radius counts here too: 50 less about 16 is within 40, and 80 less about 16 is
    // not.
    EXPECT_TRUE(field.IsUnitInDistance2(1, {50.0f, 0.0f}, 40.0f));
    EXPECT_FALSE(field.IsUnitInDistance2(1, {80.0f, 0.0f}, 40.0f));
    // Facing +x: a point ahead is in a 30 degree arc, one to the side is not; buildings see all.
    EXPECT_TRUE(field.IsTargetLocationInAttackArc(1, {100.0f, 10.0f}, 0.5f));
    EXPECT_FALSE(field.IsTargetLocationInAttackArc(1, {0.0f, 100.0f}, 0.5f));
    // The unit's own position gives no direction to compare, so it counts as inside even an arc of
    // 0.
    EXPECT_TRUE(field.IsTargetLocationInAttackArc(1, a.Position(), 0.0f));
    EXPECT_TRUE(field.IsTargetInAttackArc(7, 1, 0.0f));
    EXPECT_TRUE(field.IsTargetInAttackArc(1, 1, 0.0f));
    EXPECT_TRUE(field.IsTargetInAttackArc(1, 2, 0.1f));
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    // -1 stands for failure because 0 is a real distance, that of touching circles.
    EXPECT_EQ(field.GetDistance(5, {0.0f, 0.0f}), -1);
    EXPECT_EQ(field.GetDistance2(1, 6), -1);
    EXPECT_TRUE(log.Contains("Unit id = 5 not exist"));
    EXPECT_TRUE(log.Contains("Unit id = 6 not exist"));
    // In a pair of ids the second is looked up as well, and the message names the one that was not
    // found.
    EXPECT_FALSE(field.IsTargetInAttackArc(1, 8, 1.0f));
    EXPECT_TRUE(log.Contains("Unit id = 8 not exist"));
}

// Seen by faction 1 at 1000 and not since: still seen at 1500 (fade 500), not at 1501.
TEST(BattleFieldQueriesTest, SightFades) {
    BattleField field = OpenField();
    AddUnit(field, 1, {0.0f, 0.0f}, 1);
    AddUnit(field, 2, {100.0f, 0.0f}, 0);
    // Must come before the first Update: with sharing on, another faction's sight could keep unit
    // 2 visible to faction 1 and hide the fade.
    ASSERT_TRUE(field.SwitchFactionSightSharing(1, false));  // faction 1 sees with its own eyes
    EXPECT_TRUE(field.IsInSightOf(2, 2));                    // one's own faction
    field.Update(500.0f);
    field.Update(500.0f);
    ASSERT_EQ(field.Clock().ElapsedTime(), 1000u);
    EXPECT_TRUE(field.IsInSightOf(1, 2));
    // Both sight ranges go to 0, so the sighting at 1000 remains the last one. At 1500 its age is
    // 500, still within the fade; one more millisecond makes it 501.
    ASSERT_TRUE(field.SetSightRange(1, 0, 0));
    field.Update(500.0f);
    EXPECT_TRUE(field.IsInSightOf(1, 2));
    field.Update(1.0f);
    EXPECT_FALSE(field.IsInSightOf(1, 2));
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    EXPECT_FALSE(field.IsInSightOf(1, 9));
    EXPECT_TRUE(log.Contains("Unit/Building id = 9 not exist"));
}

TEST(BattleFieldQueriesTest, AggregateFactionFilters) {
    // The units lie 0, 60, 100 and 140 from the centre, all inside 200, so id order is also
    // distance order. Any id absent from a result was removed by a filter and not by range.
    BattleField field = OpenField();
    AddUnit(field, 1, {0.0f, 0.0f}, 2);
    AddUnit(field, 2, {60.0f, 0.0f}, 2);
    AddUnit(field, 3, {-100.0f, 0.0f}, 1);
    AddUnit(field, 4, {0.0f, 140.0f}, 0);
    std::vector<int32_t> out;
    struct Case {
        int32_t reference;
        int32_t type;
        std::vector<int32_t> ids;
    };
    // The type packs three choices. The low four bits give the highest priority admitted, the 0x30
    // bits the shape, and 0x100 or 0x200 whether the reference unit's faction is kept or left out.
    const Case cases[] = {
        {1, 0x100 | 2, {1, 2}},         // only faction 2, nearest first
        {1, 0x200 | 2, {3, 4}},         // all but faction 2
        {1, 0x000 | 2, {}},             // a known reference and neither bit: nothing
        {99, 0x000 | 2, {1, 2, 3, 4}},  // an unknown reference: no faction filter
        {99, 0x000 | 1, {}},            // priority 2 units above a limit of 1
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(field.Aggregate({0.0f, 0.0f}, 200.0f, 0.0f, 0.0f, c.reference, c.type, out));
        EXPECT_EQ(out, c.ids) << c.type;
    }
    // Here the reference is a faction number, not a unit id: faction 1 has just unit 3.
    EXPECT_TRUE(field.AggregateByFaction({0.0f, 0.0f}, 200.0f, 0.0f, 0.0f, 1, 0x100 | 15, out));
    EXPECT_EQ(out, (std::vector<int32_t>{3}));
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    // A centre off the map is not a failure. The call answers true with an empty list and logs the
    // position.
    EXPECT_TRUE(field.Aggregate({5000.0f, 0.0f}, 200.0f, 0.0f, 0.0f, 1, 15, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.Contains("Aggregate out of Map Boundary! pos = "));
}

// The circle, rectangle, sector and ring filters agree with Boost.Geometry on random units.
TEST(BattleFieldQueriesTest, AggregateShapesAgreeWithBoostGeometry) {
    // A fixed seed, so that a failing trial can be repeated.
    std::mt19937 random(105);
    std::uniform_real_distribution<float> along(-600.0f, 600.0f);
    BattleField field = OpenField();
    std::vector<Unit*> units;
    for (int32_t id = 1; id <= 150; ++id) {
        units.push_back(&AddUnit(field, id, {along(random), along(random)}, 0, 8));
    }
    std::vector<int32_t> out;
    for (int32_t trial = 0; trial < 40; ++trial) {
        const Vector2 centre{along(random) * 0.5f, along(random) * 0.5f};
        // The ranges are 100 to 340 for p3, 50 to 170 for p4 and 0 to 3 for p5. Their meaning
        // changes with the shape: p3 is a radius or half a length, p4 half a width, a direction or
        // an inner radius, and p5 a turn or an angle.
        const float p3 = 100.0f + std::fabs(along(random)) * 0.4f;
        const float p4 = 50.0f + std::fabs(along(random)) * 0.2f;
        const float p5 = std::fabs(along(random)) / 600.0f * 3.0f;
        for (const int32_t shape : {0x00, 0x10, 0x20, 0x30}) {
            // Reference 9999 is unknown, which switches the faction filter off, and 15 admits the
            // units' priority of 2. What is left to test is the shape.
            ASSERT_TRUE(field.Aggregate(centre, p3, p4, p5, 9999, shape | 15, out));
            const std::set<int32_t> got(out.begin(), out.end());
            for (const Unit* unit : units) {
                const Vector2 d = unit->Position() - centre;
                const BoostPoint at(unit->Position().x, unit->Position().y);
                const BoostPoint c(centre.x, centre.y);
                const double r = unit->Radius();
                bool expected = false;
                if (shape == 0x10) {
                    // The unit's centre within the rectangle grown by its radius, turned by p5.
                    const double cs = std::cos(p5);
                    const double sn = std::sin(p5);
                    const double hx = p3 + r;
                    const double hy = p4 + r;
                    BoostPolygon box;
                    // Five corners, because Boost's default polygon is closed and repeats its
                    // first point. Each corner is turned by p5 about the origin and then moved to
                    // the centre. With p3 = 100 and a radius of 8 the half length is 108.
                    for (const auto& [u, v] : {std::pair{-hx, -hy}, {-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}}) {
                        bg::append(box.outer(), BoostPoint(centre.x + u * cs - v * sn, centre.y + u * sn + v * cs));
                    }
                    // Boost's predicates need a ring with the orientation its type declares, and
                    // correct() ensures it. covered_by, unlike within, accepts points on the
                    // border.
                    bg::correct(box);
                    expected = bg::covered_by(at, box);
                } else {
                    const double distance = bg::distance(at, c);
                    expected = distance <= p3 + r;
                    if (shape == 0x20) {
                        const double direction = std::atan2(d.y, d.x);
                        // p4 is a direction in radians but runs to 170, many full turns, so the
                        // difference is folded into 0 to pi. For direction 0 and p4 = 100: 100
                        // modulo 2 pi is about 5.75, more than pi, so the angle is about 0.53. p5
                        // is thus half of the sector's opening.
                        double between = std::fabs(direction - p4);
                        between = std::fmod(between, 2.0 * M_PI);
                        between = between > M_PI ? 2.0 * M_PI - between : between;
                        expected = expected && between <= p5;
                    } else if (shape == 0x30) {
                        // A unit belongs to the ring when its circle reaches it, so the inner
                        // radius shrinks by the unit's own: 50 becomes 42 for a radius of 8. The
                        // maximum keeps it from going below 0 for larger units.
                        expected = expected && distance >= std::max(p4 - r, 0.0);
                    }
                }
                const double margin = 1e-3;
                const double distance = bg::distance(at, c);
                // The field works in float and the reference in double, so within 0.001 of a
                // circular border the two may disagree by rounding alone. Such units are left out
                // of the comparison.
                const bool onEdge = std::fabs(distance - (p3 + r)) < margin ||
                                    (shape == 0x30 && std::fabs(distance - std::max(p4 - r, 0.0)) < margin);
                if (!onEdge) {
                    EXPECT_EQ(got.contains(unit->Id()), expected)
                        << trial << " shape " << shape << " unit " << unit->Id();
                }
            }
            // The set above lost the order, so it is checked on the list itself, neighbour by
            // neighbour. Equal distances are allowed, and lists of none or one have nothing to
            // compare.
            for (size_t k = 1; k < out.size(); ++k) {
                const Unit& previous = *field.FindUnit(out[k - 1]);
                const Unit& next = *field.FindUnit(out[k]);
                EXPECT_LE((previous.Position() - centre).LengthSquared(), (next.Position() - centre).LengthSquared());
            }
        }
    }
}

// Ties come out as libstdc++'s heap algorithms order them.
TEST(BattleFieldQueriesTest, DistanceHeapFollowsTheLibraryHeap) {
    std::mt19937 random(3);
    for (int32_t round = 0; round < 200; ++round) {
        DistanceHeap heap;
        std::vector<std::pair<float, int32_t>> reference;
        // With "greater" as its order the standard heap yields the smallest distance first. It
        // compares distances alone, so among equals the sifting steps decide which id comes out;
        // DistanceHeap has to make the same moves, not just give the same minimum.
        const auto greater = [](const auto& a, const auto& b) { return a.first > b.first; };
        const int32_t count = 1 + static_cast<int32_t>(random() % 40);
        for (int32_t id = 0; id < count; ++id) {
            // Five possible distances for up to 40 entries, so any round with more than five
            // entries must contain ties.
            const float squared = static_cast<float>(random() % 5);
            heap.Push(id, squared);
            reference.emplace_back(squared, id);
            std::push_heap(reference.begin(), reference.end(), greater);
        }
        while (!reference.empty()) {
            // pop_heap moves the smallest entry to the back without removing it. It is compared
            // there before pop_back drops it.
            std::pop_heap(reference.begin(), reference.end(), greater);
            ASSERT_EQ(heap.Pop(), reference.back().second) << round;
            reference.pop_back();
        }
        EXPECT_TRUE(heap.Empty());
    }
}

TEST(BattleFieldQueriesTest, PointSetsAndPointQueries) {
    BattleField field = OpenField();
    // Starts with a point in it, to show that the calls clear the output and do not append to it.
    std::vector<Vector2> out{{1.0f, 1.0f}};
    for (const int32_t count : {0, -3}) {
        EXPECT_TRUE(field.GetRandomPoints({0.0f, 0.0f}, 10.0f, 10.0f, count, out));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(field.GetNearestPoints({0.0f, 0.0f}, 10.0f, count, out));
        EXPECT_TRUE(out.empty());
    }
    // A range of zero or less is treated like a count of zero: true with no points.
    EXPECT_TRUE(field.GetNearestPoints({0.0f, 0.0f}, 0.0f, 5, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(field.GetNearestPoints({0.0f, 0.0f}, -2.0f, 5, out));
    EXPECT_TRUE(out.empty());
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    // A count above 4096 is not cut down to the bound. The list comes back empty with a log line,
    // and the call still answers true.
    EXPECT_TRUE(field.GetRandomPoints({0.0f, 0.0f}, 10.0f, 10.0f, 5000, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.Contains("GetRandomPoints: 5000 points pass the bound of 4096"));
    // The two sizes are half extents about the centre, so x runs from 90 to 110 and y from 30 to
    // 70.
    EXPECT_TRUE(field.GetRandomPoints({100.0f, 50.0f}, 10.0f, 20.0f, 9, out));
    ASSERT_EQ(out.size(), 9u);
    for (const Vector2& p : out) {
        EXPECT_LE(std::fabs(p.x - 100.0f), 10.0f);
        EXPECT_LE(std::fabs(p.y - 50.0f), 20.0f);
    }
    EXPECT_TRUE(field.GetNearestPoints({0.0f, 0.0f}, 30.0f, 7, out));
    EXPECT_FALSE(out.empty());
    // Seven is an upper limit here, while GetRandomPoints above must deliver exactly nine.
    EXPECT_LE(out.size(), 7u);
    // Nearest point out of an obstacle; rays stop at it.
    GadgetTemplate rock;
    rock.id = 1;
    rock.type = kGadgetStaticObstacles;
    rock.r = 40;
    rock.obs = {{200.0f, 0.0f}};
    ASSERT_TRUE(field.AddGadgets(rock));
    // This start value is itself 200 from the rock and would pass the distance check below, so the
    // ASSERT on the return value is what proves that a point was found.
    Vector2 free{0.0f, 0.0f};
    ASSERT_TRUE(field.GetNearestPoint({200.0f, 0.0f}, 200.0f, free));
    EXPECT_GT((free - Vector2{200.0f, 0.0f}).Length(), 40.0f);
    // The ray leaves the origin along +x and the rock's near edge lies at 200 - 40 = 160. The
    // loose bounds leave room for the grid's resolution.
    const Vector2 hit = field.RayCastPoint({0.0f, 0.0f}, 0.0f);
    EXPECT_GT(hit.x, 100.0f);
    EXPECT_LT(hit.x, 200.0f);
    AddUnit(field, 1, {0.0f, 0.0f});
    // The limit of 50 ends the ray well before the rock. The unknown unit below gets its start
    // point back.
    const Vector2 clipped = field.UnitRayCastPoint(1, {0.0f, 0.0f}, 0.0f, 50.0f);
    EXPECT_NEAR(clipped.Length(), 50.0f, 1e-3f);
    EXPECT_EQ(field.UnitRayCastPoint(9, {3.0f, 4.0f}, 0.0f, 50.0f), (Vector2{3.0f, 4.0f}));
}

// The probe walks: around a wall the second path point; in plain view the target. A second call
// within the step answers the target (the probe's id was served already), as peers answer.
TEST(BattleFieldQueriesTest, CalcNextWayPoint) {
    BattleField field = OpenField();
    GadgetTemplate wall;
    wall.id = 1;
    wall.type = kGadgetStaticObstacles;
    wall.r = 20;
    // Rocks of radius 20 every 16 overlap into one closed wall on x = 0, from about y = -320 to
    // 312, so a path has to go round an end of it. That is why the way point is expected beyond
    // 250 in y.
    for (float y = -300.0f; y <= 300.0f; y += 16.0f) {
        wall.obs.push_back({0.0f, y});
    }
    ASSERT_TRUE(field.AddGadgets(wall));
    const Vector2 target{200.0f, 0.0f};
    const Vector2 next = field.CalcNextWayPoint({-200.0f, 0.0f}, target);
    EXPECT_FALSE(next == target);
    EXPECT_GT(std::fabs(next.y), 250.0f);
    // The probe takes the largest int32 as its id, and no unit of that id may remain after the
    // call.
    EXPECT_EQ(field.FindUnit(2147483647), nullptr);
    EXPECT_EQ(field.CalcNextWayPoint({-200.0f, 0.0f}, target), target);
    // 40 ms is longer than one step, after which the probe is served again and finds the same way
    // point as at first.
    field.Update(40.0f);
    EXPECT_EQ(field.CalcNextWayPoint({-200.0f, 0.0f}, target), next);
    EXPECT_EQ(field.CalcNextWayPoint({-200.0f, 400.0f}, {200.0f, 400.0f}), (Vector2{200.0f, 400.0f}));
}

// A battlefield whose map was refused answers every object, query and command row with its
// failure value.
TEST(BattleFieldQueriesTest, AFailedBattlefieldAnswersItsFailureValues) {
    // Fifty bytes are refused as a map. The constructor does not report this by itself, so callers
    // have to ask Initialized().
    const std::vector<uint8_t> shortMap(50, 0);
    BattleField field("broken", shortMap, 0, {});
    ASSERT_FALSE(field.Initialized());
    // The lists start with entries, so that finding them empty later proves the failing calls
    // clear their output.
    std::vector<int32_t> ids{4};
    std::vector<Vector2> points{{1.0f, 1.0f}};
    std::vector<TriggerEvent> events(2);
    std::array<float, 4> info{};
    Vector2 out{0.0f, 0.0f};
    EXPECT_FALSE(field.AddBuilding({}));
    EXPECT_FALSE(field.AddBullet({}));
    EXPECT_FALSE(field.RemoveBuilding(0));
    EXPECT_FALSE(field.RemoveBullet(0));
    EXPECT_EQ(field.GetBulletStatus(0), -1);
    EXPECT_FALSE(field.GetCurrentPositionInfo(0, info));
    EXPECT_EQ(field.GetDistance(0, {0.0f, 0.0f}), -1);
    EXPECT_EQ(field.GetDistance2(0, 1), -1);
    EXPECT_FALSE(field.IsUnitInDistance2(0, {0.0f, 0.0f}, 5.0f));
    EXPECT_FALSE(field.IsInSightOf(0, 1));
    EXPECT_FALSE(field.IsInSightOfByFaction(0, 1));
    EXPECT_FALSE(field.Aggregate({0.0f, 0.0f}, 10.0f, 0.0f, 0.0f, 0, 15, ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(field.GetRandomPoint({0.0f, 0.0f}, 10.0f, out));
    EXPECT_FALSE(field.GetNearestPoint({0.0f, 0.0f}, 10.0f, out));
    // Calls that return a point have no failure code: a ray gives back its start, and the way
    // point is the target itself.
    EXPECT_EQ(field.RayCastPoint({3.0f, 4.0f}, 1.0f), (Vector2{3.0f, 4.0f}));
    EXPECT_EQ(field.CalcNextWayPoint({0.0f, 0.0f}, {5.0f, 6.0f}), (Vector2{5.0f, 6.0f}));
    EXPECT_EQ(field.GetRegionID({0.0f, 0.0f}), 0);
    field.UpdateTrigger(events);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(field.MoveTo2({1, 2}, {0.0f, 0.0f}, 0.0f) && field.FindUnit(1) != nullptr);
    EXPECT_FALSE(field.StopMove(0, false));
    // The attack codes are those of a loaded field: 7 as for an unknown target, 8 as for a turn
    // that cannot start.
    EXPECT_EQ(field.CheckProcessAttackAI(0, 1, 10.0f, false, false), 7);
    EXPECT_EQ(field.CheckProcessAttackAIFacingArea(0, 1, false, true), 8);
    field.GetUnitInGadget(1, ids);
    EXPECT_TRUE(ids.empty());
    // There is nothing to compare here; the call just has to return when no map was loaded.
    field.Update(100.0f);
}

}  // namespace battle_field_queries_test
}  // namespace zubo::game
