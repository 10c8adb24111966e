/*
 * Gives orders to units by id on an open map and reads back what each order left on the unit:
 * command, goal, state, result and the value returned. Every test builds its own field and
 * registers units through AddUnit, then keeps the references to inspect them after later calls.
 * Orders take effect at once in most checks; Update is run just where a turn has to play out over
 * frames. Failures are read from the captured log, whose minimum level is lowered to 0 first so
 * that no message is filtered out.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/building.h"
#include "engine/battle/formations.h"
#include "engine/battle/unit.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace battle_field_commands_test {

#include "battle_maps.inc"

// The extra 0.01 keeps a frame above a thirtieth of a second in spite of float rounding. Twenty
// frames make about 667 ms.
constexpr float kFrameMs = 1000.0f / 30.0f + 0.01f;

BattleField OpenField() { return BattleField("open", kOpenMap, 0, {}); }

// EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this function
// returns a reference. Callers hold the reference while they add more units, so the field must not
// relocate a registered unit.
Unit& AddUnit(BattleField& field, int32_t id, Vector2 at, int32_t priority = 2, bool shortRange = true) {
    UnitRegistrationInfo record;
    record.id = id;
    record.x = at.x;
    // The field's plane is x and z, so the y of a Vector2 goes into z here and in the building
    // records too.
    record.z = at.y;
    record.radius = 16;
    record.priority = priority;
    record.short_range = shortRange;
    EXPECT_TRUE(field.AddUnit(record));
    return *field.FindUnit(id);
}

TEST(BattleFieldCommandsTest, MissingUnitsLogTheirRowsLine) {
    BattleField field = OpenField();
    std::array<float, 3> out{};
    // Each row pairs the number the log message must print with the command that prints it. No
    // unit is registered yet, so id 9 fails in every row. The number is matched as text: a command
    // that starts to print another number fails its own row.
    const std::pair<int32_t, std::function<bool()>> rows[] = {
        {807, [&] { return field.SetCommandNone(9); }},
        {872,
         [&] {
             return field.MoveTo(9, {1.0f, 1.0f});
         }},
        {885,
         [&] {
             return field.MainRoadTo(9, {1.0f, 1.0f});
         }},
        {815, [&] { return field.MoveOneStep(9, 0.0f, 100, &out); }},
        {840, [&] { return field.MoveStraight(9, 0.0f, 100, true, &out); }},
        {954,
         [&] {
             return field.Translate(9, {1.0f, 1.0f}, false);
         }},
        {980,
         [&] {
             return field.SpiralMove(9, {1.0f, 1.0f}, 1.0f, 1.0f, 0);
         }},
        {1034, [&] { return field.SetTargetObject(9, 1, 1.0f, 10.0f, 20.0f, 1.0f); }},
        {993, [&] { return field.SetTarget(9, 1, 1.0f); }},
        {1112, [&] { return field.PathFollowing2({1}, 9, 1.0f); }},
        {1055, [&] { return field.PathFollowing(9, 1, 1.0f); }},
        {1081,
         [&] {
             return field.PathFollowingWithOffset(9, 1, {1.0f, 0.0f});
         }},
        {1151, [&] { return field.Latching(9, 1, 1.0f); }},
        {1169,
         [&] {
             return field.Transport(9, {1.0f, 1.0f}, 0.0f, 12);
         }},
    };
    for (const auto& [line, call] : rows) {
        // A fresh log per row, so that a row is checked against its own message.
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        EXPECT_FALSE(call()) << line;
        EXPECT_TRUE(log.Contains("Line " + std::to_string(line) + ": Unit id = 9 not exist")) << line;
    }
    // With unit 1 present, Latching gets past its first lookup and fails on the second id. The
    // message differs from the row above in its number alone, 1152 against 1151, which tells the
    // two lookups apart.
    AddUnit(field, 1, {0.0f, 0.0f});
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    EXPECT_FALSE(field.Latching(1, 9, 1.0f));
    EXPECT_TRUE(log.Contains("Line 1152: Unit id = 9 not exist"));
    EXPECT_FALSE(field.StopMove(9, false));
}

// A repeat of the move in progress is skipped for units of non-zero priority only: BeginCommand
// would clear the blocked counter.
TEST(BattleFieldCommandsTest, RepeatedMovesByPriority) {
    // Priority 3 must keep the running order on a repeat, priority 0 must start it again. The
    // counter shows which happened: CountBlock raises it to 1, and it stays 1 or falls back to 0.
    for (const int32_t priority : {3, 0}) {
        BattleField field = OpenField();
        Unit& unit = AddUnit(field, 1, {0.0f, 0.0f}, priority);
        ASSERT_TRUE(field.MoveTo(1, {500.0f, 20.5f}));
        EXPECT_EQ(unit.Command().kind, kCommandMoveXY);
        // The command keeps whole numbers: 20.5 is held as 20.
        EXPECT_EQ(unit.Command().b, 20);
        unit.CountBlock();
        ASSERT_TRUE(field.MoveTo(1, {500.0f, 20.5f}));
        EXPECT_EQ(unit.BlockedCounter(), priority != 0 ? 1 : 0) << priority;
    }
}

TEST(BattleFieldCommandsTest, GroupMoves) {
    struct Case {
        float spacing;
        size_t moved;
    };
    // The spacing decides how many of the twenty units get an order. With 5 just 12 of them move,
    // with 0 all 20 do.
    for (const Case c : {Case{5.0f, 12}, Case{0.0f, 20}}) {
        BattleField field = OpenField();
        std::vector<int32_t> ids;
        for (int32_t id = 1; id <= 20; ++id) {
            // The units stand in a row 40 apart, from x = -360 for id 1 to x = 400 for id 20.
            AddUnit(field, id, {static_cast<float>(id) * 40.0f - 400.0f, -300.0f});
            ids.push_back(id);
        }
        ids.push_back(77);  // missing: skipped
        ASSERT_TRUE(field.MoveTo2(ids, {0.0f, 300.0f}, c.spacing));
        // MoveTo2 gives one bool for the whole group, so the units that were really ordered are
        // counted by their command.
        size_t moved = 0;
        for (int32_t id = 1; id <= 20; ++id) {
            moved += field.FindUnit(id)->Command().kind == kCommandMoveXY ? 1 : 0;
        }
        EXPECT_EQ(moved, c.moved) << c.spacing;
    }
    BattleField field = OpenField();
    // An empty list is refused, unlike a list that merely contains an unknown id.
    EXPECT_FALSE(field.MoveTo2({}, {0.0f, 0.0f}, 0.0f));
    Unit& single = AddUnit(field, 1, {0.0f, 0.0f});
    ASSERT_TRUE(field.MoveTo2({1, 40}, {300.0f, 0.0f}, 8.0f));
    EXPECT_EQ(single.Goal(), (Vector2{300.0f, 0.0f}));  // one unit: its own MoveTo
}

TEST(BattleFieldCommandsTest, FormationExamples) {
    BattleField field = OpenField();
    // Facing 0 looks along +x, so two slots lie side by side on the y axis, half the spacing of 10
    // to either side of the target.
    const std::vector<Vector2> two = FormationSlots(10.0f, 2, {0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(two, (std::vector<Vector2>{{0.0f, -5.0f}, {0.0f, 5.0f}}));
    // Four slots make two rows of two around the target, the front row at x = 5 and the rear one
    // at x = -5. Within a row the lower y comes first.
    const std::vector<Vector2> four = FormationSlots(10.0f, 4, {0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(four[0], (Vector2{5.0f, -5.0f}));  // the front pair one scaled step ahead
    EXPECT_EQ(four[1], (Vector2{5.0f, 5.0f}));
    EXPECT_EQ(four[2], (Vector2{-5.0f, -5.0f}));
    // The one short-range unit takes slot 1, although it is the farthest.
    Unit& a = AddUnit(field, 1, {-100.0f, 0.0f}, 2, false);
    Unit& b = AddUnit(field, 2, {-100.0f, 30.0f}, 2, false);
    Unit& c = AddUnit(field, 3, {-10.0f, 0.0f}, 2, false);
    // This unit is far behind the others in any ordering by distance, so it can reach the first
    // slot through its short range alone.
    Unit& d = AddUnit(field, 4, {500.0f, 500.0f}, 2, true);
    std::vector<Unit*> order{&a, &b, &c, &d};
    // AssignSlots reorders the vector in place: after the call the unit at index i belongs to slot
    // i.
    AssignSlots(order, four);
    EXPECT_EQ(order[0], &d);
    // A group keeps its shape.
    Unit& e = AddUnit(field, 5, {0.0f, 200.0f});
    Unit& f = AddUnit(field, 6, {10.0f, 200.0f});
    std::vector<Unit*> pair{&e, &f};
    // The pair's middle is (5, 200) and the target (15, 200), so both goals are the unit's own
    // position shifted by 10 in x: 0 becomes 10 and 10 becomes 20.
    GroupMove(pair, {15.0f, 200.0f});
    EXPECT_EQ(e.Goal(), (Vector2{10.0f, 200.0f}));
    EXPECT_EQ(f.Goal(), (Vector2{20.0f, 200.0f}));
}

TEST(BattleFieldCommandsTest, FollowingABuildingPursuesItsPosition) {
    BattleField field = OpenField();
    Unit& unit = AddUnit(field, 1, {0.0f, 0.0f});
    BuildingRegistrationInfo building;
    building.id = 5;
    building.x = 300.0f;
    building.radius = 25;
    ASSERT_TRUE(field.AddBuilding(building));
    // The second id may name a building as well as a unit. The goal becomes the building's centre,
    // and its radius is added to the asked range: 40 + 25 = 65.
    ASSERT_TRUE(field.PathFollowing(1, 5, 40.0f));
    EXPECT_EQ(unit.State(), kStatePursuing);
    EXPECT_EQ(unit.Goal(), (Vector2{300.0f, 0.0f}));
    EXPECT_FLOAT_EQ(unit.CommandRange(), 65.0f);
    EXPECT_EQ(unit.Command().kind, kCommandFollowing);
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    // An unknown target is refused and logged with its own wording, separate from the message for
    // an unknown follower.
    EXPECT_FALSE(field.PathFollowing(1, 66, 40.0f));
    EXPECT_TRUE(log.Contains("id_target = 66 not exist"));
}

// 100 ms at 30 steps a second: three whole steps of 33 ms and one of 1/33.
TEST(BattleFieldCommandsTest, MoveOneStepChunksAndCastMove) {
    BattleField field = OpenField();
    Unit& unit = AddUnit(field, 1, {0.0f, 0.0f});
    std::array<float, 3> out{};
    ASSERT_TRUE(field.MoveOneStep(1, 0.0f, 100, &out));
    const float speed = unit.Speed();
    // Speed is the distance of one step, so 100 ms give 3 + 1/33 steps. Direction 0 is +x, which
    // is why y must stay exactly 0.
    EXPECT_NEAR(out[0], 3.0f * speed + speed / 33.0f, 1e-4f);
    EXPECT_EQ(out[1], 0.0f);
    // The result array is required: a null pointer makes the call answer false.
    EXPECT_FALSE(field.MoveStraight(1, 0.0f, 100, true, nullptr));
    // Taken just before the cast move, as the earlier calls may have changed the position.
    const Vector2 before = unit.Position();
    ASSERT_TRUE(field.CastMove(1, {10.0f, 20.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, 0.0f, true, &out));
    EXPECT_EQ((Vector2{out[0], out[1]}), before);  // speed 0: no time
}

TEST(BattleFieldCommandsTest, TurningAndStopping) {
    BattleField field = OpenField();
    Unit& unit = AddUnit(field, 1, {0.0f, 0.0f});
    // Without a steering speed no turn can start; AttackAiChecks relies on that with a speed of 0.
    unit.SetSteeringSpeed(3.0f);
    // The unit faces +x and the point lies on +y, a quarter turn away. The order reports true, and
    // the turn itself advances in Update.
    EXPECT_TRUE(field.StopMoveReOrientate2(1, {0.0f, 100.0f}));
    EXPECT_TRUE(field.IsTurning(1));
    EXPECT_EQ(field.GetTurningStatus(1), 2);
    // Turning on the spot does not count as moving, although an order is in progress.
    EXPECT_FALSE(field.IsUnitMovingState(1));
    EXPECT_TRUE(field.StopMoveReOrientate2(1, {0.0f, 100.0f}));  // a repeat
    for (int32_t frame = 0; frame < 20; ++frame) {
        field.Update(kFrameMs);
    }
    EXPECT_FALSE(field.IsTurning(1));
    // A completed turn ends with the same result as a completed move.
    EXPECT_EQ(unit.LastResult(), kResultArrived);
    // Facing already (within 10 degrees): no turn, the movement ends with 100.
    EXPECT_FALSE(field.StopMoveReOrientate2(1, {5.0f, 100.0f}));
    EXPECT_EQ(unit.State(), kStateStop);
    ASSERT_TRUE(field.MoveTo(1, {400.0f, 0.0f}));
    // With true as second argument the order ends as blocked, not as arrived, and the command is
    // cleared.
    EXPECT_TRUE(field.StopMove(1, true));
    EXPECT_EQ(unit.LastResult(), kResultBlocked);
    EXPECT_EQ(unit.Command().kind, kCommandNone);
    BuildingRegistrationInfo building;
    building.id = 5;
    building.x = 300.0f;
    building.radius = 20;
    ASSERT_TRUE(field.AddBuilding(building));
    // The first id is the one that turns, here a building, and the second is what it turns to. The
    // building keeps a pointer to the unit as its target until StopMove puts it back to idle.
    EXPECT_TRUE(field.StopMoveReOrientate(5, 1));
    EXPECT_EQ(field.FindBuilding(5)->Target(), &unit);
    EXPECT_TRUE(field.StopMove(5, false));
    EXPECT_EQ(field.FindBuilding(5)->TurnState(), Building::kTurnIdle);
}

TEST(BattleFieldCommandsTest, TransportModes) {
    BattleField field = OpenField();
    Unit& unit = AddUnit(field, 1, {0.0f, 0.0f});
    // Mode 12 places the unit exactly on the point and applies the given orientation.
    ASSERT_TRUE(field.Transport(1, {300.0f, 100.0f}, 1.0f, 12));
    EXPECT_EQ(unit.Position(), (Vector2{300.0f, 100.0f}));
    EXPECT_FLOAT_EQ(unit.Orientation(), 1.0f);
    GadgetTemplate rock;
    rock.id = 1;
    rock.type = kGadgetStaticObstacles;
    rock.r = 30;
    rock.obs = {{-300.0f, 0.0f}};
    ASSERT_TRUE(field.AddGadgets(rock));
    // The target is the centre of a rock of radius 30, so mode 11 has to move the unit to a place
    // outside it and still report success.
    ASSERT_TRUE(field.Transport(1, {-300.0f, 0.0f}, 0.5f, 11));
    EXPECT_GT((unit.Position() - Vector2{-300.0f, 0.0f}).Length(), 30.0f);
    // Mode 0 lands exactly on the point as well, here on open ground.
    ASSERT_TRUE(field.Transport(1, {600.0f, 0.0f}, 0.0f, 0));
    EXPECT_EQ(unit.Position(), (Vector2{600.0f, 0.0f}));
}

// The attack-AI codes.
TEST(BattleFieldCommandsTest, AttackAiChecks) {
    BattleField field = OpenField();
    Unit& unit = AddUnit(field, 1, {0.0f, 0.0f});
    AddUnit(field, 2, {40.0f, 0.0f});
    AddUnit(field, 3, {600.0f, 0.0f});
    unit.SetSteeringSpeed(3.0f);
    // In range of the target: stopped, 2; out of range: a target order, 1; no target: 7.
    EXPECT_EQ(field.CheckMoveTarget(1, 2, 50.0f, false, false), 2);
    EXPECT_EQ(field.CheckMoveTarget(1, 3, 50.0f, true, false), 1);
    EXPECT_EQ(field.CheckMoveTarget(1, 3, 50.0f, false, false), 1);
    EXPECT_EQ(unit.State(), kStatePursuing);
    EXPECT_EQ(field.CheckMoveTarget(1, 99, 50.0f, false, false), 7);
    // Moves to a point: 1 once ordered, and 1 with a stop once within the distance.
    EXPECT_EQ(field.CheckMoveLocation(1, {300.0f, 300.0f}, 20.0f, false, false), 1);
    EXPECT_EQ(unit.Command().kind, kCommandMoveXY);
    // The unit's own position is at distance 0 and so counts as reached. The code is 1 as for a
    // new order, so the state has to be read to tell the two apart.
    EXPECT_EQ(field.CheckMoveLocation(1, unit.Position(), 20.0f, false, false), 1);
    EXPECT_EQ(unit.State(), kStateStop);
    EXPECT_TRUE(field.StopMoveWithAI(1, false));
    // True as second argument, or an unknown id, makes the call answer false.
    EXPECT_FALSE(field.StopMoveWithAI(1, true));
    EXPECT_FALSE(field.StopMoveWithAI(99, false));
    // Facing: disabled or within the 10 degree arc, -1; kept or turning, 1; a turn, 1; no turn, 8.
    EXPECT_EQ(field.CheckProcessAttackAIFacingArea(1, 3, false, false), -1);
    // Unit 3 lies straight along +x. No Update has run in this test, so the unit still has its
    // first facing and needs no turn.
    EXPECT_EQ(field.CheckProcessAttackAIFacingArea(1, 3, false, true), -1);
    // A quarter turn to the side, well outside the arc, so the facing calls below have something
    // to correct.
    AddUnit(field, 4, {0.0f, 400.0f});
    EXPECT_EQ(field.CheckProcessAttackAIFacingArea(1, 4, true, true), 1);
    EXPECT_EQ(field.CheckProcessAttackAIFacingArea(1, 4, false, true), 1);
    EXPECT_TRUE(field.IsTurning(1));
    EXPECT_EQ(field.CheckProcessAttackAIFacingArea(1, 4, false, true), 1);
    // The running turn is ended first. Otherwise the next call would find the unit still turning
    // and answer 1 instead of trying a new turn, which a steering speed of 0 rules out.
    unit.SetSteeringSpeed(0.0f);
    field.StopMove(1, false);
    EXPECT_EQ(field.CheckProcessAttackAIFacingArea(1, 4, false, true), 8);
    // To a location: with range 0 only the facing counts.
    EXPECT_EQ(field.CheckProcessAttackAIToLocation(1, {0.0f, -400.0f}, 0.0f, 10.0f, false, false, false), -1);
    EXPECT_EQ(field.CheckProcessAttackAIToLocation(1, {600.0f, 0.0f}, 0.0f, 10.0f, false, true, false), -1);
    // The same point as above, but now a range of 100 applies and the point is 600 away, so the
    // answer changes from -1 to 1.
    EXPECT_EQ(field.CheckProcessAttackAIToLocation(1, {600.0f, 0.0f}, 100.0f, 10.0f, false, true, true), 1);
    // The attack: a target order first.
    field.SetCommandNone(1);
    EXPECT_EQ(field.CheckProcessAttackAI(1, 3, 50.0f, false, false), 1);
    EXPECT_EQ(unit.Command().kind, kCommandTarget);
}

// A target order that ended blocked moves to a random point within 300 of the target.
TEST(BattleFieldCommandsTest, ABlockedTargetOrderMovesNearTheTarget) {
    BattleField field = OpenField();
    Unit& unit = AddUnit(field, 1, {0.0f, 0.0f});
    AddUnit(field, 2, {600.0f, 0.0f});
    ASSERT_TRUE(field.SetTarget(1, 2, 30.0f));
    // Ends the order as blocked by hand, which spares the test from building a real obstruction.
    unit.FinishMove(kResultBlocked, false);
    // A result is looked up by command kind, target id and range, the range as a whole number: 30
    // for 30.0. The retry below depends on this entry, hence ASSERT.
    ASSERT_EQ(unit.GetCommandResult(kCommandTarget, 2, 30), kResultBlocked);
    EXPECT_EQ(field.CheckProcessAttackAI(1, 2, 30.0f, true, false), 1);
    EXPECT_EQ(unit.Command().kind, kCommandTarget);  // no move when told not to
    EXPECT_EQ(field.CheckProcessAttackAI(1, 2, 30.0f, false, false), 1);
    EXPECT_EQ(unit.Command().kind, kCommandMoveXY);
    // The point is random, so just its bound is checked: 300, plus 16 of slack, the radius the
    // units are registered with.
    EXPECT_LE((unit.Goal() - Vector2{600.0f, 0.0f}).Length(), 300.0f + 16.0f);
}

}  // namespace battle_field_commands_test
}  // namespace zubo::game
