/*
 * Checks the battlefield calls that take a unit id, first with an id that no unit has and then
 * with units that exist. The first test runs a table of calls on an empty field and compares each
 * failure value and log line. The second adds two units, a building and a bullet to one field and
 * works through them in order, so later checks depend on what earlier calls left behind. Results
 * are read back both through the field and from the Unit itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/building.h"
#include "engine/battle/unit.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace battle_field_units_test {

#include "battle_maps.inc"

// Sets just the id, place and radius; the other fields keep the defaults of the registration
// struct.
UnitRegistrationInfo Record(int32_t id, float x, float z) {
    UnitRegistrationInfo record;
    record.id = id;
    record.x = x;
    record.z = z;
    record.radius = 16;
    return record;
}

// Every unit row names a missing unit with its own line number and answers its failure value.
TEST(BattleFieldUnitsTest, MissingUnitsLogTheirRowsLine) {
    BattleField field("open", kOpenMap, 0, {});
    Vector2 point{0.0f, 0.0f};
    struct Row {
        int32_t line;
        std::function<bool()> call;  // true when the row answered its failure value
    };
    const Row rows[] = {
        {1474, [&] { return !field.GetNextPos(9, point); }},
        {1482, [&] { return !field.GetPredPos(9, point); }},
        {1410, [&] { return !field.GetUnitPos(9, point); }},
        {546, [&] { return !field.SetDynamicObstacleGroup(9, 1); }},
        {552, [&] { return field.GetDynamicObstacleGroup(9) == 0; }},
        {558, [&] { return !field.SetFlying(9, true); }},
        {565, [&] { return !field.SetNoObstacle(9, true); }},
        {595, [&] { return !field.SetSightRange(9, 1, 2); }},
        {603, [&] { return !field.SetRadius(9, 3); }},
        {611, [&] { return !field.SetSpeed(9, 3); }},
        {619, [&] { return !field.SetTranslateSpeed(9, 3); }},
        {627, [&] { return !field.SetSteeringSpeed(9, 3.0f); }},
        {659, [&] { return !field.SetPriority(9, 3); }},
        {707, [&] { return !field.SetSendClientMessage(9, false); }},
        {865, [&] { return !field.ShoveOut(9); }},
        {946, [&] { return !field.FleeTo(9, 1.0f, 100.0f); }},
        {1162, [&] { return !field.Spinning(9, 1.0f); }},
        {1354, [&] { return !field.IncreasePathingPriority(9); }},
        {1445, [&] { return field.GetUnitSpeedPerSecond(9) == 0.0f; }},
    };
    for (const Row& row : rows) {
        // A new log for each row, so that a message from one call cannot satisfy the check of
        // another.
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        EXPECT_TRUE(row.call()) << row.line;
        EXPECT_TRUE(log.Contains("Line " + std::to_string(row.line) + ": Unit id = 9 not exist")) << row.line;
    }
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    // This call fails without logging. It has to come before SetFaction, whose message would make
    // the log non-empty.
    EXPECT_FALSE(field.MockSetOrientation(9, 1.0f));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(field.SetFaction(9, 1));
    EXPECT_TRUE(log.Contains("id = 9 not exist"));
    EXPECT_FALSE(field.SetInvisible(9, true));
    EXPECT_FALSE(field.IsMoving(9));
    EXPECT_EQ(field.GetTerrainType(9), 0);
    EXPECT_EQ(field.GetGrassId(9), 0);
}

TEST(BattleFieldUnitsTest, RowsReachTheirUnits) {
    BattleField field("open", kOpenMap, 0, {});
    ASSERT_TRUE(field.AddUnit(Record(4, 10.0f, 20.0f)));
    ASSERT_TRUE(field.AddUnit(Record(2, -100.0f, 0.0f)));
    const Unit& unit = *field.FindUnit(4);
    Vector2 point{0.0f, 0.0f};
    EXPECT_TRUE(field.GetUnitPos(4, point));
    EXPECT_EQ(point, (Vector2{10.0f, 20.0f}));
    EXPECT_TRUE(field.SetSpeed(4, 300));
    EXPECT_FLOAT_EQ(field.GetUnitSpeedPerSecond(4), 300.0f);
    EXPECT_TRUE(field.SetFaction(4, 9));
    // The call returns true although the unit reads back 3, not 9, so success does not mean that
    // the value was kept as given.
    EXPECT_EQ(unit.Faction(), 3);
    EXPECT_TRUE(field.SetSightRange(4, 700, 350));
    EXPECT_EQ(unit.SightNight(), 350.0f);
    EXPECT_TRUE(field.SetInvisible(4, true));
    EXPECT_TRUE(field.SetTrueSight(4, true));
    EXPECT_TRUE(field.IncreasePathingPriority(4));
    EXPECT_EQ(unit.FlagWord() & (kUnitInvisible | kUnitTrueSight | kUnitRaisedPathingPriority),
              kUnitInvisible | kUnitTrueSight | kUnitRaisedPathingPriority);
    EXPECT_TRUE(field.SetInvisible(4, false));
    EXPECT_EQ(unit.FlagWord() & kUnitInvisible, 0u);

    // The 7 already in the vector must disappear: the call replaces the contents. Ids come back in
    // ascending order, though unit 4 was added first.
    std::vector<int32_t> ids{7};
    field.GetAllUnitsID(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 4}));
    BuildingRegistrationInfo building;
    // Units and buildings may share an id, so this is accepted while unit 4 exists.
    building.id = 4;
    building.x = 300.0f;
    ASSERT_TRUE(field.AddBuilding(building));
    BulletRegistrationInfo bullet;
    bullet.id = 9;
    ASSERT_TRUE(field.AddBullet(bullet));
    std::map<int32_t, std::array<uint32_t, 4>> info;
    field.CollectObjectInfo(info);
    // Four objects but three keys, since the unit and the building with id 4 fall on the same
    // entry.
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[4], field.FindBuilding(4)->GetPlacement());  // the building overwrites unit 4
    EXPECT_EQ(info[2], field.FindUnit(2)->GetPlacement());
    EXPECT_TRUE(info.contains(9));
    // Starts non-empty to show that the call clears the vector even when it finds no unit.
    std::vector<int32_t> inside{5};
    field.GetUnitInGadget(77, inside);
    EXPECT_TRUE(inside.empty());
    field.RemoveBuilding(4);

    EXPECT_FALSE(field.IsMoving(4));
    EXPECT_TRUE(field.FleeTo(4, 0.0f, 200.0f));
    // The unit counts as moving as soon as the order is accepted, before any update has run.
    EXPECT_TRUE(field.IsMoving(4));
    // At 30 frames a second, 40 ms add 1200 to an accumulator that starts at -1000; the 200
    // reached is enough for one step.
    field.Update(40.0f);
    EXPECT_TRUE(field.GetNextPos(4, point));
    EXPECT_EQ(point, unit.StepTarget());
    EXPECT_TRUE(field.GetPredPos(4, point));
    // The predicted position is the current one plus one whole velocity.
    EXPECT_EQ(point, unit.Position() + unit.Velocity());
    // SYNC requests make no record.
    std::vector<MovementInfo> before;
    field.GetAllMovementInfo(before, 0, 0);
    field.UpdateSyncInfo(10);
    field.UpdateFrameSynchronizationInfo();
    std::vector<MovementInfo> after;
    field.GetAllMovementInfo(after, 0, 0);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(field.AddSightSpot(4, 1, 300, false, 1000, 77));
    // The call needs an existing unit: 4 is on the field, 5 was never added.
    EXPECT_FALSE(field.AddSightSpot(5, 1, 300, false, 1000, 78));
}

}  // namespace battle_field_units_test
}  // namespace zubo::game
