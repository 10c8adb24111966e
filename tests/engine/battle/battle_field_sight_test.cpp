/*
 * Checks the battlefield calls that hand their work to the field of vision, the tiling and the
 * strategy map. A test makes the call on the field and then reads the component directly through
 * Vision(), Grid() or Strategy(), or compares with the raw map bytes. The component pointers stay
 * in use while the field changes, so effects are seen without fetching them again. Several tests
 * build on the state left by their earlier lines, so the order of the calls matters. The last test
 * covers a field whose map was refused.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/battle_random.h"
#include "engine/battle/byte_map.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/sight_blocker_iterator.h"
#include "engine/battle/tiling.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace field_rows_test {

#include "battle_maps.inc"

TEST(BattleFieldRowsTest, FactionSwitchesLogAndRefuseFactionsAboveThree) {
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    BattleField field("vision", kVisionMap, 0, {});
    const FieldOfVision& vision = *field.Vision();
    // The rows run in order on one field, each starting from the byte the last one left. Faction n
    // owns bit n: switching 2 off gives 0xfb, 0 off gives 0xfa, and 2 on again adds 4 and gives
    // 0xfe. Faction 4 is refused and leaves the byte as it was.
    const struct {
        int32_t faction;
        bool sharing;
        bool accepted;
        uint8_t byte;
        const char* line;
    } cases[] = {
        {2, false, true, 0xfb, "SwitchFactionSightSharing faction=2, sharing=false"},
        {4, false, false, 0xfb, "SwitchFactionSightSharing faction=4, sharing=false"},
        {0, false, true, 0xfa, "SwitchFactionSightSharing faction=0, sharing=false"},
        {2, true, true, 0xfe, "SwitchFactionSightSharing faction=2, sharing=true"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field.SwitchFactionSightSharing(c.faction, c.sharing), c.accepted) << c.line;
        EXPECT_EQ(vision.SharingByte(), c.byte) << c.line;
        // The refused faction is expected in the log as well, so the line is written whether or
        // not the switch is accepted.
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    EXPECT_FALSE(field.SetSightSharingBetweenFactions(1, 4, true));
    EXPECT_TRUE(log.Contains("SetSightSharingBetweenFactions faction=(1, 4), sharing=true"));
    EXPECT_TRUE(field.SetSightSharingBetweenFactions(1, 3, false));
    // Just the faction is checked here: 4 is refused, while 7 is accepted as first argument
    // although the test registers no object at all.
    EXPECT_FALSE(field.SetSightSharing(0, 4, true));
    EXPECT_TRUE(field.SetSightSharing(7, 3, true));
    field.AddGlobalSightMask(1);
    EXPECT_TRUE(log.Contains("AddGlobalSightMask faction = 1"));
}

TEST(BattleFieldRowsTest, SpotsGrassDayAndTerrainVisionReachTheSharedFieldOfVision) {
    BattleField field("vision", kVisionMap, 0, {});
    // Copying a field does not copy its vision. Both point to the same object, so a change made
    // through one is seen by the other.
    const BattleField copy(field);
    FieldOfVision& vision = *field.Vision();
    EXPECT_EQ(copy.Vision(), &vision);

    EXPECT_TRUE(field.AddSightSpot2(10, 20, 1, 100, false, 5000, 9));
    EXPECT_FALSE(field.AddSightSpot2(5000, 20, 1, 100, false, 5000, 10));  // off the map
    // One record for two calls: the spot at x = 5000 was refused before it could leave one.
    EXPECT_EQ(vision.SpotRecordCount(), 1u);
    field.RemoveSightSpot(9);

    EXPECT_TRUE(field.Daylight());
    field.SwitchDayNightVision(false);
    EXPECT_FALSE(field.Daylight());

    field.SwitchTerrainVision(true);
    EXPECT_EQ(vision.TerrainVisionMode(), kTerrainVisionAlternate);
    field.SwitchTerrainVision(false);
    EXPECT_EQ(vision.TerrainVisionMode(), kTerrainVisionPlain);

    field.SwitchGrass(1);
    EXPECT_EQ(vision.CurrentGrassLayer(), 1);
    // A negative layer falls back to 0. The grass lines below depend on it, since they work on
    // layer 0.
    field.SwitchGrass(-4);
    EXPECT_EQ(vision.CurrentGrassLayer(), 0);
    // Plants a grass id in one cell, so that the removal has a known cell to change.
    vision.MutableLayers().grass[0][5] = 44;
    // Id 0 is refused, as 0 is also what a cell without grass holds.
    EXPECT_FALSE(field.TempRemoveGrass(0, true));
    EXPECT_TRUE(field.TempRemoveGrass(44, true));
    EXPECT_EQ(vision.CellLayers().grass[0][5], 0);
    // False puts the grass back. The removal has to remember which cells it emptied, since a
    // cleared cell no longer tells its id.
    EXPECT_TRUE(field.TempRemoveGrass(44, false));
    EXPECT_EQ(vision.CellLayers().grass[0][5], 44);

    // Must follow the restore: the planted cell is the one blocker the iterator finds, at column 5
    // of row 0, and one Next() reaches the end.
    std::unique_ptr<SightBlockerIterator> blockers = field.CreateSightBlockerIterator();
    ASSERT_NE(blockers, nullptr);
    ASSERT_FALSE(blockers->AtEnd());
    EXPECT_EQ(blockers->Current().centre, vision.CellCenter(5, 0));
    blockers->Next();
    EXPECT_TRUE(blockers->AtEnd());
}

TEST(BattleFieldRowsTest, GridAndStrategyRowsAnswerAsTheirComponents) {
    BattleField field("regions", kRegionMap, 0, {});
    Tiling& grid = *field.Grid();
    // A fixed seed gives the same 200 pairs of points on each run.
    InitRandomSeed(87);
    for (int i = 0; i < 200; ++i) {
        // The remainder keeps the sign of the number, so x lies within -799 to 799 and y within
        // -619 to 619. This map reaches 720 and 560 from its middle, so some points fall outside
        // and the answers there are compared too.
        const int32_t x1 = RandomSigned() % 800, y1 = RandomSigned() % 620;
        const int32_t x2 = RandomSigned() % 800, y2 = RandomSigned() % 620;
        const Vector2 a{static_cast<float>(x1), static_cast<float>(y1)};
        const Vector2 b{static_cast<float>(x2), static_cast<float>(y2)};
        EXPECT_EQ(field.IsNotReachable(a, b), grid.IsNotReachable(a, b));
        EXPECT_EQ(field.IsNotWalkable(a, b), grid.IsNotWalkable(a, b));
        EXPECT_EQ(field.IsSameRegion(x1, y1, x2, y2), !grid.IsNotReachable(a, b));
        // Exact equality of floats is intended: both sides should come from the same calculation.
        EXPECT_EQ(field.GetIntersection(a, 50.0f), grid.BlockedRatio(a, 50.0f));
        EXPECT_EQ(field.GetStrategyMapType(a), field.Strategy()->GetCell(a));
    }
    EXPECT_FALSE(field.IsSameRegion(-5000, 0, 0, 0));
    // A copy, not a reference. With a reference the comparison after Optimize() would hold the
    // grid against itself.
    const std::vector<uint16_t> before = grid.Regions().coarse;
    field.Optimize();
    EXPECT_EQ(grid.Regions().coarse, before);
}

// A building's spot is painted at once and answers every later faction test around it; a spot at a
// unit or at a point leaves only its record.
TEST(BattleFieldRowsTest, SpotsOfBuildingsPaintAndOthersChangeNoAnswer) {
    BattleField field("open", kOpenMap, 0, {});
    const FieldOfVision& vision = *field.Vision();
    BuildingRegistrationInfo building;
    building.id = 7;
    building.x = -500.0f;
    building.z = -500.0f;
    building.radius = 20;
    building.faction = 1;
    ASSERT_TRUE(field.AddBuilding(building));
    // The first target is about 36 from the building, inside the later spot's range of 100. The
    // second is over 1400 away.
    const Vector2 targets[] = {{-480.0f, -470.0f}, {500.0f, 500.0f}};
    for (int32_t i = 0; i < 2; ++i) {
        UnitRegistrationInfo unit;
        unit.id = i + 1;
        unit.x = targets[i].x;
        unit.z = targets[i].y;
        unit.radius = 8;
        ASSERT_TRUE(field.AddUnit(unit));
        // Neither unit is seen before any spot exists, so a later true must come from a spot.
        EXPECT_FALSE(field.IsInSightOfByFaction(1, i + 1));
    }
    // This spot lies exactly on unit 2 and the next is tied to that unit. Both succeed and are
    // recorded, yet the unit stays unseen by faction 1.
    EXPECT_TRUE(field.AddSightSpot2(500, 500, 1, 400, true, 100000, 1));
    EXPECT_TRUE(field.AddSightSpot(2, 1, 400, true, 100000, 2));
    EXPECT_EQ(vision.SpotRecordCount(), 2u);
    EXPECT_FALSE(field.IsInSightOfByFaction(1, 2));
    EXPECT_TRUE(field.AddSightSpot(7, 1, 100, false, 100000, 3));
    EXPECT_EQ(vision.SpotRecordCount(), 3u);
    // No Update lies between the spot and this answer. The spot serves its own faction alone, and
    // just within its range.
    EXPECT_TRUE(field.IsInSightOfByFaction(1, 1));
    EXPECT_FALSE(field.IsInSightOfByFaction(2, 1));
    EXPECT_FALSE(field.IsInSightOfByFaction(1, 2));
    // Its cell holds the whole mask already: true, and no record.
    EXPECT_TRUE(field.AddSightSpot(7, 1, 100, false, 100000, 4));
    EXPECT_EQ(vision.SpotRecordCount(), 3u);
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    // An id that belongs to no unit or building is refused and logged, unlike the repeated spot
    // above.
    EXPECT_FALSE(field.AddSightSpot(9, 1, 100, false, 100, 5));
    EXPECT_TRUE(log.Contains("id = 9 not exist"));
}

// Walls, obstacles and the border ring of the default layer are obstacles; map flags, units and
// ground are not.
TEST(BattleFieldRowsTest, IsObstacleReadsWallsAndObstacles) {
    BattleField field("regions", kRegionMap, 0, {});
    const int32_t width = 90, height = 70;
    // The map is 90 by 70 tiles of 16, centred on the origin, so its corner is at (-720, -560).
    // The 8 moves to the middle of a tile: column 0 is at x = -712.
    const auto centre = [](int32_t column, int32_t row) {
        return Vector2{-720.0f + 16.0f * static_cast<float>(column) + 8.0f,
                       -560.0f + 16.0f * static_cast<float>(row) + 8.0f};
    };
    int32_t walls = 0, flags = 0, free = 0;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            // Tiles are stored row by row from byte 104 on.
            const uint8_t tile = kRegionMap[104 + row * width + column];
            const bool ring = row == 0 || column == 0 || row == height - 1 || column == width - 1;
            // Any of the upper four bits makes a tile an obstacle, while a tile of 0x01 stays
            // free. The outermost ring is an obstacle whatever its bytes say.
            const bool wall = ring || (tile & 0xf0) != 0;
            walls += wall ? 1 : 0;
            flags += !wall && tile == 0x01 ? 1 : 0;
            free += !wall && tile == 0 ? 1 : 0;
            ASSERT_EQ(field.IsObstacle(centre(column, row)), wall) << column << ", " << row;
        }
    }
    // The counts prove that the loop met the kinds of tile it is meant to compare.
    EXPECT_GT(walls, 0);
    EXPECT_GT(flags, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Off the map means obstacle. 1e30 does not fit an integer tile index, and NaN fails every
    // comparison, so both have to be caught before a tile is looked up.
    for (const Vector2 outside : {Vector2{-5000.0f, 0.0f}, Vector2{0.0f, 1e30f}, Vector2{nan, 0.0f}}) {
        EXPECT_TRUE(field.IsObstacle(outside)) << outside.x << ", " << outside.y;
    }
    // Find a room's free cell away from walls, stand a unit on it, then a blocking building.
    Vector2 ground{};
    // An x of 0 means "not found yet". No tile centre has it, as columns 44 and 45 lie at -8 and
    // 8. The break leaves just the inner loop; this condition ends the outer one. Starting two
    // tiles in keeps the window below inside the map.
    for (int32_t row = 2; row < height - 2 && ground.x == 0.0f; ++row) {
        for (int32_t column = 2; column < width - 2; ++column) {
            bool clear = true;
            for (int32_t dr = -2; dr <= 2; ++dr) {
                for (int32_t dc = -2; dc <= 2; ++dc) {
                    // Five by five free tiles leave 40 to each side of the centre, so the building
                    // of radius 10 stands clear of any wall.
                    clear = clear && kRegionMap[104 + (row + dr) * width + column + dc] == 0;
                }
            }
            if (clear) {
                ground = centre(column, row);
                break;
            }
        }
    }
    ASSERT_NE(ground.x, 0.0f);
    UnitRegistrationInfo unit;
    unit.id = 1;
    unit.x = ground.x;
    unit.z = ground.y;
    unit.radius = 8;
    ASSERT_TRUE(field.AddUnit(unit));
    // The unit is registered on this very point and still does not turn it into an obstacle.
    EXPECT_FALSE(field.IsObstacle(ground));
    BuildingRegistrationInfo building;
    building.id = 2;
    building.x = ground.x;
    building.z = ground.y;
    building.radius = 10;
    // This flag is what is under test: the building must mark the ground when added and clear it
    // again when removed.
    building.blocker = true;
    ASSERT_TRUE(field.AddBuilding(building));
    EXPECT_TRUE(field.IsObstacle(ground));
    ASSERT_TRUE(field.RemoveBuilding(2));
    EXPECT_FALSE(field.IsObstacle(ground));
    EXPECT_GT(free, 0);
}

TEST(BattleFieldRowsTest, AFailedBattlefieldAnswersItsFailureValues) {
    const std::vector<uint8_t> shortMap(50, 0);
    BattleField field("broken", shortMap, 0, {});
    ASSERT_FALSE(field.Initialized());
    EXPECT_FALSE(field.SwitchFactionSightSharing(0, true));
    EXPECT_FALSE(field.SetSightSharing(0, 1, true));
    EXPECT_FALSE(field.SetSightSharingBetweenFactions(0, 1, true));
    EXPECT_FALSE(field.AddSightSpot2(0, 0, 0, 10, false, 10, 1));
    EXPECT_FALSE(field.TempRemoveGrass(3, true));
    EXPECT_EQ(field.CreateSightBlockerIterator(), nullptr);
    // The two answers agree without a map: not reachable, and not the same region.
    EXPECT_TRUE(field.IsNotReachable({0.0f, 0.0f}, {1.0f, 1.0f}));
    EXPECT_FALSE(field.IsSameRegion(0, 0, 1, 1));
    // False here, although a loaded field answers true for points it has no tile for.
    EXPECT_FALSE(field.IsObstacle({0.0f, 0.0f}));
    EXPECT_EQ(field.GetIntersection({0.0f, 0.0f}, 10.0f), 0.0f);
    EXPECT_EQ(field.GetStrategyMapType({0.0f, 0.0f}), 0);
    // From here on the calls return nothing. They pass by coming back without touching a component
    // that was never built.
    field.RemoveSightSpot(1);
    field.AddGlobalSightMask(0);
    field.SwitchDayNightVision(false);
    field.SwitchTerrainVision(true);
    field.SwitchGrass(1);
    field.Optimize();
}

}  // namespace field_rows_test
}  // namespace zubo::game
