#include "engine/collision_2d/collision_map.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "engine/collision_2d/simple_container.h"

namespace zubo::collision_2d {
namespace {

using Ids = std::vector<int>;

constexpr int kAll = -1;

TEST(Collision2dMapTest, IdsStartAtOneAndAreNeverReused) {
    CollisionMap map;
    EXPECT_EQ(map.CreateColObj(0, 0, 1, 1, 0), 1);
    EXPECT_EQ(map.CreateStaticBlock(5, 5, 1), 2);
    EXPECT_TRUE(map.RemoveColObj(2));
    EXPECT_FALSE(map.RemoveColObj(2));
    EXPECT_FALSE(map.RemoveColObj(99));
    EXPECT_EQ(map.CreateColObj(0, 0, 1, 1, 0), 3);
}

TEST(Collision2dMapTest, The513thActiveObjectIsRefusedAndParkingMakesRoom) {
    CollisionMap map;
    for (int i = 0; i < SimpleContainer::kMaxActive; ++i) {
        ASSERT_EQ(map.CreateColObj(static_cast<float>(i), 0, 0.1f, 1, 0), i + 1);
    }
    EXPECT_EQ(map.CreateColObj(0, 0, 1, 1, 0), CollisionMap::kNoObject);
    EXPECT_EQ(map.CreateStaticBlock(0, 0, 1), CollisionMap::kNoObject);
    map.ChangeColStatus(7, kParked);
    EXPECT_EQ(map.CreateColObj(0, 0, 1, 1, 0), 513);
    // No room for the parked one: it stays parked (the literal rule took it out of the parked list
    // and left it claiming a slot it did not hold).
    const Circle aroundSeven(6, 0, 1);
    map.ChangeColStatus(7, kActive);
    EXPECT_EQ(map.QueryShape(aroundSeven, kAll, 0, false), Ids{7});
    EXPECT_EQ(map.QueryShape(aroundSeven, kAll, 0, true), (Ids{6, 8}));
    // Removing an active object makes room; the parked one then joins the active array at its end.
    EXPECT_TRUE(map.RemoveColObj(1));
    map.ChangeColStatus(7, kActive);
    EXPECT_EQ(map.QueryShape(aroundSeven, kAll, 0, false), Ids{});
    EXPECT_EQ(map.QueryShape(aroundSeven, kAll, 0, true), (Ids{6, 8, 7}));
    EXPECT_TRUE(map.RemoveColObj(7));
    EXPECT_EQ(map.QueryShape(aroundSeven, kAll, 0, true), (Ids{6, 8}));
}

// A removal moves the last active object into the gap: results follow the slots.
TEST(Collision2dMapTest, RemovalMovesTheLastObjectIntoTheGap) {
    CollisionMap map;
    for (int i = 0; i < 5; ++i) {
        map.CreateColObj(0, 0, 1, 1, 0);
    }
    EXPECT_TRUE(map.RemoveColObj(2));
    EXPECT_EQ(map.QueryShape(Circle(0, 0, 1), kAll, 0, true), (Ids{1, 5, 3, 4}));
    map.ChangeColStatus(1, kParked);
    map.ChangeColStatus(3, kParked);
    EXPECT_EQ(map.QueryShape(Circle(0, 0, 1), kAll, 0, true), (Ids{4, 5}));
    EXPECT_EQ(map.QueryShape(Circle(0, 0, 1), kAll, 0, false), (Ids{1, 3}));
    map.ChangeColStatus(1, 2);  // no such status: nothing
    map.ChangeColStatus(1, kParked);
    EXPECT_EQ(map.QueryShape(Circle(0, 0, 1), kAll, 0, false), (Ids{1, 3}));
    // A removed parked object leaves the parked list.
    EXPECT_TRUE(map.RemoveColObj(1));
    EXPECT_EQ(map.QueryShape(Circle(0, 0, 1), kAll, 0, false), (Ids{3}));
}

TEST(Collision2dMapTest, StaticTestFindsOverlappingCirclesAndBlocksAlone) {
    CollisionMap map;
    const int a = map.CreateColObj(0, 0, 1, 1, 0);
    const int b = map.CreateColObj(2, 0, 1, 1, 0);
    const int far = map.CreateColObj(2.01f, 0.5f, 0.1f, 1, 0);
    const int block = map.CreateStaticBlock(-1.5f, 0, 1);
    EXPECT_EQ(map.StaticTest(a, 1, 0), (Ids{b, block}));
    // The default group mask 0 sees only blocks.
    EXPECT_EQ(map.StaticTest(a, 0, 0), Ids{block});
    EXPECT_EQ(map.StaticTest(far, 1, 0), Ids{b});
    EXPECT_EQ(map.StaticTest(99, 1, 0), Ids{});
    map.ChangeColGroup(b, 2);
    EXPECT_EQ(map.StaticTest(a, 1, 0), Ids{block});
    map.ChangeColFilter(b, 0x10000000);
    EXPECT_EQ(map.StaticTest(a, 2, 0x10000001), (Ids{b, block}));
    map.MoveColObj(b, 50, 50);
    EXPECT_EQ(map.StaticTest(a, 2, 0x10000001), Ids{block});
}

// The way from (x, z) to the object's centre meets the nearer of two objects first: the result is
// what overlaps the object there, not at the end of the way.
TEST(Collision2dMapTest, DynamicTestKeepsTheContactNearestToTheStart) {
    CollisionMap map;
    const int mover = map.CreateColObj(10, 0, 0.5f, 1, 0);
    const int farther = map.CreateColObj(7, 0, 0.5f, 1, 0);
    const int nearer = map.CreateColObj(3, 0.2f, 0.5f, 1, 0);
    const int beside = map.CreateColObj(3.5f, -0.8f, 0.5f, 1, 0);
    map.CreateColObj(3, -5, 0.5f, 1, 0);
    EXPECT_EQ(map.DynamicTest(0, 0, mover, 1, 0), (Ids{nearer, beside}));
    EXPECT_EQ(map.DynamicTest(5, 0, mover, 1, 0), Ids{farther});
    EXPECT_EQ(map.DynamicTest(0, 10, mover, 1, 0), Ids{});
    // No way at all: what overlaps the object where it stands.
    EXPECT_EQ(map.DynamicTest(7, 0, farther, 1, 0), Ids{});
    EXPECT_EQ(map.DynamicTest(3, 0, nearer, 1, 0), Ids{beside});
}

TEST(Collision2dMapTest, NearestMatchWithinTheBound) {
    CollisionMap map;
    const int lone = map.CreateColObj(300, 0, 1, 1, 0);
    EXPECT_EQ(map.QueryNearest(Circle(0, 0, 1000), kAll, 0, true), 0);
    const int inside = map.CreateColObj(200, 0, 1, 1, 0);
    EXPECT_EQ(map.QueryNearest(Circle(0, 0, 1000), kAll, 0, true), inside);
    const int tie = map.CreateColObj(-200, 0, 1, 1, 0);
    EXPECT_EQ(map.QueryNearest(Circle(0, 0, 1000), kAll, 0, true), inside);
    map.ChangeColStatus(tie, kParked);
    EXPECT_EQ(map.QueryNearest(Circle(0, 0, 1000), kAll, 0, false), tie);
    map.CreateStaticBlock(1, 0, 1);  // never reported
    EXPECT_EQ(map.QueryNearest(Circle(0, 0, 1000), kAll, 0, true), inside);
    EXPECT_EQ(map.QueryNearest(Circle(300, 0, 5), kAll, 0, true), lone);
}

// Until a threshold is set no object is large, so a query sees an object by its centre alone; from
// the next activation after SetUseColThd a larger one is seen by its circle.
TEST(Collision2dMapTest, ObjectsAreLargeOnlyAboveASetThreshold) {
    CollisionMap map;
    const int big = map.CreateColObj(4, 0, 3, 1, 0);
    const Circle query(0, 0, 2);
    EXPECT_EQ(map.QueryShape(query, kAll, 0, true), Ids{});
    map.SetUseColThd(1);
    EXPECT_EQ(map.QueryShape(query, kAll, 0, true), Ids{});
    map.ChangeColStatus(big, kParked);
    map.ChangeColStatus(big, kActive);
    EXPECT_EQ(map.QueryShape(query, kAll, 0, true), Ids{big});
    const int small = map.CreateColObj(-3, 0, 0.5f, 1, 0);
    const int large = map.CreateColObj(-4, 0, 2.5f, 1, 0);
    EXPECT_EQ(map.QueryShape(query, kAll, 0, true), (Ids{big, large}));
    EXPECT_NE(small, large);
}

TEST(Collision2dMapTest, ShapeQueriesWalkTheSlotsAndSkipBlocks) {
    CollisionMap map;
    map.CreateStaticBlock(0, 0, 1);
    const int ahead = map.CreateColObj(1, 0.9f, 0.1f, 1, 0);
    map.CreateColObj(1, 1.1f, 0.1f, 1, 0);
    const int near = map.CreateColObj(0.5f, 0, 0.1f, 1, 0);
    EXPECT_EQ(map.QueryShape(Sector(0, 0, 1, 0, std::numbers::pi_v<float> / 2, 2), kAll, 0, true), (Ids{ahead, near}));
    EXPECT_EQ(map.QueryShape(Rect(0, 0, 1, 3, 1, 0), kAll, 0, true), Ids{near});
    EXPECT_EQ(map.QueryShape(Rect(0, 0, 1, 3, 1, 0), 2, 0, true), Ids{});
}

}  // namespace
}  // namespace zubo::collision_2d
