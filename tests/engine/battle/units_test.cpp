/*
 * Puts units on a real battle field and checks what their commands leave behind: state, position,
 * result, movement records and marks on the grid. Each test builds its own field, registers units
 * through Add, calls the command on the unit and lets time pass with Steps. Records empties the
 * pool as it reads, so tests also call it to discard what the set-up wrote. Where waiting for
 * frames would be roundabout, units are placed with SetPosition, or StepTo, ShoveOut and
 * BlockAhead are called directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/gadget_manager.h"
#include "engine/battle/path_finder.h"
#include "engine/battle/radius_classes.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace units_test {

#include "battle_maps.inc"

// 128 x 128 free tiles of 16 over (-1024, -1024) .. (1024, 1024), 30 steps a second.
BattleField MakeField() { return BattleField("open", kOpenMap, 0, {}); }

// Fields not set here keep the struct's defaults, and many expected numbers rest on them: speed
// 300, which is 10 a frame at 30 frames a second, a turn rate of 3 a second and priority 2.
UnitRegistrationInfo Record(int32_t id, float x, float z, int32_t radius = 16) {
    UnitRegistrationInfo record;
    record.id = id;
    record.x = x;
    record.z = z;
    record.radius = radius;
    return record;
}

// Priority 0: the path finder serves its requests at once.
UnitRegistrationInfo Walker(int32_t id, float x, float z) {
    UnitRegistrationInfo record = Record(id, x, z);
    record.priority = 0;
    return record;
}

// The reference is to the field's own unit, found again by id, so it is good only while the field
// keeps that unit.
Unit& Add(BattleField& field, const UnitRegistrationInfo& record) {
    EXPECT_TRUE(field.AddUnit(record));
    return *field.FindUnit(record.id);
}

// Turns the grid into a string, so a test can take one before a change and one after and compare
// them for equality.
std::string GridDigest(const Tiling& grid) {
    StateDigest digest;
    grid.Digest(digest);
    return digest.Finish();
}

// The copy must come before the clean-up, which empties the pool. The next call then returns what
// was written since this one.
std::vector<MovementInfo> Records(BattleField& field) {
    std::vector<MovementInfo> out;
    field.GetAllMovementInfo(out, 0, 0);
    field.CleanupMovementInfoPool();
    return out;
}

// The hundredth of a millisecond on top keeps rounding from leaving an update just short of a
// frame; the tests count on one frame for each update.
void Steps(BattleField& field, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        field.Update(1000.0f / 30.0f + 0.01f);
    }
}

TEST(UnitsTest, CreationTakesTheRecordAndReportsAStop) {
    BattleField field = MakeField();
    ASSERT_TRUE(field.Initialized());
    // Several values are out of range on purpose, to show what creation makes of them.
    UnitRegistrationInfo record = Record(5, 100.0f, -40.0f, 7);
    record.faction = 7;
    record.speed = 5000;
    record.model_radius = -1;
    record.o = -1.0f;
    record.short_range = false;
    record.unobstructed_sight = true;
    record.dog_hunting_enabled = true;
    record.sight_day = 300;
    Unit& unit = Add(field, record);
    // Faction 7 ends as 3, and speed 5000 is held at 2000 a second, about 66.67 a frame.
    EXPECT_EQ(unit.Faction(), 3);
    EXPECT_FLOAT_EQ(unit.Speed(), 2000.0f / 30.0f);
    EXPECT_FLOAT_EQ(unit.SecondarySpeed(), 2000.0f / 30.0f);
    EXPECT_FLOAT_EQ(unit.SteeringSpeed(), 0.1f);
    EXPECT_EQ(unit.Radius(), SnapRadius(7, 2));
    // A negative model radius is replaced by the unit's radius. Zero is a valid value and is kept,
    // as the second unit below shows.
    EXPECT_EQ(unit.ModelRadius(), unit.Radius());
    // Compared as a whole word: enabling dog hunting sets no bit here.
    EXPECT_EQ(unit.FlagWord(), kUnitNotShortRange | kUnitUnobstructedSight);
    EXPECT_EQ(unit.Position(), (Vector2{100.0f, -40.0f}));
    // Headings are brought into the range from 0 up, so -1 becomes 2 pi - 1.
    EXPECT_FLOAT_EQ(unit.Orientation(), 6.2831855f - 1.0f);
    // Squares are stored: 300 * 300 and 800 * 800. The record sets neither dog hunting distance
    // itself.
    EXPECT_EQ(unit.DogHuntingDistanceSquared(), 90000);
    EXPECT_EQ(unit.DogHuntingPredictSquared(), 640000);
    EXPECT_EQ(unit.State(), kStateStop);
    EXPECT_EQ(unit.Command().result, kResultArrived);
    EXPECT_EQ(unit.CommandText(), "NONE/STOP Arrived");
    EXPECT_EQ(unit.SightDay(), 300.0f);
    record.id = 6;
    record.model_radius = 0;
    EXPECT_EQ(Add(field, record).ModelRadius(), 0.0f);
    // One stop record for each of the two units, though neither has ever moved.
    const std::vector<MovementInfo> records = Records(field);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, 5);
    EXPECT_EQ(records[0].kind, MovementInfo::kStop);
    EXPECT_EQ(records[0].priority, 2);
}

// Squares past the int32 range wrap as on the x86 peers instead of overflowing.
TEST(UnitsTest, DogHuntingSquaresWrapAt32Bits) {
    BattleField field = MakeField();
    UnitRegistrationInfo record = Record(1, 0.0f, 0.0f);
    record.dog_hunting_enabled = true;
    record.dog_hunting_dist = 50000;
    // INT32_MIN written as a difference, because 2147483648 does not fit an int literal.
    record.dog_hunting_predict_dist = -2147483647 - 1;
    const Unit& unit = Add(field, record);
    // 50000 squared is 2500000000, and taking off 2^32 = 4294967296 leaves -1794967296. The square
    // of -2^31 is 2^62, whose low 32 bits are all zero.
    EXPECT_EQ(unit.DogHuntingDistanceSquared(), -1794967296);
    EXPECT_EQ(unit.DogHuntingPredictSquared(), 0);
}

TEST(UnitsTest, DuplicateIdsAddNothing) {
    BattleField field = MakeField();
    Add(field, Record(1, 0.0f, 0.0f));
    const std::string grid = GridDigest(*field.Grid());
    // The refused record differs in place and radius, so an overwrite would show in the position;
    // digest and count show that nothing was added before the refusal.
    EXPECT_FALSE(field.AddUnit(Record(1, 300.0f, 300.0f, 40)));
    EXPECT_EQ(field.FindUnit(1)->Position(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(GridDigest(*field.Grid()), grid);
    EXPECT_EQ(field.Units().size(), 1u);
}

TEST(UnitsTest, RemovalLeavesTheGridAndHashAsBefore) {
    BattleField field = MakeField();
    const std::string empty = GridDigest(*field.Grid());
    UnitRegistrationInfo record = Record(1, 10.0f, 10.0f, 30);
    // A unit in group 1 marks the grid. The digest right after Add proves it, so the equal digests
    // at the end mean that the marks were really taken off.
    record.dynamic_obstacle_group = 1;
    Add(field, record);
    EXPECT_NE(GridDigest(*field.Grid()), empty);
    EXPECT_EQ(field.UnitHash()->UsedEntries(), 4);  // its square spans four cells of 500
    EXPECT_TRUE(field.RemoveUnit(1));
    // The id is gone by now, so a second removal answers false, and the checks below must still
    // hold after it.
    EXPECT_FALSE(field.RemoveUnit(1));
    EXPECT_EQ(GridDigest(*field.Grid()), empty);
    EXPECT_EQ(field.UnitHash()->UsedEntries(), 0);
}

TEST(UnitsTest, AUnitCreatedInsideAnObstacleStandsOnAFreePoint) {
    BattleField field = MakeField();
    GadgetTemplate wall;
    wall.id = 9;
    wall.type = kGadgetStaticObstacles;
    wall.r = 40;
    wall.obs = {{0.0f, 0.0f}};
    ASSERT_TRUE(field.AddGadgets(wall));
    UnitRegistrationInfo record = Record(1, 0.0f, 0.0f, 16);
    record.dynamic_obstacle_group = 1;
    Unit& unit = Add(field, record);
    EXPECT_NE(unit.Position(), (Vector2{0.0f, 0.0f}));
    // The search may move the unit by at most eight radii and one tile: 8 * 16 + 16 = 144.
    EXPECT_LE(unit.Position().Length(), 8.0f * unit.Radius() + 16.0f);
    // The unit has marked its own cell with its group, so only the upper four bits are tested;
    // testing all the flags would find the unit itself.
    EXPECT_EQ(field.Grid()->GetCellFlags(unit.Position()) & 0xf0, 0);
}

TEST(UnitsTest, SpeedChangesBelowAThousandthAreIgnored) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 0.0f, 0.0f));
    Records(field);
    // 300 is the speed the unit already has, so the call must not even write a record.
    unit.SetSpeed(300);
    EXPECT_TRUE(Records(field).empty());
    unit.SetSpeed(5000);
    EXPECT_FLOAT_EQ(unit.Speed(), 2000.0f / 30.0f);
    EXPECT_EQ(unit.Velocity(), (Vector2{2000.0f / 30.0f, 0.0f}));  // a zero velocity points along x
    EXPECT_EQ(Records(field).size(), 1u);
    // The limit of 2000 holds for SetSpeed but not here: 5000 / 30, about 166.67 a frame, is kept.
    unit.SetTranslateSpeed(5000);
    EXPECT_FLOAT_EQ(unit.SecondarySpeed(), 5000.0f / 30.0f);
}

TEST(UnitsTest, SpeedZeroEndsAWalkWithBlocked) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 0.0f, 0.0f));
    // MoveTo does not store a command by itself. GetCommandResult below asks for this kind and
    // these arguments, so they have to be set first.
    unit.SetCommand(kCommandMoveXY, 500, 0);
    unit.MoveTo({500.0f, 0.0f});
    ASSERT_EQ(unit.State(), kStateMoving);
    Records(field);
    unit.SetSpeed(0);
    EXPECT_EQ(unit.State(), kStateStop);
    EXPECT_EQ(unit.LastResult(), kResultBlocked);
    EXPECT_EQ(unit.GetCommandResult(kCommandMoveXY, 500, 0), kResultBlocked);
    EXPECT_FALSE(Records(field).empty());
    // While the speed is 0, a new walk ends at once with the same result.
    unit.SetCommand(kCommandMoveXY, 1, 1);
    unit.MoveTo({1.0f, 1.0f});
    EXPECT_EQ(unit.LastResult(), kResultBlocked);
}

TEST(UnitsTest, GroupsAndFlying) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 0.0f, 0.0f, 16));
    const std::string grid = GridDigest(*field.Grid());
    // 4 and -1 are refused. Group 0 is accepted and leaves the grid as it was.
    EXPECT_FALSE(unit.SetDynamicObstacleGroup(4));
    EXPECT_FALSE(unit.SetDynamicObstacleGroup(-1));
    EXPECT_TRUE(unit.SetDynamicObstacleGroup(0));
    EXPECT_EQ(GridDigest(*field.Grid()), grid);
    EXPECT_TRUE(unit.SetDynamicObstacleGroup(1));
    EXPECT_EQ(unit.GetDynamicObstacleGroup(), 1);
    EXPECT_EQ(unit.WalkMask(), 0xff);
    EXPECT_NE(field.Grid()->GetCellFlags(unit.Position()) & kCellUnitGroup1, 0);
    EXPECT_TRUE(unit.SetFlying(true));
    // Setting the state the unit already has also answers true.
    EXPECT_TRUE(unit.SetFlying(true));
    EXPECT_EQ(unit.FlagWord() & kUnitFlying, kUnitFlying);
    // In the air the low four bits drop out of the mask, so marks in them no longer stop the unit,
    // and its own mark leaves the grid until it lands.
    EXPECT_EQ(unit.WalkMask(), 0xf0);
    EXPECT_EQ(field.Grid()->GetCellFlags(unit.Position()) & kCellUnitGroup1, 0);
    EXPECT_TRUE(unit.SetFlying(false));
    EXPECT_NE(field.Grid()->GetCellFlags(unit.Position()) & kCellUnitGroup1, 0);
}

// A unit landing where nothing within 1000 is free stays, logs and answers false; the flag stays
// cleared.
TEST(UnitsTest, LandingFailsWithoutAFreePoint) {
    BattleField field = MakeField();
    UnitRegistrationInfo record = Record(1, 0.0f, 0.0f, 16);
    record.flying = true;
    Unit& unit = Add(field, record);
    GadgetTemplate cover;
    cover.id = 3;
    cover.type = kGadgetStaticObstacles;
    // From the centre, 1200 covers all that lies within the 1000 searched on landing. The corners
    // of the field, about 1448 away, stay free but are too far to help.
    cover.r = 1200;
    cover.obs = {{0.0f, 0.0f}};
    ASSERT_TRUE(field.AddGadgets(cover));
    // Has to exist before the landing, because the message is written during that call.
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    EXPECT_FALSE(unit.SetFlying(false));
    EXPECT_TRUE(log.Contains("id = 1 landing failed"));
    EXPECT_EQ(unit.FlagWord() & kUnitFlying, 0u);
    EXPECT_EQ(unit.Position(), (Vector2{0.0f, 0.0f}));
}

// A priority change between stamping and unstamping unstamps with the new stamp radius, as peers
// do: bits stay behind.
TEST(UnitsTest, PriorityChangedUnderAFootprintLeavesItsBits) {
    struct Case {
        int32_t newPriority;
        bool leftover;
    };
    // The unit is stamped with priority 2. Setting 2 again changes nothing and 5 leaves no bits
    // either; with 0 the radii differ and part of the footprint remains.
    for (const Case c : {Case{2, false}, Case{0, true}, Case{5, false}}) {
        // Bits left by one case would spoil the digests of the next, hence a new field each time.
        BattleField field = MakeField();
        const std::string empty = GridDigest(*field.Grid());
        UnitRegistrationInfo record = Record(1, 0.0f, 0.0f, 40);
        record.dynamic_obstacle_group = 1;
        Unit& unit = Add(field, record);
        unit.SetPriority(c.newPriority);
        // Taking off is what unstamps the footprint, now under the changed priority.
        unit.SetFlying(true);
        EXPECT_EQ(GridDigest(*field.Grid()) != empty, c.leftover) << c.newPriority;
    }
}

TEST(UnitsTest, ShapeQueryBoundaries) {
    BattleField field = MakeField();
    const Tiling& grid = *field.Grid();
    const CircleQuery circle({0.0f, 0.0f}, 5.0f, 25.0f);
    // The rim is outside: (3, 4) is exactly 5 from the centre. (3, 3.9) has the squared distance
    // 24.21 and is inside.
    EXPECT_FALSE(circle.Contains({3.0f, 4.0f}));
    EXPECT_TRUE(circle.Contains({3.0f, 3.9f}));
    // Distance counts from the rim: 10 to the centre less the radius 5. Points inside give 0, not
    // a negative number.
    EXPECT_FLOAT_EQ(circle.Distance(grid, {6.0f, 8.0f}), 5.0f);
    EXPECT_EQ(circle.Distance(grid, {3.0f, 0.0f}), 0.0f);
    // (9, 0) is 4 from the rim. A range of 4.5 reaches it and one of exactly 4 does not, so this
    // limit is exclusive too.
    EXPECT_TRUE(circle.InRange(grid, {9.0f, 0.0f}, 4.5f));
    EXPECT_FALSE(circle.InRange(grid, {9.0f, 0.0f}, 4.0f));
    // Outside the inner bounds nothing is reachable, however close.
    const CircleQuery edge({1015.0f, 0.0f}, 5.0f, 25.0f);
    // The point lies on the rim, 1020 - 1015 = 5, and inside the map's edge at 1024, yet the
    // answer is the unreachable distance.
    EXPECT_EQ(edge.Distance(grid, {1020.0f, 0.0f}), IShapeQuery::kUnreachableDistance);
    EXPECT_FALSE(edge.InRange(grid, {1020.0f, 0.0f}, 100.0f));

    Unit& target = Add(field, Record(1, 100.0f, 0.0f, 0));
    MovingCircleQuery moving(target, 25.0f);
    // Here the rim is inside, unlike in CircleQuery: (103, 4) has the squared distance 25 from the
    // target and counts.
    EXPECT_TRUE(moving.Contains({103.0f, 4.0f}));
    EXPECT_FALSE(moving.Contains({103.0f, 4.1f}));
    // Measured to the target itself, 10, and not to a rim at 5. The conversion below agrees: its
    // circle has radius 0 beside the squared radius 25.
    EXPECT_FLOAT_EQ(moving.Distance(grid, {106.0f, 8.0f}), 10.0f);
    std::unique_ptr<CircleQuery> scratch;
    CircleQuery& asCircle = moving.ToCircle(scratch);
    // The converted circle lives in the caller's pointer, so scratch must outlast the reference.
    EXPECT_EQ(&asCircle, scratch.get());
    EXPECT_EQ(asCircle.centre, target.Position());
    EXPECT_EQ(asCircle.radius, 0.0f);
    EXPECT_EQ(asCircle.squaredRadius, 25.0f);
    target.MockSetOrientation(1.5707964f);
    // The offset turns with the target: after a quarter turn (10, 0) points along the second axis
    // and the centre is (100, 10). (110, 0), where an unturned offset would lie, is outside.
    MovingCircleOffsetQuery offset(target, {10.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(offset.Contains({100.0f, 10.5f}));
    EXPECT_FALSE(offset.Contains({110.0f, 0.0f}));
}

TEST(UnitsTest, MoveToTheOwnPositionArrivesAtOnce) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 50.0f, 50.0f));
    unit.SetCommand(kCommandMoveXY, 50, 50);
    EXPECT_EQ(unit.Command().result, kResultInProgress);
    EXPECT_TRUE(unit.IsSameCommandInProgress(kCommandMoveXY, 50, 50));
    unit.MoveTo({50.0f, 50.0f});
    EXPECT_EQ(unit.State(), kStateStop);
    EXPECT_EQ(unit.LastResult(), kResultArrived);
    EXPECT_EQ(unit.GetCommandResult(kCommandMoveXY, 50, 50), kResultArrived);
    // The arguments belong to the command's identity. (50, 51) was never ordered, so the stored
    // arrival does not answer for it.
    EXPECT_EQ(unit.GetCommandResult(kCommandMoveXY, 50, 51), kResultNoPath);
    EXPECT_EQ(unit.CommandText(), "MOVE_XY (50, 50) Arrived");
}

TEST(UnitsTest, AWalkOnOpenGroundArrives) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Walker(1, 0.0f, 0.0f));
    unit.MoveTo({200.0f, 0.0f});
    EXPECT_EQ(unit.State(), kStateMoving);
    EXPECT_EQ(unit.Velocity(), (Vector2{10.0f, 0.0f}));
    // 200 at 10 a frame takes 20 frames. After 19 the unit is at 190, and the twentieth both
    // reaches the goal and stops.
    Steps(field, 19);
    EXPECT_EQ(unit.State(), kStateMoving);
    EXPECT_EQ(unit.Position(), (Vector2{190.0f, 0.0f}));
    Steps(field, 1);
    EXPECT_EQ(unit.State(), kStateStop);
    EXPECT_EQ(unit.LastResult(), kResultArrived);
    EXPECT_EQ(unit.Position(), (Vector2{200.0f, 0.0f}));
}

TEST(UnitsTest, WalkableAnglesDecideTurningInPlace) {
    struct Case {
        float walkable;
        float steering;
        float goalX;
        bool steers;
    };
    const Case cases[] = {
        {0.0f, 3.0f, 200.0f, true},     // 0: every steer turns in place first
        {10.0f, 3.0f, -200.0f, false},  // above pi: never
        {1.0f, 3.0f, -200.0f, true},    // a way point behind
        {1.0f, 3.0f, 200.0f, false},    // ahead
    };
    for (const Case& c : cases) {
        BattleField field = MakeField();
        UnitRegistrationInfo record = Walker(1, 0.0f, 0.0f);
        record.walkable_angle = c.walkable;
        record.steering_speed = c.steering;
        // From a heading of 0.3 a goal ahead is 0.3 off and one behind about 2.84, so a walkable
        // angle of 1 lies between the two.
        record.o = 0.3f;
        Unit& unit = Add(field, record);
        unit.MoveTo({c.goalX, 0.0f});
        EXPECT_EQ(unit.State() == kStateSteering, c.steers) << c.walkable << " " << c.goalX;
        if (c.steers) {
            // Steering is a pause in the walk: the unit remembers the state to go back to, and
            // stays on its spot meanwhile.
            EXPECT_EQ(unit.ResumeState(), kStateMoving);
            const Vector2 start = unit.Position();
            Steps(field, 1);
            EXPECT_EQ(unit.Position(), start);  // turning in place
        }
    }
}

TEST(UnitsTest, SteeringWithoutATurnRateResumesInTheSameFrame) {
    BattleField field = MakeField();
    UnitRegistrationInfo record = Walker(1, 0.0f, 0.0f);
    record.walkable_angle = 0.0f;
    record.steering_speed = 0.0f;
    Unit& unit = Add(field, record);
    unit.MoveTo({200.0f, 100.0f});
    EXPECT_EQ(unit.State(), kStateSteering);
    EXPECT_EQ(unit.TurnRate(), 0.0f);
    Steps(field, 1);
    EXPECT_EQ(unit.State(), kStateMoving);
    // The goal is about 0.46 off this heading. With no turn rate the turn is dropped, not made at
    // once, and the walk begins unturned.
    EXPECT_EQ(unit.Orientation(), 0.0f);
}

TEST(UnitsTest, FollowingAStandingUnitPausesInPending) {
    BattleField field = MakeField();
    Unit& leader = Add(field, Record(1, 300.0f, 0.0f));
    Unit& follower = Add(field, Record(2, 0.0f, 0.0f));
    follower.PathFollowing(leader, 20.0f);
    EXPECT_EQ(follower.State(), kStateFollowing);
    int32_t frames = 0;
    // The frame limit ends the loop if the follower never pauses; the assertion after it then
    // reports the failure.
    while (follower.State() != kStatePending && frames < 100) {
        Steps(field, 1);
        ++frames;
    }
    ASSERT_EQ(follower.State(), kStatePending);
    // The pause lasts 33 frames: after that many steps the unit follows again, and one step later
    // it is still close enough to pause anew without moving.
    EXPECT_EQ(follower.FrameCounter(), 33);
    const Vector2 stopped = follower.Position();
    Steps(field, 33);
    EXPECT_EQ(follower.State(), kStateFollowing);
    Steps(field, 1);
    EXPECT_EQ(follower.State(), kStatePending);  // inside the widened circle
    EXPECT_EQ(follower.Position(), stopped);
}

TEST(UnitsTest, AQuietStopReportsNothing) {
    for (const bool quiet : {true, false}) {
        BattleField field = MakeField();
        Unit& unit = Add(field, Record(1, 0.0f, 0.0f));
        unit.MoveTo({300.0f, 0.0f});
        Records(field);
        // The result is stored either way; the quiet flag decides whether a record goes out with
        // it.
        unit.FinishMove(kResultBlocked, quiet);
        EXPECT_EQ(unit.LastResult(), kResultBlocked);
        EXPECT_EQ(Records(field).size(), quiet ? 0u : 1u);
    }
}

TEST(UnitsTest, ArchimedeanSpiralCloserThanAStepArrivesInOneFrame) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 0.0f, 0.0f));
    // The goal is 5 away and less than one step, so the frame must end exactly on it and not
    // beyond.
    unit.SpiralMove({5.0f, 0.0f}, 1.0f, 300.0f, kSpiralArchimedean);
    EXPECT_EQ(unit.State(), kStateSpiral);
    // Both bits come from the spiral, as nobody called SetFlying, and both must be gone after the
    // next command.
    EXPECT_EQ(unit.FlagWord() & (kUnitFlying | kUnitLiftedForMove), kUnitFlying | kUnitLiftedForMove);
    Steps(field, 1);
    EXPECT_EQ(unit.State(), kStateStop);
    EXPECT_EQ(unit.LastResult(), kResultArrived);
    EXPECT_EQ(unit.Position(), (Vector2{5.0f, 0.0f}));
    unit.MoveTo({5.0f, 0.0f});  // the next command lands it
    EXPECT_EQ(unit.FlagWord() & (kUnitFlying | kUnitLiftedForMove), 0u);
}

// Rate 0 and rates so slow that the period overflows wrap the counter as x86 peers do.
TEST(UnitsTest, SpinningSlowerThanItsPeriodCanCountStaysSpinning) {
    // At 1e-9 a second one turn takes about 6.3e9 seconds or 1.9e11 frames, far more than an int32
    // counter holds. At 0 it never ends.
    for (const float perSecond : {0.0f, 1.0e-9f}) {
        BattleField field = MakeField();
        UnitRegistrationInfo record = Record(1, 0.0f, 0.0f);
        record.o = 1.0f;
        Unit& unit = Add(field, record);
        unit.Spinning(perSecond);
        EXPECT_EQ(unit.State(), kStateSpining);
        Steps(field, 1);
        EXPECT_EQ(unit.State(), kStateSpining);
        // INT32_MAX is what INT32_MIN becomes when it is counted down by one and wraps.
        EXPECT_EQ(unit.FrameCounter(), INT32_MAX) << perSecond;
        const float desired = unit.DesiredOrientation();
        Steps(field, 5);
        EXPECT_EQ(unit.DesiredOrientation(), desired);
        EXPECT_NEAR(unit.Orientation(), 1.0f, 1e-6f);
    }
}

TEST(UnitsTest, RemovingATargetEndsPursuitsWithNoPath) {
    BattleField field = MakeField();
    Unit& prey = Add(field, Record(1, 400.0f, 0.0f));
    Unit& hunter = Add(field, Record(2, 0.0f, 0.0f));
    Unit& latcher = Add(field, Record(3, 0.0f, 300.0f));
    hunter.SetTarget(prey, 10.0f);
    latcher.Latching(prey, 10.0f);
    // Lets both pursuits get under way before their target disappears.
    Steps(field, 2);
    EXPECT_EQ(hunter.State(), kStatePursuing);
    EXPECT_TRUE(field.RemoveUnit(1));
    EXPECT_EQ(hunter.State(), kStateStop);
    EXPECT_EQ(hunter.LastResult(), kResultNoPath);
    // The pointer has to be cleared with the removal, or it would refer to a unit that no longer
    // exists.
    EXPECT_EQ(hunter.Target(), nullptr);
    EXPECT_EQ(latcher.LastResult(), kResultNoPath);
    EXPECT_EQ(latcher.FlagWord() & kUnitFlying, 0u);
    // Two more frames without the target, to show that neither pursuer still reaches for it.
    Steps(field, 2);
}

TEST(UnitsTest, FarMovesTeleportWithTheOption) {
    for (const bool on : {true, false}) {
        BattleField field = MakeField();
        Unit& unit = Add(field, Record(1, -800.0f, 0.0f));
        unit.SetTeleportOnFarMoves(on);
        // From -800 to 700 is 1500, beyond the 1000 that counts as far.
        unit.SetCommand(kCommandMoveXY, 700, 0);
        unit.MoveTo({700.0f, 0.0f});
        if (on) {
            // No frame has run: MoveTo itself puts the unit on the goal and stores the result.
            EXPECT_EQ(unit.Position(), (Vector2{700.0f, 0.0f}));
            EXPECT_EQ(unit.State(), kStateStop);
            EXPECT_EQ(unit.GetCommandResult(kCommandMoveXY, 700, 0), kResultArrived);
        } else {
            EXPECT_EQ(unit.State(), kStateMoving);
        }
    }
    // Not beyond 1000: walks.
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 0.0f, 0.0f));
    unit.SetTeleportOnFarMoves(true);
    unit.MoveTo({1000.0f, 0.0f});
    EXPECT_EQ(unit.State(), kStateMoving);
}

TEST(UnitsTest, NewTreesAndObstaclesShoveUnitsOut) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 0.0f, 0.0f, 16));
    Records(field);
    TreeRegistrationInfo tree;
    tree.id = 4;
    tree.radius = 8.0f;
    // The shove happens inside AddTree; ShoveOut is not called here.
    ASSERT_TRUE(field.AddTree(tree));
    EXPECT_NE(unit.Position(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(field.Grid()->GetCellFlags(unit.Position()) & unit.WalkMask(), 0);
    EXPECT_EQ(unit.LastResult(), kResultArrived);  // it stood: nothing to finish
    // A walking unit shoved by a new obstacle ends its walk with 101.
    unit.MoveTo({600.0f, 0.0f});
    GadgetTemplate rock;
    rock.id = 5;
    rock.type = kGadgetStaticObstacles;
    rock.r = 8;
    rock.obs = {{unit.Position().x, unit.Position().y}};
    // Unlike AddTree, adding the gadget leaves the unit on the blocked spot. The ShoveOut call
    // below is what moves it and ends the walk.
    ASSERT_TRUE(field.AddGadgets(rock));
    const Vector2 before = unit.Position();
    EXPECT_TRUE(unit.ShoveOut());
    EXPECT_NE(unit.Position(), before);
    EXPECT_EQ(unit.State(), kStateStop);
    EXPECT_EQ(unit.LastResult(), kResultBlocked);
    // A unit on free ground stays.
    const Vector2 now = unit.Position();
    // Standing on free ground counts as success, so the answer is true although nothing moves.
    EXPECT_TRUE(unit.ShoveOut());
    EXPECT_EQ(unit.Position(), now);
}

// Rays stop at walls: inside a wide new obstacle no ray gets out and the unit stays.
TEST(UnitsTest, AWideObstacleLeavesTheUnitWhereItIs) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 0.0f, 0.0f, 16));
    TreeRegistrationInfo tree;
    tree.id = 4;
    tree.radius = 60.0f;
    ASSERT_TRUE(field.AddTree(tree));
    EXPECT_EQ(unit.Position(), (Vector2{0.0f, 0.0f}));
    // False means that no free point was found. Against the tree of radius 8 in the test before,
    // the same unit does get out.
    EXPECT_FALSE(unit.ShoveOut());
}

// The blocking policy, with the blocker on the very point of the step.
TEST(UnitsTest, BlockingTable) {
    struct Case {
        const char* name;
        int32_t priority;
        int32_t blockerPriority;
        int32_t blockerSpeed;
        bool sameWay;
        bool blockerWaits;
        int32_t frames;  // 0: re-plans
    };
    // r = 32, own speed 300 (10 a frame).
    const Case cases[] = {
        {"slower ahead, priority 1", 1, 2, 150, true, false, 0},
        {"slower ahead, priority 2", 2, 2, 150, true, false, 3},
        {"as fast ahead, priority 1", 1, 2, 300, true, false, 2},
        {"faster ahead, priority 0", 0, 2, 600, true, false, 2},
        {"faster ahead, priority 3", 3, 2, 600, true, false, 3},
        {"head-on, equal", 2, 2, 300, false, false, 7},  // trunc(32 * 1.8 / 10 + 2)
        {"head-on, equal, blocker waiting", 2, 2, 300, false, true, 0},
        {"head-on, slower blocker", 2, 2, 150, false, false, 0},
        {"head-on, faster blocker", 2, 2, 600, false, false, 4},  // trunc(57.6 / 20 + 2)
        {"head-on, lower priority value", 1, 2, 300, false, false, 0},
        {"head-on, higher priority value", 3, 2, 300, false, false, 5},  // trunc(32 / 10 + 2)
        {"head-on, blocker of speed 0", 3, 2, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        BattleField field = MakeField();
        UnitRegistrationInfo own = Record(1, -200.0f, 0.0f, 16);
        own.dynamic_obstacle_group = 1;
        own.priority = c.priority;
        UnitRegistrationInfo other = Record(2, 200.0f, 0.0f, 16);
        other.dynamic_obstacle_group = 1;
        other.priority = c.blockerPriority;
        other.speed = c.blockerSpeed;
        Unit& unit = Add(field, own);
        Unit& blocker = Add(field, other);
        unit.MoveTo({600.0f, 0.0f});
        // The goal's side alone decides whether the blocker walks the same way as the unit or
        // towards it.
        blocker.MoveTo({c.sameWay ? 900.0f : -900.0f, 0.0f});
        // Serves the paths both units have just asked for. A queue bit found at the end then comes
        // from the blocked step and not from this first MoveTo.
        field.Paths().ServeRequests(2);
        // The units are brought together after they have their paths, so they meet while walking
        // without any frame being run.
        blocker.SetPosition({40.0f, 0.0f});
        unit.SetPosition({0.0f, 0.0f});
        if (c.blockerWaits) {
            blocker.StepTo({1.0f, 0.0f});  // blocked by the unit head-on: waits
            ASSERT_EQ(blocker.State(), kStateWaiting) << c.name;
        }
        EXPECT_FALSE(unit.StepTo({40.0f, 0.0f})) << c.name;
        if (c.frames > 0) {
            EXPECT_EQ(unit.BlockedCounter(), 1) << c.name;
            EXPECT_EQ(unit.State(), kStateWaiting) << c.name;
            EXPECT_EQ(unit.FrameCounter(), c.frames) << c.name;
        } else {
            // A re-plan: served at once at priority 0, queued otherwise.
            EXPECT_EQ(unit.State(), kStateMoving) << c.name;
            EXPECT_EQ((unit.FlagWord() & kUnitPathQueued) != 0, c.priority != 0) << c.name;
        }
    }
}

TEST(UnitsTest, TheFourthBlockReplansWithATraceLine) {
    BattleField field = MakeField();
    UnitRegistrationInfo own = Record(7, -200.0f, 0.0f, 16);
    own.dynamic_obstacle_group = 1;
    UnitRegistrationInfo other = Record(2, 200.0f, 0.0f, 16);
    other.dynamic_obstacle_group = 1;
    Unit& unit = Add(field, own);
    Unit& blocker = Add(field, other);
    unit.MoveTo({600.0f, 0.0f});
    blocker.MoveTo({-900.0f, 0.0f});
    blocker.SetPosition({40.0f, 0.0f});
    unit.SetPosition({0.0f, 0.0f});
    field.Exec("trace 7");
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    // Three blocks in a row each raise the counter and make the unit wait. The fourth re-plans
    // instead, and the counter stays at 3.
    for (int32_t block = 1; block <= 3; ++block) {
        EXPECT_FALSE(unit.StepTo({40.0f, 0.0f}));
        EXPECT_EQ(unit.BlockedCounter(), block);
        EXPECT_EQ(unit.State(), kStateWaiting);
    }
    // Checked before the fourth step as well, so the line is known to come from the re-plan and
    // not from a mere wait.
    EXPECT_FALSE(log.Contains("7 Unit blocked!"));
    EXPECT_FALSE(unit.StepTo({40.0f, 0.0f}));
    EXPECT_EQ(unit.BlockedCounter(), 3);
    EXPECT_TRUE(log.Contains("7 Unit blocked!"));
}

// The look-ahead's temporary obstacle takes a script gadget of its id with it.
TEST(UnitsTest, LookAheadPlansAroundAnOncomingUnit) {
    BattleField field = MakeField();
    GadgetTemplate scripts;
    scripts.id = kBlockAheadGadgetId;
    scripts.type = kGadgetStaticObstacles;
    scripts.r = 10;
    // Far from both walkers, so this gadget has no part in the plan and merely occupies the id.
    scripts.obs = {{-900.0f, -900.0f}};
    ASSERT_TRUE(field.AddGadgets(scripts));
    UnitRegistrationInfo own = Record(1, 0.0f, 0.0f, 16);
    UnitRegistrationInfo oncoming = Record(2, 250.0f, 0.0f, 16);
    oncoming.priority = 0;
    Unit& unit = Add(field, own);
    Unit& other = Add(field, oncoming);
    unit.MoveTo({800.0f, 0.0f});
    other.MoveTo({-800.0f, 0.0f});
    EXPECT_TRUE(unit.BlockAhead());
    EXPECT_EQ(unit.BlockedCounter(), 1);
    EXPECT_EQ(field.Gadgets()->Find(kBlockAheadGadgetId), nullptr);
    EXPECT_FALSE(unit.BlockAhead());  // blocked already
}

TEST(UnitsTest, FleeingAndTranslatingMoveStraight) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 0.0f, 0.0f));
    // Heading 0 over a distance of 95: nine frames of 10 bring the unit to 90, and the tenth ends
    // the flight.
    unit.FleeTo(0.0f, 95.0f);
    EXPECT_EQ(unit.State(), kStateFleeing);
    Steps(field, 9);
    EXPECT_EQ(unit.Position(), (Vector2{90.0f, 0.0f}));
    Steps(field, 1);
    EXPECT_EQ(unit.State(), kStateStop);
    EXPECT_EQ(unit.LastResult(), kResultArrived);
    // 600 a second is 20 a frame, so the 100 to the goal take five frames.
    unit.SetTranslateSpeed(600);
    unit.Translate({90.0f, 100.0f});
    EXPECT_EQ(unit.State(), kStateTranslate);
    Steps(field, 4);
    EXPECT_EQ(unit.Position(), (Vector2{90.0f, 80.0f}));
    Steps(field, 1);
    EXPECT_EQ(unit.State(), kStateStop);
    EXPECT_EQ(unit.Position(), (Vector2{90.0f, 100.0f}));
    // Without a translate speed the move ends at once as blocked, just as a walk does at speed 0.
    unit.SetTranslateSpeed(0);
    unit.Translate({0.0f, 0.0f});
    EXPECT_EQ(unit.LastResult(), kResultBlocked);
}

TEST(UnitsTest, PursuitReachesAWalkingTarget) {
    BattleField field = MakeField();
    Unit& prey = Add(field, Record(1, 200.0f, 0.0f));
    UnitRegistrationInfo record = Record(2, 0.0f, 0.0f);
    // Twice the prey's default 300, so the hunter can close in while the prey walks off sideways.
    record.speed = 600;
    record.dog_hunting_enabled = true;
    Unit& hunter = Add(field, record);
    prey.MoveTo({200.0f, 600.0f});
    hunter.SetCommand(kCommandTarget, 1, 10);
    hunter.SetTarget(prey, 10.0f);
    int32_t frames = 0;
    while (hunter.State() != kStateStop && frames < 200) {
        Steps(field, 1);
        ++frames;
    }
    EXPECT_EQ(hunter.LastResult(), kResultArrived);
    // The range is kept between the rims, so the centres may be 16 + 16 + 10 = 42 apart.
    EXPECT_LE((hunter.Position() - prey.Position()).Length(), 16.0f + 16.0f + 10.0f);
    EXPECT_EQ(hunter.GetCommandResult(kCommandTarget, 1, 10), kResultArrived);
}

TEST(UnitsTest, StepsWriteWalkRecordsForMovingUnits) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(3, 0.0f, 0.0f));
    unit.MoveTo({100.0f, 0.0f});
    // Drops the records of creation and MoveTo, so the count below is about the two steps.
    Records(field);
    Steps(field, 2);
    const std::vector<MovementInfo> records = Records(field);
    ASSERT_EQ(records.size(), 1u);  // the later WALK record only
    EXPECT_EQ(records[0].kind, MovementInfo::kWalk);
    EXPECT_EQ(records[0].x, 20.0f);
}

TEST(UnitsTest, FrameRateChangesRescaleSpeeds) {
    BattleField field = MakeField();
    Unit& unit = Add(field, Record(1, 0.0f, 0.0f));
    // Speeds are kept per frame, so twice the rate halves them: 300 / 60 = 5 and 3 / 60 = 0.05.
    field.SetFrameRate(60);
    EXPECT_FLOAT_EQ(unit.Speed(), 5.0f);
    EXPECT_FLOAT_EQ(unit.SecondarySpeed(), 5.0f);
    EXPECT_FLOAT_EQ(unit.SteeringSpeed(), 0.05f);
}

TEST(UnitsTest, StraightMovesAndSidesteps) {
    BattleField field = MakeField();
    UnitRegistrationInfo own = Record(1, 0.0f, 0.0f, 16);
    own.dynamic_obstacle_group = 1;
    UnitRegistrationInfo other = Record(2, 60.0f, 0.0f, 16);
    other.dynamic_obstacle_group = 1;
    Unit& unit = Add(field, own);
    // Both places are set again once both units exist, so the moves below start from exact points.
    Add(field, other).SetPosition({60.0f, 0.0f});
    unit.SetPosition({0.0f, 0.0f});
    EXPECT_EQ(unit.MoveStraight(0.0f, 2.0f, true), (Vector2{20.0f, 0.0f}));
    // The other unit's footprint is in the way: checked moves stop, unchecked ones pass units.
    EXPECT_EQ(unit.MoveStraight(0.0f, 4.0f, true), (Vector2{20.0f, 0.0f}));
    // Unchecked, the move even ends on the other unit's own spot.
    EXPECT_EQ(unit.MoveStraight(0.0f, 4.0f, false), (Vector2{60.0f, 0.0f}));
    // The bit must not remain set after the unchecked move.
    EXPECT_EQ(unit.FlagWord() & kUnitNoObstacle, 0u);

    BattleField open = MakeField();
    Unit& walker = Add(open, Record(1, 0.0f, 0.0f, 16));
    GadgetTemplate rock;
    rock.id = 1;
    rock.type = kGadgetStaticObstacles;
    rock.r = 8;
    rock.obs = {{32.0f, 0.0f}};
    ASSERT_TRUE(open.AddGadgets(rock));
    // The rock stands on the x axis, and a plain step at heading 0 would keep y at 0, so another y
    // proves the detour.
    const Vector2 moved = walker.MoveOneStep(0.0f, 3.0f);
    EXPECT_NE(moved.y, 0.0f);  // a side step around the rock
    EXPECT_EQ(open.Grid()->GetCellFlags(moved) & walker.WalkMask(), 0);
}

TEST(UnitsTest, LatchingSticksAndSettlesWithAStop) {
    BattleField field = MakeField();
    Unit& target = Add(field, Record(1, 200.0f, 0.0f));
    Unit& unit = Add(field, Record(2, 0.0f, 0.0f));
    unit.Latching(target, 10.0f);
    EXPECT_EQ(unit.State(), kStateLatching);
    Records(field);
    Steps(field, 1);
    // One frame covers the whole way, whatever the unit's 10 a frame: 200 - 16 - 16 - 10 = 158
    // leaves both radii and the range between the centres.
    EXPECT_EQ(unit.Position(), (Vector2{158.0f, 0.0f}));
    EXPECT_EQ(unit.SubMode(), 1);
    for (const MovementInfo& record : Records(field)) {
        EXPECT_EQ(record.kind, MovementInfo::kWalk);  // syncs make no record
    }
    // The second frame finds the unit in place: the sub mode falls back to 0 and the stop is
    // reported first.
    Steps(field, 1);
    EXPECT_EQ(unit.SubMode(), 0);
    std::vector<MovementInfo> records = Records(field);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().kind, MovementInfo::kStop);
    EXPECT_EQ(records.front().id, 2);
}

// Between near and far the pursuit speed runs from the minimum up to the full speed.
TEST(UnitsTest, PursuitSlowsDownNearTheTarget) {
    struct Case {
        float nearDistance;
        float farDistance;
        float minimum;
        float expected;  // the length of the first frame's step from 300 away
    };
    // The minimum is given per second, so 60 is 2 a frame. At 300 the first case is halfway
    // between 100 and 500, which gives 2 + 0.5 * 8 = 6.
    const Case cases[] = {
        {100.0f, 500.0f, 60.0f, 2.0f + (300.0f - 100.0f) / 400.0f * 8.0f},  // on: 2 .. 10 a frame
        {400.0f, 500.0f, 60.0f, 2.0f},                                      // nearer than near
        {100.0f, 200.0f, 60.0f, 10.0f},                                     // farther than far
        {5.0f, 500.0f, 60.0f, 10.0f},                                       // near not above 5: off
        {100.0f, 500.0f, 600.0f, 10.0f},                                    // minimum not below speed: off
    };
    for (const Case& c : cases) {
        BattleField field = MakeField();
        Unit& target = Add(field, Record(1, 300.0f, 0.0f));
        Unit& unit = Add(field, Record(2, 0.0f, 0.0f));
        unit.SetTargetObject(target, 0.0f, c.nearDistance, c.farDistance, c.minimum);
        Steps(field, 1);
        // The unit starts at the origin, so its position's length after one frame is the step
        // itself.
        EXPECT_NEAR(unit.Position().Length(), c.expected, 1e-4f) << c.nearDistance << " " << c.farDistance;
    }
}

TEST(UnitsTest, FollowingWithAnOffsetKeepsBesideTheTarget) {
    BattleField field = MakeField();
    Unit& leader = Add(field, Record(1, 0.0f, 0.0f));
    Unit& follower = Add(field, Record(2, -300.0f, -200.0f));
    leader.MockSetOrientation(1.5707964f);
    // The quarter turn takes (0, -100) to (100, 0), which is where the follower has to end up.
    follower.PathFollowingWithOffset(leader, {0.0f, -100.0f});  // turned: 100 to the leader's right
    // The command range is the offset's length.
    EXPECT_FLOAT_EQ(follower.CommandRange(), 100.0f);
    int32_t frames = 0;
    while (follower.State() != kStatePending && frames < 200) {
        Steps(field, 1);
        ++frames;
    }
    ASSERT_EQ(follower.State(), kStatePending);
    // 576 is 24 squared: the follower may pause up to 24 from its place.
    EXPECT_LE((follower.Position() - Vector2{100.0f, 0.0f}).LengthSquared(), 576.0f);
}

// The debug words reach units: "god" switches far-move teleports, "speed" sets a speed, "unit"
// describes, and the dump counts units by priority and faction.
TEST(UnitsTest, DebugWordsReachUnits) {
    BattleField field = MakeField();
    UnitRegistrationInfo record = Record(3, 100.0f, 50.0f);
    record.faction = 1;
    Unit& unit = Add(field, record);
    // With no further argument the word switches the option on; a trailing 0 switches it off.
    EXPECT_EQ(field.Exec("god 3"), "OK");
    EXPECT_EQ(unit.FlagWord() & kUnitTeleportFarMoves, kUnitTeleportFarMoves);
    EXPECT_EQ(field.Exec("god 3 0"), "OK");
    EXPECT_EQ(unit.FlagWord() & kUnitTeleportFarMoves, 0u);
    // The option number is checked as well: 2 is refused and 1 accepted.
    EXPECT_FALSE(unit.OnDebugOptions(2, {{"on", true}}));
    EXPECT_TRUE(unit.OnDebugOptions(1, {{"off", true}}));
    EXPECT_EQ(unit.FlagWord() & kUnitTeleportFarMoves, 0u);
    EXPECT_EQ(field.Exec("speed 3 600"), "OK");
    EXPECT_FLOAT_EQ(unit.Speed(), 20.0f);
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    // For an unknown unit the answer is empty and the reason goes to the log.
    EXPECT_EQ(field.Exec("speed 4 600"), "");
    EXPECT_TRUE(log.Contains("Line 611: Unit id = 4 not exist"));
    unit.SetCommand(kCommandMoveXY, 300, 50);
    unit.MoveTo({300.0f, 50.0f});
    // Serves the waiting path request, whose bit would otherwise show in the flag word, expected
    // to be 0 below.
    field.Paths().ServeRequests(1);
    const std::string text = field.Exec("unit 3");
    // rfind with position 0 tests for a prefix. The speed is printed per second, 600, and the
    // velocity per frame, 20; the sight mask's value is left open.
    EXPECT_EQ(text.rfind("id: 3\npos: (100, 50, 0)\nvelocity: (20.00, 0.00)\nspeed: 600\nradius: 16 (1)\n"
                         "orientation: 0.00 0.00 0.00\nsight: 0 0\npriority: 2\nsight mask: ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\nflag: 0x00000000\nfaction: 1\nstatus: MOVING, MOVING\ncmd: MOVE_XY (300, 50) In "
                        "Progress\ntiles: "),
              std::string::npos)
        << text;
    // Again a prefix test, so lines after the count for faction 1 may change freely.
    EXPECT_EQ(field.DumpText().rfind("units: 1\nbullets: 0\nbuildings: 0\ntrees: 0\npriority 0: 0\npriority 1: "
                                     "0\npriority 2: 1\nfaction 0: 0\nfaction 1: 1\n",
                                     0),
              0u);
}

}  // namespace units_test
}  // namespace zubo::game
