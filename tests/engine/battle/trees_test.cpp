/*
 * Follows trees through a BattleField: adding one clamps it onto the map, stores it under its id,
 * enters it in a hash, marks the grid and the vision map, and calls the shover for units nearby.
 * Removing it has to undo the grid and vision marks exactly, which the tests check by comparing
 * digests or cell values from before and after. The field has no tree manager until the first tree
 * is added, and queries answer differently in that state. A tree needs a radius to mark the grid,
 * and both a sight height and a sight radius to change vision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"
#include "engine/battle/tree_manager.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace trees_test {

#include "battle_maps.inc"

// The vision map: 48 x 40 tiles of 25 over (-600, -500) .. (600, 500).
BattleField MakeField() { return BattleField("vision", kVisionMap, 0, {}); }

// The default radius and sight of 0 give a point tree that touches neither the grid nor vision,
// whatever its height.
TreeRegistrationInfo TreeAt(int32_t id, float x, float z, float radius = 0.0f, float sight = 0.0f,
                            int32_t height = 230) {
    TreeRegistrationInfo record;
    record.id = id;
    record.x = x;
    record.z = z;
    record.radius = radius;
    record.radius_sight = sight;
    record.height = height;
    return record;
}

std::string GridDigest(const Tiling& grid) {
    StateDigest digest;
    grid.Digest(digest);
    return digest.Finish();
}

std::string VisionDigest(const FieldOfVision& vision) {
    StateDigest digest;
    vision.Digest(digest);
    return digest.Finish();
}

// With no manager there is nothing to ask, so the field reports a tree at any point, and
// AggregateTrees succeeds without adding ids, even for a null list. An empty manager answers
// otherwise: after the last removal HasTreeAround is false.
TEST(TreesTest, WithoutATreeManagerTreesStandEverywhere) {
    BattleField field = MakeField();
    ASSERT_TRUE(field.Initialized());
    EXPECT_EQ(field.Trees(), nullptr);
    EXPECT_TRUE(field.HasTreeAround({0.0f, 0.0f}, 1.0f));
    EXPECT_EQ(field.NumTreesAround({0.0f, 0.0f}, 1.0f), 1);
    std::vector<int32_t> ids;
    EXPECT_TRUE(field.AggregateTrees({0.0f, 0.0f}, 100.0f, &ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(field.AggregateTrees({0.0f, 0.0f}, 100.0f, nullptr));
    EXPECT_FALSE(field.RemoveTree(1));
}

TEST(TreesTest, CountingIsStrictAndAggregatingInclusive) {
    BattleField field = MakeField();
    ASSERT_TRUE(field.AddTree(TreeAt(1, 100.0f, 100.0f, 10.0f)));
    ASSERT_TRUE(field.AddTree(TreeAt(2, -200.0f, 100.0f)));
    // Counting compares the distance to the tree's centre with the radius and ignores the tree's
    // own size: 29 < 30 counts, 30 does not. Aggregating adds the tree's radius and accepts
    // equality: tree 1 is found up to 30 + 10 = 40 away, at x = 140, but not at 141.
    const struct {
        Vector2 point;
        float radius;
        bool counted;
        std::vector<int32_t> aggregated;
    } cases[] = {
        {{130.0f, 100.0f}, 30.0f, false, {1}},  // the centre at exactly the radius
        {{140.0f, 100.0f}, 30.0f, false, {1}},  // the circles touch
        {{141.0f, 100.0f}, 30.0f, false, {}},   // they do not
        {{129.0f, 100.0f}, 30.0f, true, {1}},
        {{-200.0f, 130.0f}, 30.0f, false, {2}},  // radius 0: the circle is the point
        {{-200.0f, 131.0f}, 30.0f, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(field.HasTreeAround(c.point, c.radius), c.counted);
        EXPECT_EQ(field.NumTreesAround(c.point, c.radius), c.counted ? 1 : 0);
        std::vector<int32_t> ids;
        EXPECT_TRUE(field.AggregateTrees(c.point, c.radius, &ids));
        EXPECT_EQ(ids, c.aggregated);
    }
    EXPECT_FALSE(field.AggregateTrees({0.0f, 0.0f}, 10.0f, nullptr));
}

TEST(TreesTest, ADuplicateIdKeepsTheFirstTree) {
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    BattleField field = MakeField();
    ASSERT_TRUE(field.AddTree(TreeAt(5, 10.0f, 20.0f)));
    EXPECT_FALSE(field.AddTree(TreeAt(5, 300.0f, 300.0f, 50.0f)));
    EXPECT_TRUE(log.Contains("id = 5 already exist"));
    EXPECT_EQ(field.Trees()->Count(), 1u);
    EXPECT_EQ(field.Trees()->Find(5)->Position(), (Vector2{10.0f, 20.0f}));
    EXPECT_EQ(field.Trees()->Hash().UsedEntries(), 1);
}

TEST(TreesTest, ATreeOutsideTheMapMovesOntoItsEdgeTowardTheOrigin) {
    BattleField field = MakeField();
    const Vector2 high = field.Grid()->InnerMaximumCorner();
    const Vector2 low = field.Grid()->InnerMinimumCorner();
    const struct {
        Vector2 asked;
        Vector2 placed;
    } cases[] = {
        {{2000.0f, 0.0f}, {high.x, 0.0f}},
        {{0.0f, -3000.0f}, {0.0f, low.y}},
        {{100.0f, 100.0f}, {100.0f, 100.0f}},
    };
    int32_t id = 1;
    for (const auto& c : cases) {
        ASSERT_TRUE(field.AddTree(TreeAt(id, c.asked.x, c.asked.y)));
        // On the edge, to float rounding of the walk along the segment.
        EXPECT_NEAR(field.Trees()->Find(id)->Position().x, c.placed.x, 1e-3f);
        EXPECT_NEAR(field.Trees()->Find(id)->Position().y, c.placed.y, 1e-3f);
        // The two checks before this compare with the ideal edge and allow for rounding; this one
        // is exact, since the tree has to stand just where ClampToInner puts it.
        EXPECT_EQ(field.Trees()->Find(id)->Position(), field.Grid()->ClampToInner({0.0f, 0.0f}, c.asked));
        ++id;
    }
}

TEST(TreesTest, AggregateTreesCollectsAtMost256AndRefusesPointsOffTheMap) {
    testing::EngineWideLog log;
    log.SetMinLevel(0);
    BattleField field = MakeField();
    // Twenty columns and fifteen rows, 10 apart, cover x 0 to 190 and y 0 to 140. The farthest
    // tree is about 122 from (100, 70), so all 300 lie within 400: the list stops at 256 and the
    // count does not.
    for (int32_t id = 0; id < 300; ++id) {
        ASSERT_TRUE(
            field.AddTree(TreeAt(id, static_cast<float>(id % 20) * 10.0f, static_cast<float>(id / 20) * 10.0f)));
    }
    std::vector<int32_t> ids;
    EXPECT_TRUE(field.AggregateTrees({100.0f, 70.0f}, 400.0f, &ids));
    EXPECT_EQ(ids.size(), 256u);
    EXPECT_EQ(field.NumTreesAround({100.0f, 70.0f}, 400.0f), 300);
    ids.clear();
    EXPECT_FALSE(field.AggregateTrees({900.0f, 0.0f}, 10.0f, &ids));
    EXPECT_TRUE(log.Contains("AggregateTrees out of Map Boundary! (900.0, 0.0)"));
    EXPECT_TRUE(ids.empty());
}

TEST(TreesTest, TreesMarkTheGridAndSightUntilRemoved) {
    BattleField field = MakeField();
    const FieldOfVision& vision = *field.Vision();
    const std::string grid = GridDigest(*field.Grid());
    // The vision map's cells are 20 wide from (-600, -500): (50, 50) is column 32, row 27.
    const size_t cell = 27 * 60 + 32;
    // The base height is scaled and cut toward zero to a whole number. A tree's sight height is
    // counted from this ground, so 230 becomes 230 + ground.
    const int16_t ground = static_cast<int16_t>(
        std::trunc(static_cast<float>(vision.CellLayers().baseHeights[cell]) * vision.HeightScale()));
    ASSERT_TRUE(field.AddTree(TreeAt(3, 50.0f, 50.0f, 40.0f, 75.0f, 0x10000 + 230)));
    const Tree& tree = *field.Trees()->Find(3);
    EXPECT_EQ(tree.SightHeight(), 230);  // the low 16 bits
    EXPECT_NE(field.Grid()->GetCellFlags({50.0f, 50.0f}) & kCellObstacleFirst, 0);
    EXPECT_EQ(vision.CellLayers().treeCounts[cell], 1);
    EXPECT_EQ(vision.CellLayers().sightHeights[cell], 230 + ground);
    EXPECT_FALSE(field.RemoveTree(4));
    EXPECT_TRUE(field.RemoveTree(3));
    EXPECT_EQ(GridDigest(*field.Grid()), grid);
    EXPECT_EQ(vision.CellLayers().treeCounts, std::vector<uint8_t>(vision.CellLayers().treeCounts.size(), 0));
    // The sight height falls back to the ground's.
    EXPECT_EQ(vision.CellLayers().sightHeights[cell], ground);
    EXPECT_EQ(field.Trees()->Hash().UsedEntries(), 0);
    EXPECT_FALSE(field.HasTreeAround({50.0f, 50.0f}, 10.0f));

    // No sight height or no sight radius: sight stays as it was.
    const std::string sight = VisionDigest(vision);
    // 0x10000 has none of its low 16 bits set, so this sight height is 0, and the next tree has a
    // sight radius of 0. Both have radius 0 as well, so the grid digest must not change either.
    ASSERT_TRUE(field.AddTree(TreeAt(4, 50.0f, 50.0f, 0.0f, 75.0f, 0x10000)));
    ASSERT_TRUE(field.AddTree(TreeAt(5, 50.0f, 50.0f, 0.0f, 0.0f, 230)));
    EXPECT_EQ(VisionDigest(vision), sight);
    EXPECT_EQ(GridDigest(*field.Grid()), grid);
}

TEST(TreesTest, DescriptionsAndTheUnitWord) {
    BattleField field = MakeField();
    // The numbers in the text are cut toward zero, not rounded: 100.7 becomes 100, -50.2 becomes
    // -50 and 40.9 becomes 40. Only the orientation keeps two decimals.
    TreeRegistrationInfo record = TreeAt(7, 100.7f, -50.2f, 40.9f, 75.5f);
    record.o = 1.5f;
    ASSERT_TRUE(field.AddTree(record));
    const std::string text = "id: 7\npos: (100, -50)\nradius: 40\norientation: 1.50\nsight: 75";
    EXPECT_EQ(field.Trees()->Find(7)->Describe(), text);
    EXPECT_EQ(field.Exec("unit 7"), text);
    EXPECT_EQ(field.Exec("unit 8"), "id not exist");
    EXPECT_NE(field.Exec("p").find("trees: 1\n"), std::string::npos);
}

// A unit as the hash sees it.
struct StandInUnit : ISpatialObject {
    StandInUnit(int32_t id, Vector2 position, float radius) : id(id), position(position), radius(radius) {}
    int32_t Id() const override { return id; }
    Vector2 Position() const override { return position; }
    float Radius() const override { return radius; }
    int32_t id;
    Vector2 position;
    float radius;
};

TEST(TreesTest, ANewTreeShovesTheUnitsInItsBox) {
    BattleField field = MakeField();
    // The tree at x = 110 with radius 45 has a box from 65 to 155. Unit 2 spans 145 to 165 and
    // overlaps it; unit 3 spans 156 to 176 and misses it by 1.
    std::deque<StandInUnit> units;
    units.emplace_back(1, Vector2{100.0f, 100.0f}, 10.0f);  // inside
    units.emplace_back(2, Vector2{155.0f, 100.0f}, 10.0f);  // its box reaches the tree's
    units.emplace_back(3, Vector2{166.0f, 100.0f}, 10.0f);  // beyond
    units.emplace_back(4, Vector2{400.0f, 100.0f}, 10.0f);
    for (StandInUnit& unit : units) {
        field.UnitHash()->InsertIntoHash(unit, unit.radius);
    }
    std::vector<int32_t> shoved;
    field.SetUnitShover([&](ISpatialObject& unit) { shoved.push_back(unit.Id()); });
    ASSERT_TRUE(field.AddTree(TreeAt(1, 110.0f, 100.0f, 45.0f)));
    std::sort(shoved.begin(), shoved.end());
    EXPECT_EQ(shoved, (std::vector<int32_t>{1, 2}));
    // Radii below 2 shove nobody.
    shoved.clear();
    ASSERT_TRUE(field.AddTree(TreeAt(2, 100.0f, 100.0f, 1.5f)));
    EXPECT_TRUE(shoved.empty());
}

TEST(TreesTest, MemoryCountsTheTreeHash) {
    BattleField field = MakeField();
    // Taken before the first tree, so the whole tree manager, with 60 bytes for each of the two
    // trees and 20 more, appears in the difference.
    const uint64_t before = field.GetMemoryUsed();
    ASSERT_TRUE(field.AddTree(TreeAt(1, 0.0f, 0.0f)));
    ASSERT_TRUE(field.AddTree(TreeAt(2, 10.0f, 0.0f)));
    EXPECT_EQ(field.Trees()->GetMemoryUsed(), field.Trees()->Hash().GetMemoryUsed() + 2 * 60 + 20);
    EXPECT_EQ(field.GetMemoryUsed(), before + field.Trees()->GetMemoryUsed());
}

TEST(TreesTest, NanAndHugeTreesStayBounded) {
    BattleField field = MakeField();
    const float nan = std::nanf("");
    const std::string grid = GridDigest(*field.Grid());
    // Each of these trees is accepted, so it can be removed by id later. Marks from a NaN or huge
    // radius have to come off again just as others do, or the digest would differ.
    const TreeRegistrationInfo trees[] = {TreeAt(1, nan, 0.0f, 30.0f, 75.0f), TreeAt(2, 0.0f, 0.0f, 1e30f, 1e30f),
                                          TreeAt(3, 1e30f, -1e30f, nan, nan), TreeAt(4, 10.0f, 10.0f, 5.0f, 3e9f)};
    for (const TreeRegistrationInfo& tree : trees) {
        EXPECT_TRUE(field.AddTree(tree));
    }
    (void)field.HasTreeAround({0.0f, 0.0f}, 1e30f);
    (void)field.NumTreesAround({nan, 0.0f}, 1e30f);
    std::vector<int32_t> ids;
    EXPECT_TRUE(field.AggregateTrees({0.0f, 0.0f}, 1e30f, &ids));
    for (const TreeRegistrationInfo& tree : trees) {
        EXPECT_TRUE(field.RemoveTree(tree.id));
    }
    EXPECT_EQ(GridDigest(*field.Grid()), grid);
    EXPECT_EQ(field.Trees()->Hash().UsedEntries(), 0);
}

// With too short a map neither the tree manager nor the unit hash is there. AddTree refuses, and
// HasTreeAround still answers true, as in a working field without a manager.
TEST(TreesTest, AFailedBattlefieldTakesNoTree) {
    const std::vector<uint8_t> shortMap(50, 0);
    BattleField field("broken", shortMap, 0, {});
    ASSERT_FALSE(field.Initialized());
    EXPECT_FALSE(field.AddTree(TreeAt(1, 0.0f, 0.0f)));
    EXPECT_TRUE(field.HasTreeAround({0.0f, 0.0f}, 5.0f));
    EXPECT_EQ(field.UnitHash(), nullptr);
}

}  // namespace trees_test
}  // namespace zubo::game
