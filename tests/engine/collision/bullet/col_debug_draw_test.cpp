// The debug drawer: which of the library's segments it keeps around its centre, how it packs colours, its
// room, and a scene world describing a box to it in engine coordinates.
#include "engine/collision/bullet/col_debug_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "engine/game/engine_interfaces.h"
#include "tests/engine/collision/bullet/scene_world.h"
#include "tests/support/null_renderer.h"

namespace zubo::collision {
namespace {

// Each case runs on its own because Begin empties the list, and a kept segment adds two vertices.
// What counts is the point of the segment nearest the centre, not its ends. The third case has
// both ends about 450 away, yet its midpoint (0, 150, 0) is 150 away and it is kept. The fourth
// comes no nearer than 201 and is dropped. The last has no length, so it must be measured as a
// point.
TEST(ColDebugDrawTest, KeepsTheSegmentsThatPassWithinTheRadius) {
    struct Case {
        btVector3 from;
        btVector3 to;
        bool kept;
    };
    // Physics frame in, centre at the origin with the default radius 200.
    const Case cases[] = {
        {{300, 0, 0}, {400, 0, 0}, false},
        {{-300, 0, 0}, {300, 0, 0}, true},
        // Both ends outside, the middle inside.
        {{-300, 150, 300}, {300, 150, -300}, true},
        {{-300, 201, 0}, {300, 201, 0}, false},
        {{0, 0, 199}, {0, 0, 199}, true},
    };
    ColDebugDraw drawer(nullptr);
    drawer.SetCentre({0, 0, 0});
    EXPECT_EQ(drawer.GetRadius(), 200.0f);
    for (const Case& item : cases) {
        drawer.Begin();
        drawer.drawLine(item.from, item.to, {1, 1, 1});
        EXPECT_EQ(drawer.GetVertices().size(), item.kept ? 2u : 0u) << item.from.x() << " " << item.from.y();
    }
    // Until a centre is set, every line is far away, also one whose direction mixes signs.
    ColDebugDraw fresh(nullptr);
    fresh.drawLine({-300, 5, 7}, {300, -5, -7}, {1, 1, 1});
    // A point at the origin is dropped too, so an unset centre does not behave like a centre at
    // the origin.
    fresh.drawLine({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(fresh.GetVertices().empty());
    EXPECT_EQ(fresh.getDebugMode(), 6145);
}

TEST(ColDebugDrawTest, StoresEngineCoordinatesAndPackedColours) {
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 gives 0x7F. Red sits above green and blue,
    // and the top byte is full.
    EXPECT_EQ(ColDebugDraw::PackColour({1, 0.5f, 0}), 0xFFFF7F00u);
    EXPECT_EQ(ColDebugDraw::PackColour({0, 0, 1}), 0xFF0000FFu);
    // 0.999 * 255 = 254.7 gives 0xFE, and 0.004 * 255 = 1.02 gives 0x01.
    EXPECT_EQ(ColDebugDraw::PackColour({0.999f, 0.004f, 0.5f}), 0xFFFE017Fu);
    ColDebugDraw drawer(nullptr);
    drawer.SetCentre({0, 0, 0});
    drawer.drawLine({1, 2, 3}, {4, 5, 6}, {1, 0.5f, 0});
    ASSERT_EQ(drawer.GetVertices().size(), 2u);
    const ColDebugDraw::LineVertex& start = drawer.GetVertices()[0];
    // The line goes in as physics coordinates and is stored in engine ones, so only z changes
    // sign.
    EXPECT_EQ(std::tie(start.x, start.y, start.z), std::make_tuple(1.0f, 2.0f, -3.0f));
    EXPECT_EQ(start.colour, 0xFFFF7F00u);
    EXPECT_EQ(drawer.GetVertices()[1].z, -6.0f);
    // Three floats and the colour fill the 16 bytes with no padding.
    static_assert(sizeof(ColDebugDraw::LineVertex) == 16);
}

TEST(ColDebugDrawTest, HoldsEveryVertexTheListMayHold) {
    ColDebugDraw drawer(nullptr);
    drawer.SetCentre({0, 0, 0});
    // Each line needs two vertices, so the last ten lines find no room and must be dropped whole,
    // leaving the list exactly full.
    for (uint32_t i = 0; i < ColDebugDraw::kMaxVertices / 2 + 10; ++i)
        drawer.drawLine({0, 0, 0}, {1, 0, 0}, {1, 1, 1});
    EXPECT_EQ(drawer.GetVertices().size(), ColDebugDraw::kMaxVertices);
    EXPECT_GE(drawer.GetVertices().capacity(), ColDebugDraw::kMaxVertices);
    drawer.Begin();
    EXPECT_TRUE(drawer.GetVertices().empty());
}

TEST(ColDebugDrawTest, AWorldDrawsItsBoxAsTwelveEdgesInEngineCoordinates) {
    testing::SceneWorld world;
    world.AddBox({1, 2, 3}, {10, 0, -20});
    // No renderer: drawing is switched on, but no drawer is made.
    world.scene.SetDrawing(true);
    EXPECT_TRUE(world.scene.IsDrawing());
    EXPECT_EQ(world.scene.GetDebugDrawer(), nullptr);
    // Locals die in reverse order, so this renderer goes before the world does. The drawer must
    // therefore be removed before the test ends.
    zubo::testing::NullRenderer renderer;
    SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
    // Drawing is already on here, and switching it on again must still make the drawer that could
    // not be made earlier.
    world.scene.SetDrawing(true);
    ASSERT_NE(world.scene.GetDebugDrawer(), nullptr);
    world.scene.SetDrawingCenter({10, 0, -20});
    world.scene.SetDrawingRadius(50);
    Vector3 centre;
    float radius = 0;
    world.scene.GetDrawingArea(centre, radius);
    EXPECT_EQ(std::tie(centre.x, centre.y, centre.z, radius), std::make_tuple(10.0f, 0.0f, -20.0f, 50.0f));
    world.scene.DebugDraw();
    const auto& vertices = world.scene.GetDebugDrawer()->GetVertices();
    // Twelve edges with two ends each.
    ASSERT_EQ(vertices.size(), 24u);
    std::set<std::tuple<int, int, int>> corners;
    for (const ColDebugDraw::LineVertex& vertex : vertices)
        corners.insert({int(std::lround(vertex.x)), int(std::lround(vertex.y)), int(std::lround(vertex.z))});
    std::set<std::tuple<int, int, int>> expected;
    for (int x : {9, 11})
        for (int y : {-2, 2})
            for (int z : {-23, -17})
                expected.insert({x, y, z});
    EXPECT_EQ(corners, expected);
    // Far from the centre nothing is kept.
    world.scene.SetDrawingCenter({1000, 0, 0});
    // The radius is still 50, so the box is far out of range. The 24 vertices of the previous call
    // must be gone as well.
    world.scene.DebugDraw();
    EXPECT_TRUE(world.scene.GetDebugDrawer()->GetVertices().empty());
    world.scene.SetDrawing(false);
    EXPECT_EQ(world.scene.GetDebugDrawer(), nullptr);
    world.scene.SetDrawing(true);
    ColSystem::Instance().RemoveDebugDrawers();
    EXPECT_EQ(world.scene.GetDebugDrawer(), nullptr);
    // The renderer is a local of this test, so a pointer left registered would dangle for later
    // tests.
    SetEngineInterface(EngineInterface::kRenderer, nullptr);
}

}  // namespace
}  // namespace zubo::collision
