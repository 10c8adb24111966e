#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/grid_search.h"
#include "engine/battle/path_finder.h"
#include "engine/battle/path_smoothing.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"
#include "engine/battle/unit_path_search.h"
#include "tests/engine/battle/scenarios/test_maps.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace paths_test {

#include "battle_maps.inc"

// 128 x 128 free tiles of 16 over (-1024, -1024) .. (1024, 1024).
BattleField OpenField() { return BattleField("open", kOpenMap, 0, {}); }

Unit& Add(BattleField& field, int32_t id, Vector2 at, int32_t priority = 2, uint8_t group = 0) {
    UnitRegistrationInfo record;
    record.id = id;
    record.x = at.x;
    record.z = at.y;
    record.radius = 16;
    record.priority = priority;
    record.dynamic_obstacle_group = group;
    EXPECT_TRUE(field.AddUnit(record));
    return *field.FindUnit(id);
}

// A wall of obstacle circles along x = x from y0 to y1.
void Wall(BattleField& field, int32_t id, float x, float y0, float y1, int32_t radius = 20) {
    GadgetTemplate wall;
    wall.id = id;
    wall.type = kGadgetStaticObstacles;
    wall.r = radius;
    for (float y = y0; y <= y1; y += 16.0f) {
        wall.obs.push_back({x, y});
    }
    ASSERT_TRUE(field.AddGadgets(wall));
}

// The walk to the goal queues its request (priority 2); the planner then runs by hand.
uint32_t PlanFor(Unit& unit, BattleField& field, const Vector2& goal) {
    unit.MoveTo(goal);
    field.Paths().RemoveRequest(unit);
    unit.Path().Reset();
    return FindPathForUnit(unit, -1);
}

TEST(PathsTest, PlannerShortcuts) {
    struct Case {
        const char* name;
        Vector2 goal;
        bool flying;
        uint32_t result;
        int32_t wayPoints;
    };
    const Case cases[] = {
        {"same cell", {103.0f, 103.0f}, false, kPathFound, 1},
        {"straight line", {600.0f, 300.0f}, false, kPathFound, 1},
        {"outside the map", {5000.0f, 0.0f}, false, kPathNone, 0},
        {"outside the map, flying", {5000.0f, 0.0f}, true, kPathNone, 0},
    };
    for (const Case& c : cases) {
        BattleField field = OpenField();
        Unit& unit = Add(field, 1, {100.0f, 100.0f});
        unit.SetFlying(c.flying);
        unit.MoveTo({300.0f, 300.0f});
        field.Paths().RemoveRequest(unit);
        unit.Path().Reset();
        unit.SetGoal(c.goal);
        EXPECT_EQ(FindPathForUnit(unit, -1), c.result) << c.name;
        EXPECT_EQ(unit.Path().Count(), c.wayPoints) << c.name;
        EXPECT_EQ(unit.Path().cellCount, 0) << c.name;  // no search
        if (c.wayPoints == 1) {
            EXPECT_EQ(unit.Path().Front(), c.goal) << c.name;
        }
    }
}

TEST(PathsTest, WallsAreWalkedAround) {
    BattleField field = OpenField();
    Wall(field, 1, 0.0f, -300.0f, 300.0f);
    Unit& unit = Add(field, 1, {-200.0f, 0.0f}, 0);
    unit.MoveTo({200.0f, 0.0f});
    int32_t frames = 0;
    while (unit.State() != kStateStop && frames < 400) {
        field.Update(1000.0f / 30.0f + 0.01f);
        ++frames;
        ASSERT_EQ(field.Grid()->GetCellFlags(unit.Position()) & 0x30, 0) << frames;
    }
    EXPECT_EQ(unit.LastResult(), kResultArrived);
    EXPECT_EQ(unit.Position(), (Vector2{200.0f, 0.0f}));
    EXPECT_GT(frames, 30);  // the straight walk would take 20 frames
}

// A goal walled in after the map was labelled: the route ends at the reached cell nearest to it,
// whose centre becomes the goal point.
TEST(PathsTest, AnEnclosedGoalGivesAPartialRoute) {
    BattleField field = OpenField();
    GadgetTemplate ring;
    ring.id = 1;
    ring.type = kGadgetStaticObstacles;
    ring.r = 10;
    for (int32_t k = 0; k < 32; ++k) {
        const float a = static_cast<float>(k) * 6.2831855f / 32.0f;
        ring.obs.push_back({300.0f + 80.0f * std::cos(a), 80.0f * std::sin(a)});
    }
    ASSERT_TRUE(field.AddGadgets(ring));
    Unit& unit = Add(field, 1, {0.0f, 0.0f});
    const uint32_t result = PlanFor(unit, field, {300.0f, 0.0f});
    EXPECT_EQ(result, kPathFound | kPathPartial);
    const UnitPath& path = unit.Path();
    const Vector2 last = field.Grid()->CellCenterOfIndex(path.cells[static_cast<size_t>(path.cellCount - 1)]);
    EXPECT_EQ(path.goal, last);
    EXPECT_LT(last.x, 300.0f - 80.0f);
    EXPECT_GT(last.x, 300.0f - 130.0f);
}

// A priority-2 search that cannot leave its start cell within the second context's 128 nodes
// retries with the first context and raises the unit's pathing priority.
TEST(PathsTest, ACrowdedSearchRetriesWithTheFirstContext) {
    BattleField field = OpenField();
    Wall(field, 1, 48.0f, -320.0f, 320.0f, 30);
    Unit& unit = Add(field, 1, {8.0f, 0.0f});
    const uint32_t result = PlanFor(unit, field, {104.0f, 0.0f});
    EXPECT_EQ(result, kPathFound);
    EXPECT_NE(unit.FlagWord() & kUnitRaisedPathingPriority, 0u);
    EXPECT_EQ(SearchLevel(unit), 1);
    EXPECT_GT(unit.Path().cellCount, 40);
}

// A blocked priority-0 unit whose route around standing units costs more than three times the
// route through them takes the route through them; unblocked it does not see the units at all.
TEST(PathsTest, TheDetourTestPrefersTheRouteThroughUnits) {
    BattleField field = OpenField();
    Wall(field, 1, 0.0f, -392.0f, -56.0f, 30);
    Wall(field, 2, 0.0f, 56.0f, 400.0f, 30);
    UnitRegistrationInfo plug;
    plug.id = 2;
    plug.radius = 40;
    plug.dynamic_obstacle_group = 1;
    ASSERT_TRUE(field.AddUnit(plug));
    for (const bool blocked : {false, true}) {
        Unit& unit = Add(field, 1, {-100.0f, 0.0f}, 0, 1);
        unit.MoveTo({100.0f, 0.0f});
        unit.Path().Reset();
        if (blocked) {
            unit.CountBlock();
        }
        ASSERT_NE(FindPathForUnit(unit, -1) & kPathFound, 0u);
        const UnitPath& path = unit.Path();
        if (!blocked) {
            EXPECT_EQ(path.cellCount, 0);  // the straight line, units unseen
            EXPECT_EQ(path.Count(), 1);
        } else {
            bool throughTheGap = false;
            for (int32_t k = 0; k < path.cellCount; ++k) {
                const Vector2 centre = field.Grid()->CellCenterOfIndex(path.cells[static_cast<size_t>(k)]);
                throughTheGap = throughTheGap || (std::fabs(centre.x) < 10.0f && std::fabs(centre.y) < 20.0f);
            }
            EXPECT_TRUE(throughTheGap);
            EXPECT_LT(path.cost, 200);
        }
        field.RemoveUnit(1);
    }
}

// Priority-0 routes whose region path passes 20000 search only to the corridor's first point and
// keep the corridor.
TEST(PathsTest, LongPriorityZeroRoutesFollowTheRegionCorridor) {
    // Walls every 20 columns with doors at alternate ends.
    constexpr int32_t kWidth = 400;
    constexpr int32_t kHeight = 12;
    std::vector<uint8_t> tiles(kWidth * kHeight, 0);
    for (int32_t column = 20; column < kWidth; column += 20) {
        for (int32_t row = 0; row < kHeight; ++row) {
            if (row != ((column / 20) % 2 != 0 ? 2 : kHeight - 3)) {
                tiles[row * kWidth + column] = kCellBorder;
            }
        }
    }
    const std::vector<uint8_t> map = testing::MapFileWith(kWidth, kHeight, 16, tiles);
    BattleField field("long", map, 0, {});
    ASSERT_TRUE(field.Initialized());
    field.Grid()->ComputeFineRegions();
    const Vector2 start{40.0f, 96.0f};
    const Vector2 goal{6360.0f, 96.0f};
    ASSERT_GT(field.Grid()->RegionPathLength(start, goal), 20000.0f);
    std::vector<Vector2> corridor;
    field.Grid()->RegionCorridor(start, goal, 20000.0f, corridor);
    ASSERT_FALSE(corridor.empty());
    for (const int32_t priority : {0, 2}) {
        Unit& unit = Add(field, 1, start, priority);
        const uint32_t result = PlanFor(unit, field, goal);
        EXPECT_NE(result & kPathFound, 0u);
        EXPECT_EQ(unit.Path().points == corridor, priority == 0) << priority;
        if (priority == 0) {
            EXPECT_EQ(unit.Path().goal, goal);
            EXPECT_EQ(unit.Path().cells[static_cast<size_t>(unit.Path().cellCount - 1)],
                      field.Grid()->CellOf(corridor.front()).index);
        }
        field.RemoveUnit(1);
    }
}

TEST(PathsTest, PursuitsStopAtTheArrivalShapeOrEndWithNoPath) {
    // A walled room (border bytes, so the coarse regions part) around (600, 400).
    std::vector<uint8_t> tiles(64 * 64, 0);
    for (int32_t k = 30; k <= 45; ++k) {
        for (const int32_t edge : {30, 45}) {
            tiles[edge * 64 + k] = kCellBorder;
            tiles[k * 64 + edge] = kCellBorder;
        }
    }
    const std::vector<uint8_t> map = testing::MapFileWith(64, 64, 16, tiles);
    BattleField field("room", map, 0, {});
    ASSERT_TRUE(field.Initialized());
    Unit& target = Add(field, 1, {400.0f, 100.0f});
    Unit& hunter = Add(field, 2, {100.0f, 100.0f}, 0);
    hunter.SetTarget(target, 40.0f);
    ASSERT_EQ(hunter.State(), kStatePursuing);
    const UnitPath& path = hunter.Path();
    ASSERT_GT(path.cellCount, 0);
    const Vector2 last = field.Grid()->CellCenterOfIndex(path.cells[static_cast<size_t>(path.cellCount - 1)]);
    EXPECT_TRUE(hunter.ArrivalQuery().Contains(last));
    EXPECT_LT((last - target.Position()).Length(), 16.0f + 16.0f + 40.0f);

    Unit& shut = Add(field, 3, {600.0f, 600.0f});
    field.Paths().ServeRequests(1);  // a new step: the hunter may ask at once again
    hunter.SetTarget(shut, 40.0f);
    EXPECT_EQ(hunter.State(), kStateStop);
    EXPECT_EQ(hunter.LastResult(), kResultNoPath);
}

TEST(PathsTest, GetPathAnswersTheWayPoints) {
    BattleField field = OpenField();
    Wall(field, 1, 0.0f, -300.0f, 300.0f);
    Add(field, 1, {-200.0f, 0.0f}, 0);
    std::vector<float> out;
    EXPECT_FALSE(field.GetPath(1, {-200.0f, 0.0f}, {5000.0f, 0.0f}, out));
    EXPECT_FALSE(field.GetPath(9, {-200.0f, 0.0f}, {200.0f, 0.0f}, out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(field.GetPath(1, {-200.0f, 0.0f}, {200.0f, 0.0f}, out));
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[out.size() - 2], 200.0f);
    EXPECT_EQ(out.back(), 0.0f);
    for (size_t k = 0; k < out.size(); k += 2) {
        if (std::fabs(out[k]) < 20.0f) {
            EXPECT_GT(std::fabs(out[k + 1]), 250.0f);  // around the wall's end
        }
    }
    out.clear();
    ASSERT_TRUE(field.GetPath(1, {-200.0f, 400.0f}, {200.0f, 400.0f}, out));
    EXPECT_EQ(out, (std::vector<float>{200.0f, 400.0f}));
}

// The request queue: priority 0 is served at once the first time in a step and never counts
// against the bound; others are served lowest value first, at most bound a step.
TEST(PathsTest, QueueServing) {
    struct Case {
        int32_t bound;
        std::vector<int32_t> priorities;  // of units 1, 2, ...; priority-0 units ask twice
        std::vector<bool> stillQueued;
    };
    const Case cases[] = {
        {2, {0, 0, 3, 5, 5}, {false, false, false, false, true}},
        {0, {0, 4, 1}, {false, true, true}},
        {3, {5, 1, 3}, {false, false, false}},
    };
    for (const Case& c : cases) {
        BattleField field = OpenField();
        PathFinder& paths = field.Paths();
        std::vector<Unit*> units;
        for (size_t k = 0; k < c.priorities.size(); ++k) {
            Unit& unit =
                Add(field, static_cast<int32_t>(k) + 1, {static_cast<float>(k) * 50.0f, 0.0f}, c.priorities[k]);
            units.push_back(&unit);
            if (c.priorities[k] == 0) {
                paths.AddRequest(unit);  // served at once
                EXPECT_EQ(unit.FlagWord() & kUnitPathQueued, 0u);
            }
            paths.AddRequest(unit);
            paths.AddRequest(unit);  // already queued: nothing changes
        }
        EXPECT_EQ(paths.QueuedCount(), c.priorities.size());
        paths.ServeRequests(c.bound);
        for (size_t k = 0; k < units.size(); ++k) {
            EXPECT_EQ((units[k]->FlagWord() & kUnitPathQueued) != 0, c.stillQueued[k]) << c.bound << " " << k;
        }
        EXPECT_EQ(paths.GetMemoryUsed(), 20u + 4u * paths.QueuedCount());
    }
}

// A queued unit does not move and leaves no WALK record in that step.
TEST(PathsTest, AQueuedUnitSkipsItsStep) {
    BattleField field = OpenField();
    CommonConfig config = field.GetCommonConfiguration();
    config.num_path_finding_processing = 0;
    field.ApplyCommonConfiguration(config);
    Unit& unit = Add(field, 1, {0.0f, 0.0f});
    unit.MoveTo({300.0f, 0.0f});
    ASSERT_NE(unit.FlagWord() & kUnitPathQueued, 0u);
    field.CleanupMovementInfoPool();
    for (int32_t step = 0; step < 5; ++step) {
        field.Update(1000.0f / 30.0f + 0.01f);
    }
    EXPECT_EQ(unit.Position(), (Vector2{0.0f, 0.0f}));
    std::vector<MovementInfo> records;
    field.GetAllMovementInfo(records, 0, 0);
    EXPECT_TRUE(records.empty());
    config.num_path_finding_processing = 1;
    field.ApplyCommonConfiguration(config);
    field.Update(1000.0f / 30.0f + 0.01f);
    EXPECT_GT(unit.Position().x, 0.0f);
}

// A unit whose priority was lowered after it queued is queued twice; removing it drops both
// entries, so serving never reaches the deleted unit (AddressSanitizer watches).
TEST(PathsTest, RemovingATwiceQueuedUnitLeavesNoEntry) {
    BattleField field = OpenField();
    PathFinder& paths = field.Paths();
    Unit& other = Add(field, 1, {0.0f, 0.0f}, 3);
    Unit& twice = Add(field, 2, {100.0f, 0.0f}, 5);
    paths.AddRequest(other);
    paths.AddRequest(twice);
    twice.SetPriority(1);
    paths.AddRequest(twice);
    EXPECT_EQ(paths.QueuedCount(), 3u);
    paths.ServeRequests(1);  // the lowered entry only
    EXPECT_EQ(paths.QueuedCount(), 2u);
    paths.AddRequest(twice);
    EXPECT_EQ(paths.QueuedCount(), 3u);
    EXPECT_TRUE(field.RemoveUnit(2));
    EXPECT_EQ(paths.QueuedCount(), 1u);
    paths.ServeRequests(5);
    EXPECT_EQ(paths.QueuedCount(), 0u);
    EXPECT_EQ(other.FlagWord() & kUnitPathQueued, 0u);
}

// A priority-0 unit asking twice in a step is served once at once and once at the next step.
TEST(PathsTest, APriorityZeroUnitAskingTwice) {
    BattleField field = OpenField();
    Unit& unit = Add(field, 1, {0.0f, 0.0f}, 0);
    field.Paths().AddRequest(unit);
    field.Paths().AddRequest(unit);
    EXPECT_NE(unit.FlagWord() & kUnitPathQueued, 0u);
    field.Update(1000.0f / 30.0f + 0.01f);
    EXPECT_EQ(unit.FlagWord() & kUnitPathQueued, 0u);
    EXPECT_EQ(field.Paths().QueuedCount(), 0u);
}

TEST(PathsTest, Smoothing) {
    BattleField field = OpenField();
    const Tiling& grid = *field.Grid();
    const int32_t first = grid.CellOf({0.0f, 0.0f}).index;
    const Vector2 start = grid.CellCenterOfIndex(first);
    UnitPath path;
    // A straight corridor: one way point at its far end, the goal.
    for (int32_t k = 0; k < 10; ++k) {
        path.cells[static_cast<size_t>(k)] = first + k;
    }
    path.cellCount = 10;
    path.goal = {150.0f, 3.0f};
    SmoothPath(path, grid, start, 0xf0, -1);
    ASSERT_EQ(path.Count(), 1);
    EXPECT_EQ(path.Front(), path.goal);
    EXPECT_EQ(path.cellCursor, 9);
    // A full ring takes nothing, and the cursor still moves.
    path.Reset();
    path.cellCount = 10;
    for (int32_t k = 0; k < 255; ++k) {
        path.Push({1.0f, 1.0f});
    }
    SmoothPath(path, grid, start, 0xf0, 256);
    EXPECT_EQ(path.Count(), 255);
    EXPECT_EQ(path.cellCursor, 9);
    // A one-cell route gives the goal, also where the unit stands.
    path.Reset();
    path.cells[0] = first;
    path.cellCount = 1;
    path.goal = start;
    SmoothPath(path, grid, start, 0xf0, 5);
    ASSERT_EQ(path.Count(), 1);
    EXPECT_EQ(path.Front(), start);
    // 47.9 away is reached, 48.0 not.
    EXPECT_TRUE(path.IsWayPointReached(start + Vector2{47.9f, 0.0f}));
    EXPECT_FALSE(path.IsWayPointReached(start + Vector2{0.0f, 48.0f}));
    path.Reset();
    EXPECT_FALSE(path.IsWayPointReached(start));
}

}  // namespace paths_test
}  // namespace zubo::game
