#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/building.h"
#include "engine/battle/building_manager.h"
#include "engine/battle/bullet.h"
#include "engine/battle/bullet_manager.h"
#include "engine/battle/regions.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace objects_test {

#include "battle_maps.inc"
#include "bullet_expectations.inc"

constexpr float kFrameMs = 1000.0f / 30.0f + 0.01f;

BattleField OpenField() { return BattleField("open", kOpenMap, 0, {}); }

Unit& AddUnit(BattleField& field, int32_t id, Vector2 at, int32_t faction = 0) {
    UnitRegistrationInfo record;
    record.id = id;
    record.x = at.x;
    record.z = at.y;
    record.radius = 16;
    record.faction = faction;
    record.dynamic_obstacle_group = 1;
    EXPECT_TRUE(field.AddUnit(record));
    return *field.FindUnit(id);
}

BuildingRegistrationInfo BuildingRecord(int32_t id, Vector2 at, int32_t radius) {
    BuildingRegistrationInfo record;
    record.id = id;
    record.x = at.x;
    record.z = at.y;
    record.radius = radius;
    record.w = 3.0f;
    return record;
}

std::string GridDigest(const Tiling& grid) {
    StateDigest digest;
    grid.Digest(digest);
    return digest.Finish();
}

size_t RecordCount(BattleField& field) {
    std::vector<MovementInfo> records;
    field.GetAllMovementInfo(records, 0, 0);
    field.CleanupMovementInfoPool();
    return records.size();
}

TEST(ObjectsTest, BuildingsMarkTheGridAndShoveUnits) {
    BattleField field = OpenField();
    const std::string empty = GridDigest(*field.Grid());
    Unit& unit = AddUnit(field, 1, {30.0f, 0.0f});
    const std::string withUnit = GridDigest(*field.Grid());
    ASSERT_TRUE(field.AddBuilding(BuildingRecord(1, {0.0f, 0.0f}, 0)));
    EXPECT_EQ(GridDigest(*field.Grid()), withUnit);  // radius 0: no mark, no shove
    EXPECT_EQ(unit.Position(), (Vector2{30.0f, 0.0f}));
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    EXPECT_FALSE(field.AddBuilding(BuildingRecord(1, {0.0f, 0.0f}, 30)));
    EXPECT_TRUE(log.Contains("id = 1 already exist"));
    ASSERT_TRUE(field.AddBuilding(BuildingRecord(2, {0.0f, 0.0f}, 30)));
    EXPECT_GT(unit.Position().Length(), 35.0f);  // shoved out of the footprint (cells within r + 5)
    EXPECT_EQ(field.Grid()->GetCellFlags({0.0f, 0.0f}) & (kCellObstacleFirst | kCellObstacleSecond),
              kCellObstacleFirst);
    EXPECT_EQ(field.Buildings()->Hash().UsedEntries(), 5);  // one cell, then four of 1000
    EXPECT_TRUE(field.RemoveBuilding(2));
    EXPECT_FALSE(field.RemoveBuilding(2));
    field.RemoveUnit(1);
    field.RemoveBuilding(1);
    EXPECT_EQ(GridDigest(*field.Grid()), empty);
    BuildingRegistrationInfo blocker = BuildingRecord(3, {300.0f, 0.0f}, 30);
    blocker.blocker = true;
    ASSERT_TRUE(field.AddBuilding(blocker));
    EXPECT_EQ(field.Grid()->GetCellFlags({300.0f, 0.0f}) & (kCellObstacleFirst | kCellObstacleSecond),
              kCellObstacleSecond);
}

TEST(ObjectsTest, BuildingsTurn) {
    BattleField field = OpenField();
    ASSERT_TRUE(field.AddBuilding(BuildingRecord(1, {0.0f, 0.0f}, 20)));
    Building& building = *field.FindBuilding(1);
    RecordCount(field);
    // Within 0.01: no turn, the state stays.
    building.TurnToward({0.005f, 0.0f});
    EXPECT_EQ(building.TurnState(), Building::kTurnIdle);
    building.TurnToward({0.0f, 100.0f});
    EXPECT_EQ(building.TurnState(), Building::kTurning);
    EXPECT_FLOAT_EQ(building.TurnRate(), 0.1f);
    EXPECT_EQ(RecordCount(field), 1u);
    EXPECT_NE(building.Describe().find("\nstatus: Turing"), std::string::npos);
    for (int32_t frame = 0; frame < 20; ++frame) {
        field.Update(kFrameMs);
    }
    EXPECT_EQ(building.TurnState(), Building::kTurnIdle);
    EXPECT_FLOAT_EQ(building.Orientation(), 1.5707964f);
    EXPECT_NE(building.Describe().find("\nstatus: Stop"), std::string::npos);
    // Tracking: a move of less than 10 degrees makes no new record.
    Unit& unit = AddUnit(field, 5, {0.0f, 500.0f});
    building.SetTarget(unit);
    RecordCount(field);
    field.Update(kFrameMs);
    EXPECT_EQ(RecordCount(field), 0u);  // the aim is within 10 degrees of the orientation
    unit.SetPosition({60.0f, 500.0f});  // 6.8 degrees
    field.Update(kFrameMs);
    EXPECT_EQ(RecordCount(field), 0u);
    unit.SetPosition({500.0f, 500.0f});
    field.Update(kFrameMs);
    EXPECT_EQ(RecordCount(field), 1u);
    EXPECT_EQ(building.TurnState(), Building::kTurning);
    // Removing the tracked unit stops the building at once.
    field.RemoveUnit(5);
    EXPECT_EQ(building.TurnState(), Building::kTurnIdle);
    EXPECT_EQ(building.Target(), nullptr);
    // A building's settings and sight spot.
    EXPECT_TRUE(field.SetFaction(1, 9));
    EXPECT_EQ(building.Faction(), 3);
    EXPECT_TRUE(field.SetInvisible(1, true));
    EXPECT_NE(building.FlagWord() & kUnitInvisible, 0u);
    EXPECT_TRUE(field.AddSightSpot(1, 2, 200, false, 100, 9));
    EXPECT_EQ(field.Exec("unit 1").rfind("id: 1\npos: (0, 0, ", 0), 0u);
    // "unit" with a radius: the ids Aggregate finds around the object, of any faction.
    AddUnit(field, 6, {30.0f, 0.0f}, 2);
    AddUnit(field, 7, {0.0f, 60.0f}, 1);
    EXPECT_EQ(field.Exec("unit 1 50"), " 1 6 7");  // the building itself too, nearest first
    EXPECT_EQ(field.Exec("unit 6 1"), " 6");
    EXPECT_EQ(field.Exec("unit 1 2"), " 1");
    EXPECT_EQ(field.Exec("unit 44 50"), "id not exist");
    // Removing the building leaves a spot record that keeps its area seen for a while.
    const std::string before = field.Vision()->Describe();
    EXPECT_TRUE(field.RemoveBuilding(1));
    EXPECT_NE(field.Vision()->Describe(), before);
}

// The trajectories agree frame by frame with numpy's evaluation of the formulas.
// Debug texts longer than one formatted line (1023 characters) come whole.
TEST(ObjectsTest, LongDebugTextsAreNotCut) {
    BattleField field = OpenField();
    for (int32_t id = 1000; id < 1300; ++id)
        AddUnit(field, id, {0.0f, 0.0f});
    // Aggregate's ids, five characters each.
    const std::string around = field.Exec("unit 1000 100");
    EXPECT_GT(around.size(), 1023u);
    EXPECT_EQ(around.size() % 5, 0u);
    // One line a pathing priority up to the highest.
    UnitRegistrationInfo record;
    record.id = 2000;
    record.radius = 16;
    record.priority = 120;
    ASSERT_TRUE(field.AddUnit(record));
    const std::string dump = field.Exec("p");
    EXPECT_NE(dump.find("priority 120: 1\n"), std::string::npos);
    EXPECT_NE(dump.find("\npeak pool size: "), std::string::npos);
    EXPECT_NE(dump.find("update time max: "), std::string::npos);
}

TEST(ObjectsTest, BulletsFollowTheirFormulasFrameByFrame) {
    const auto ulps = [](float a, uint32_t expected) {
        const auto ordered = [](uint32_t bits) {
            return (bits & 0x80000000u) != 0 ? -static_cast<int64_t>(bits & 0x7fffffffu) : static_cast<int64_t>(bits);
        };
        return std::llabs(ordered(std::bit_cast<uint32_t>(a)) - ordered(expected));
    };
    struct Run {
        const char* name;
        std::span<const BulletFrame> frames;
        BulletRegistrationInfo record;
    };
    const auto record = [](float x, float z, float tx, float ty, int32_t speed, int32_t type, int32_t rz,
                           int32_t target) {
        BulletRegistrationInfo r;
        r.id = 1;
        r.x = x;
        r.z = z;
        r.target_x = tx;
        r.target_y = ty;
        r.speed = speed;
        r.type = type;
        r.rz = rz;
        r.target_id = target;
        return r;
    };
    const Run runs[] = {
        {"straight", kStraightBulletFrames, record(-300.0f, 120.0f, 410.5f, -250.25f, 450, 0, 0, 0)},
        {"guided", kGuidedBulletFrames, record(-200.0f, -350.0f, 0.0f, 0.0f, 600, 0, 0, 7)},
        {"ellipse", kEllipseBulletFrames, record(-100.0f, -200.0f, 300.0f, 100.0f, 600, 3, 80, 0)},
        {"archimedean", kArchimedeanBulletFrames, record(10.0f, 20.0f, 310.0f, -180.0f, 300, 4, 90, 0)},
        {"archimedean, rz 0", kArchimedeanStraightFrames, record(10.0f, 20.0f, 310.0f, -180.0f, 300, 4, 0, 0)},
    };
    for (const Run& run : runs) {
        BattleField field = OpenField();
        AddUnit(field, 7, {250.0f, 300.0f});
        ASSERT_TRUE(field.AddBullet(run.record)) << run.name;
        const Bullet& bullet = *field.FindBullet(1);
        for (size_t frame = 0; frame < run.frames.size(); ++frame) {
            EXPECT_EQ(field.GetBulletStatus(1), kBulletApproaching) << run.name << " " << frame;
            field.Update(kFrameMs);
            const BulletFrame& expected = run.frames[frame];
            EXPECT_LE(ulps(bullet.Position().x, expected.x), 4) << run.name << " frame " << frame;
            EXPECT_LE(ulps(bullet.Position().y, expected.y), 4) << run.name << " frame " << frame;
            EXPECT_LE(ulps(bullet.Orientation(), expected.orientation), 4) << run.name << " frame " << frame;
        }
        EXPECT_EQ(field.GetBulletStatus(1), kBulletHitted) << run.name;
    }
}

TEST(ObjectsTest, BulletArrivalsAndTargets) {
    BattleField field = OpenField();
    Unit& target = AddUnit(field, 7, {300.0f, 0.0f});
    AddUnit(field, 8, {-300.0f, 0.0f});
    ASSERT_TRUE(field.AddBuilding(BuildingRecord(4, {0.0f, 400.0f}, 20)));
    BulletRegistrationInfo r;
    r.speed = 300;  // 10 a frame
    // A straight bullet exactly one step from its end arrives in that step.
    r.id = 1;
    r.target_x = 10.0f;
    ASSERT_TRUE(field.AddBullet(r));
    // A guided one exactly one step from its target moves onto it, and arrives in the next step.
    r.id = 2;
    r.x = 290.0f;
    r.target_id = 7;
    ASSERT_TRUE(field.AddBullet(r));
    // Fired at its own start: arrived before any step.
    r.id = 3;
    r.x = 300.0f;
    r.target_id = 0;
    r.target_x = 300.0f;
    ASSERT_TRUE(field.AddBullet(r));
    EXPECT_EQ(field.GetBulletStatus(3), kBulletHitted);
    field.Update(kFrameMs);
    EXPECT_EQ(field.GetBulletStatus(1), kBulletHitted);
    EXPECT_EQ(field.FindBullet(1)->Position(), (Vector2{10.0f, 0.0f}));
    EXPECT_EQ(field.GetBulletStatus(2), kBulletApproaching);
    EXPECT_EQ(field.FindBullet(2)->Position(), target.Position());
    field.Update(kFrameMs);
    EXPECT_EQ(field.GetBulletStatus(2), kBulletHitted);
    EXPECT_EQ(field.GetBulletStatus(99), kBulletDestroyed);
    // Kinds by type for a unit target: 1 straight, 2 smart, 3 ellipse, 0 and 4 guided.
    const struct {
        int32_t type;
        const char* kind;
    } kinds[] = {{0, "GuidedBullet"},
                 {1, "StraightBullet"},
                 {2, "SmartGuidedBullet"},
                 {3, "EllipseBullet"},
                 {4, "GuidedBullet"}};
    r.x = -200.0f;
    r.target_id = 7;
    for (const auto& k : kinds) {
        r.id = 10 + k.type;
        r.type = k.type;
        ASSERT_TRUE(field.AddBullet(r));
        EXPECT_EQ(field.FindBullet(r.id)->Describe(), k.kind) << k.type;
    }
    // A building target: straight to its position; a source ahead of a unit takes its faction.
    r.id = 20;
    r.type = 0;
    r.target_id = 4;
    r.source_id = 8;
    r.dx = 30;
    ASSERT_TRUE(field.AddBullet(r));
    EXPECT_EQ(field.FindBullet(20)->Describe(), "StraightBullet");
    EXPECT_EQ(field.FindBullet(20)->Position(), (Vector2{-270.0f, 0.0f}));
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    EXPECT_FALSE(field.AddBullet(r));
    EXPECT_TRUE(log.Contains("id_target = 20 already exist"));
    r.id = 21;
    r.source_id = 55;
    EXPECT_FALSE(field.AddBullet(r));
    EXPECT_TRUE(log.Contains("source_id = 55 not exist"));
    r.source_id = 0;
    r.target_id = 66;
    EXPECT_FALSE(field.AddBullet(r));
    EXPECT_TRUE(log.Contains("id_target = 66 not exist"));
    // The target unit goes: guided bullets go with it, the smart one flies on to where it was.
    field.Update(kFrameMs);
    const Vector2 last = target.Position();
    field.RemoveUnit(7);
    EXPECT_EQ(field.GetBulletStatus(10), kBulletDestroyed);
    EXPECT_EQ(field.GetBulletStatus(14), kBulletDestroyed);
    EXPECT_EQ(field.GetBulletStatus(12), kBulletApproaching);
    EXPECT_EQ(field.GetBulletStatus(11), kBulletApproaching);  // straight: flies on
    int32_t frames = 0;
    while (field.GetBulletStatus(12) == kBulletApproaching && frames < 100) {
        field.Update(kFrameMs);
        ++frames;
    }
    EXPECT_EQ(field.GetBulletStatus(12), kBulletHitted);
    EXPECT_EQ(field.FindBullet(12)->Position(), last);
    EXPECT_TRUE(field.RemoveBullet(12));
    EXPECT_EQ(field.GetBulletStatus(12), kBulletDestroyed);
}

GadgetTemplate RegionTemplate(int32_t id, int32_t type, std::vector<Position> points, int32_t r = 0, int32_t shape = 1,
                              int32_t faction = -1) {
    GadgetTemplate t;
    t.id = id;
    t.type = type;
    t.r = r;
    t.shape_type = shape;
    t.faction = faction;
    t.obs = std::move(points);
    return t;
}

TEST(ObjectsTest, RegionsAnswerPoints) {
    BattleField field = OpenField();
    const std::vector<Position> square{{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}};
    ASSERT_TRUE(field.AddRegion(RegionTemplate(9, kGadgetStaticRegion, square)));
    ASSERT_TRUE(
        field.AddRegion(RegionTemplate(4, kGadgetStaticRegion, {{50.0f, 50.0f}, {200.0f, 50.0f}, {50.0f, 200.0f}})));
    ASSERT_TRUE(field.AddRegion(RegionTemplate(1, kGadgetTrigger, square)));
    EXPECT_EQ(field.GetRegionID({60.0f, 60.0f}), 4);  // inside both: the smaller id; never the trigger
    EXPECT_EQ(field.GetRegionID({20.0f, 20.0f}), 9);
    EXPECT_EQ(field.GetRegionID({300.0f, 20.0f}), 0);
}

TEST(ObjectsTest, TriggersReportEnteringAndLeavingUnits) {
    BattleField field = OpenField();
    // A polygon trigger (r 0) of any faction, a square-shaped and a circle-shaped one of faction 1.
    const std::vector<Position> square{{0.0f, 0.0f}, {200.0f, 0.0f}, {200.0f, 200.0f}, {0.0f, 200.0f}};
    ASSERT_TRUE(field.AddGadgets(RegionTemplate(3, kGadgetTrigger, square)));
    ASSERT_TRUE(field.AddRegion(RegionTemplate(5, kGadgetTrigger, {{-500.0f, 0.0f}}, 10, 2, 1)));
    ASSERT_TRUE(field.AddRegion(RegionTemplate(6, kGadgetTrigger, {{500.0f, 0.0f}}, 10, 1, 1)));
    AddUnit(field, 1, {50.0f, 50.0f}, 0);
    AddUnit(field, 2, {150.0f, 150.0f}, 2);
    AddUnit(field, 3, {-491.0f, 9.0f}, 1);  // (9, 9) off a square of 10: inside
    AddUnit(field, 4, {-490.0f, -600.0f}, 1);
    AddUnit(field, 5, {509.0f, 0.0f}, 1);    // 9 off a circle of 10: inside
    AddUnit(field, 6, {500.0f, 300.0f}, 0);  // faction 0: never for trigger 6
    std::vector<TriggerEvent> events;
    field.UpdateTrigger(events);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].id, 3);  // in the order the triggers were made
    EXPECT_EQ(events[0].enter, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(events[1].id, 5);
    EXPECT_EQ(events[1].enter, (std::vector<int32_t>{3}));
    EXPECT_EQ(events[2].enter, (std::vector<int32_t>{5}));
    field.UpdateTrigger(events);
    EXPECT_TRUE(events.empty());                       // nothing changed
    field.FindUnit(4)->SetPosition({-500.0f, 10.0f});  // (10, 0): not inside a square of 10
    field.FindUnit(6)->SetPosition({505.0f, 0.0f});
    field.RemoveUnit(2);
    field.UpdateTrigger(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 3);
    EXPECT_EQ(events[0].leave, (std::vector<int32_t>{2}));
    EXPECT_TRUE(events[0].enter.empty());
    EXPECT_TRUE(field.RemoveGadgets(3));
    field.UpdateTrigger(events);
    EXPECT_TRUE(events.empty());
}

}  // namespace objects_test
}  // namespace zubo::game
