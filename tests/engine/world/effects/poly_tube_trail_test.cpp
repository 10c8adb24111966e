/*
 * Moves an emitter through hand-picked positions and checks the ribbon nodes a trail lays, moves
 * and expires. In the fixture tests Walk feeds poses to Add one second apart, and the results are
 * read from the trail's ring, its running length and its tail distance. The trail and the ring are
 * cleared before their first node, and Clear reports whether that worked. The last tests check the
 * ring's growth limit, the return of its pooled buffers and the camera direction used for the
 * sides.
 */
#include "engine/world/effects/poly_tube_trail.h"

#include <gtest/gtest.h>

#include "engine/world/effects/poly_tube_node_pools.h"
#include "tests/engine/world/render_stand_in.h"

namespace zubo::world {
namespace {

// Only the translation is set; a test that needs axes or a scale writes them into the pose
// afterwards.
PolyTubeTrail::Pose At(float x, float y = 0.0f, float z = 0.0f) {
    PolyTubeTrail::Pose pose;
    pose.transform.SetTranslation({x, y, z});
    return pose;
}

class PolyTubeTrailTest : public ::testing::Test {
protected:
    PolyTubeTrailTest() {
        settings.nodeLength = 0.5f;
        EXPECT_TRUE(trail.Clear());
    }

    // One step of dt to each x, one second of effect time per step.
    void Walk(std::initializer_list<float> xs) {
        for (const float x : xs) {
            // The clock moves before the node is laid, so the first position is born at 1 and a
            // second Walk carries on from the last time.
            now += 1.0f;
            trail.Add(settings, At(x), now, 1.0f);
        }
    }

    PolyTubeTrailSettings settings;
    PolyTubeTrail trail{1024};
    float now = 0.0f;
};

TEST_F(PolyTubeTrailTest, AStandingEmitterAddsOneNodeAndATinyStepNone) {
    Walk({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(trail.ring.GetCount(), 1u);
    // The jump to 5 is far longer than nodeLength, so only the tiny dt can be what keeps the node
    // out.
    trail.Add(settings, At(5.0f), now + 1.0f, 0.00005f);
    EXPECT_EQ(trail.ring.GetCount(), 1u) << "a step below 0.0001 s records nothing";
}

TEST_F(PolyTubeTrailTest, ASlowEmitterMovesItsNewestNodeInsteadOfCrowdingTheRibbon) {
    // The step to 0.2 lays a second node, and 0.4 carries that same node on, since it is still
    // within 0.5 of its neighbour. The step of 1.6 to 2 then lays a third, with length 0.4 + 1.6 =
    // 2.
    Walk({0.0f, 0.2f, 0.4f, 2.0f});
    ASSERT_EQ(trail.ring.GetCount(), 3u) << "0, the moving node, 2";
    EXPECT_FLOAT_EQ(trail.ring.At(0).position.x, 0.0f);
    EXPECT_FLOAT_EQ(trail.ring.At(1).position.x, 0.4f);
    EXPECT_FLOAT_EQ(trail.ring.At(1).distance, 0.4f);
    EXPECT_FLOAT_EQ(trail.ring.At(1).serial, 2.0f) << "the moved node keeps its number";
    EXPECT_FLOAT_EQ(trail.ring.At(2).serial, 3.0f);
    EXPECT_FLOAT_EQ(trail.totalLength, 2.0f);
    EXPECT_FLOAT_EQ(trail.ring.At(2).distance, 2.0f);
    Walk({2.3f, 2.6f});
    ASSERT_EQ(trail.ring.GetCount(), 4u) << "2.3 stands off 0.4; 2.6 moves it on";
    EXPECT_FLOAT_EQ(trail.ring.Newest().position.x, 2.6f);
    EXPECT_FLOAT_EQ(trail.totalLength, 2.6f);
}

TEST_F(PolyTubeTrailTest, NodesExpireFromTheTailAndRewindingKeepsThemAcrossALoop) {
    settings.sectionLifespan = 2.5f;
    Walk({0.0f, 1.0f, 2.0f, 3.0f});  // born at 1, 2, 3, 4
    // With a lifespan of 2.5 the ages at 4.5 are 3.5, 2.5, 1.5 and 0.5, so a node whose age equals
    // the lifespan is already gone. False means that nodes are left.
    EXPECT_FALSE(trail.Expire(settings, 4.5f));
    EXPECT_EQ(trail.ring.GetCount(), 2u) << "born at 1 and 2 are gone at 4.5";
    EXPECT_FLOAT_EQ(trail.tailDistance, 2.0f);
    EXPECT_TRUE(trail.IsShort(settings, 1.0f));
    // Birth times 3 and 4 become -7 and -6, so at -5.5 the ages are again 1.5 and 0.5.
    trail.Rewind(10.0f);
    EXPECT_FALSE(trail.Expire(settings, 4.5f - 10.0f)) << "the same ages after the loop";
    EXPECT_EQ(trail.ring.GetCount(), 2u);
    EXPECT_TRUE(trail.Expire(settings, 100.0f));
    // An emptied trail puts its tail at its full length, which leaves a ribbon of length zero.
    EXPECT_FLOAT_EQ(trail.tailDistance, trail.totalLength);
}

TEST_F(PolyTubeTrailTest, WindMovesTheNodesAlreadyLaid) {
    settings.wind = {0.0f, 2.0f, 0.0f};
    Walk({0.0f, 1.0f, 2.0f});
    // Each later step of 1 s shifts the laid nodes by minus the wind times dt: two steps give -4,
    // one gives -2, and the newest has not moved yet.
    EXPECT_FLOAT_EQ(trail.ring.At(0).position.y, -4.0f);
    EXPECT_FLOAT_EQ(trail.ring.At(1).position.y, -2.0f);
    EXPECT_FLOAT_EQ(trail.ring.At(2).position.y, 0.0f);
}

TEST_F(PolyTubeTrailTest, SidesComeFromTheAxisRowsOrTheMotion) {
    PolyTubeTrail::Pose pose = At(0.0f);
    pose.transform.SetRow(0, {1.0f, 0.0f, 0.0f});
    pose.transform.SetRow(1, {0.0f, 2.0f, 0.0f});
    pose.transform.SetRow(2, {0.0f, 0.0f, 3.0f});
    pose.largestScale = 3.0f;
    // A lone node has no motion to follow, so mode 0 falls back to +y. Modes 1, 2 and 3 take rows
    // 2, 1 and 0 with their lengths kept, not normalized.
    const Vector3 expected[] = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, {0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    for (uint32_t allignment = 0; allignment < 4; ++allignment) {
        SCOPED_TRACE(allignment);
        settings.allignment = allignment;
        ASSERT_TRUE(trail.Clear());
        trail.Add(settings, pose, 1.0f, 1.0f);
        EXPECT_EQ(trail.ring.Newest().side, expected[allignment]);
        // Half of the largest scale 3, with the width settings left at their defaults.
        EXPECT_FLOAT_EQ(trail.ring.Newest().halfWidth, 1.5f);
    }
    settings.allignment = 0;
    ASSERT_TRUE(trail.Clear());
    Walk({0.0f, 4.0f});
    // The step of 4 gives a side of length 1, so here the motion is normalized.
    EXPECT_EQ(trail.ring.At(1).side, Vector3(1.0f, 0.0f, 0.0f)) << "the motion through an identity camera";
    EXPECT_EQ(trail.ring.At(0).side, trail.ring.At(1).side) << "the tail follows the node after it";
}

TEST_F(PolyTubeTrailTest, TextureCoordinatesCountNodesOrAddUpTheLength) {
    settings.texStyle = 1;
    Walk({0.0f, 1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(trail.ring.At(3).texCoord, 2.0f);
    settings.texStyle = 2;
    settings.trailLength = 10.0f;
    ASSERT_TRUE(trail.Clear());
    Walk({0.0f, 1.0f, 3.0f});
    // Style 2 divides the distance along the trail by trailLength: 1 / 10 and 3 / 10.
    EXPECT_FLOAT_EQ(trail.ring.At(1).texCoord, 0.1f);
    EXPECT_FLOAT_EQ(trail.ring.At(2).texCoord, 0.3f);
}

TEST(PolyTubeTrailLimitTest, ANodeDroppedAtTheLimitAddsNoLength) {
    PolyTubeTrailSettings settings;
    PolyTubeTrail trail(0);
    ASSERT_TRUE(trail.Clear());
    for (int i = 0; i < 70; ++i)
        trail.Add(settings, At(static_cast<float>(i)), static_cast<float>(i + 1), 1.0f);
    // A limit of 0 still gives room for 64 nodes. Those at x = 0 to 63 are kept, and the six
    // refused ones advance neither the length nor the serial.
    EXPECT_EQ(trail.ring.GetCount(), 64u);
    EXPECT_FLOAT_EQ(trail.totalLength, 63.0f);
    EXPECT_EQ(trail.serial, 64u);
}

TEST(PolyTubeNodeRingTest, TheRingDoublesUpToItsLimitAndThenDropsNewNodes) {
    struct Case {
        uint32_t limit;
        uint32_t pushes;
        uint32_t capacity;
        uint32_t kept;
    };
    // Capacity starts at 64 and doubles until it covers the limit, so 1600 ends at 2048 and the
    // ring then holds more nodes than the limit names.
    const Case cases[] = {{0, 100, 64, 64}, {64, 100, 64, 64}, {1024, 2000, 1024, 1024}, {1600, 3000, 2048, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        PolyTubeNodeRing ring(c.limit);
        ASSERT_TRUE(ring.Clear());
        // The oldest leaves first so the copied run wraps around the buffer's end.
        ring.Push({});
        ring.DropOldest();
        for (uint32_t i = 0; i < c.pushes; ++i) {
            PolyTubeNode node;
            node.serial = static_cast<float>(i);
            ring.Push(node);
        }
        EXPECT_EQ(ring.GetCapacity(), c.capacity);
        ASSERT_EQ(ring.GetCount(), c.kept);
        for (uint32_t i = 0; i < c.kept; ++i)
            ASSERT_FLOAT_EQ(ring.At(i).serial, static_cast<float>(i)) << "copied in order";
    }
    // Each ring dies at the end of its pass, before the next asks for buffers, so one chunk per
    // capacity is enough as long as growing and destroying both give buffers back.
    for (const uint32_t capacity : PolyTubeNodePools::kCapacities)
        EXPECT_LE(PolyTubeNodePools::Instance().GetChunkCount(capacity), 1u) << "every buffer went back";
}

TEST(TrailCameraDirectionTest, TheRenderersTransposeSwitchMirrorsTheDirectionInX) {
    const Vector3 forward{0.6f, -0.8f, 0.0f};
    EXPECT_EQ(TrailCameraDirection(forward), forward) << "no renderer";
    // Made only after the first check, which needs the engine to have no renderer.
    testing::RenderStandIn renderer;
    EXPECT_EQ(TrailCameraDirection(forward), forward);
    renderer.SetTransposeEnable(true);
    EXPECT_EQ(TrailCameraDirection(forward), Vector3(-0.6f, -0.8f, 0.0f));
}

}  // namespace
}  // namespace zubo::world
