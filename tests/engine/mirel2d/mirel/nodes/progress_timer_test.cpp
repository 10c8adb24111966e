/*
 * Checks a progress timer by its geometry: the fixture adds up the triangles in the timer's index
 * list and compares the sum with expected areas for radial sweeps and bars. Other tests check
 * which side stays visible, when the triangles are rebuilt and what reaches the recording
 * renderer. The midpoint has to be set before the percentage, because only a changed percentage
 * brings a new midpoint into the vertices.
 */
#include "engine/mirel2d/mirel/nodes/progress_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

#include "clipping_expectations.inc"

using zubo::testing::DrawingScope;
using zubo::testing::RecordingRenderer;
using zubo::testing::UiWindow;

// Two cut lines, each sliver within 0.05 of a line no longer than the diagonal.
constexpr double kAreaTolerance = 2 * 0.05 * 128.1;

class MirelProgressTimerTest : public ::testing::Test {
protected:
    MirelProgressTimerTest() { renderer.attachView(); }

    // A timer over a 100 x 80 sprite.
    ProgressTimer* timer() {
        ProgressTimer* made = ProgressTimer::create(Sprite::createWithTexture(scope.makeTexture(2, 100, 80)));
        // An ASSERT cannot be used in a function that returns a value, so a null timer is reported
        // here and still returned.
        EXPECT_NE(made, nullptr);
        return made;
    }

    // Half the cross product of two edges is a triangle's area, and fabs makes the winding
    // irrelevant. The corners (0,0), (100,0), (100,80) give 8000 / 2 = 4000, half the sprite.
    // Overlapping triangles count twice and show up as too much area. An empty index list gives 0,
    // and at() throws on an index past the vertices.
    static double shownArea(const ProgressTimer* timer) {
        const std::vector<V3F_C4B_T2F>& vertices = timer->getVertexData();
        const std::vector<uint16_t>& indices = timer->getIndices();
        double area = 0;
        for (size_t i = 0; i + 3 <= indices.size(); i += 3) {
            const Vec3& a = vertices.at(indices[i]).vertices;
            const Vec3& b = vertices.at(indices[i + 1]).vertices;
            const Vec3& c = vertices.at(indices[i + 2]).vertices;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
        }
        return area;
    }

    // Members are built in this order and destroyed in reverse, so the window outlives the
    // renderer and the scope.
    UiWindow window;
    RecordingRenderer renderer;
    DrawingScope scope;
};

// Radial sweeps and bars cover what Shapely gives for the same sectors and rectangles.
TEST_F(MirelProgressTimerTest, SweepsAndBarsCoverShapelysAreas) {
    for (const RadialCase& c : kRadialCases) {
        SCOPED_TRACE(testing::Message() << "radial " << c.percent << " " << c.reversed);
        // A new timer for each row, so no setting carries over from the row before.
        ProgressTimer* radial = timer();
        radial->setReverseDirection(c.reversed);
        radial->setMidpoint(Vec2(c.mx, c.my));
        radial->setPercentage(c.percent);
        // The tolerance comes to 12.81 square points, about 0.16 percent of the sprite's 8000.
        EXPECT_NEAR(shownArea(radial), c.area, kAreaTolerance);
    }
    for (const BarCase& c : kBarCases) {
        SCOPED_TRACE(testing::Message() << "bar " << c.percent << " " << c.mx << " " << c.my);
        ProgressTimer* bar = timer();
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(Vec2(c.mx, c.my));
        bar->setBarChangeRate(Vec2(c.rx, c.ry));
        bar->setPercentage(c.percent);
        EXPECT_NEAR(shownArea(bar), c.area, kAreaTolerance);
    }
}

// Half a sweep keeps the right half (the left one reversed); a bar from the left edge at full
// height grows rightwards.
TEST_F(MirelProgressTimerTest, HalvesAndEdgesAreWhereTheySweepFrom) {
    for (bool reversed : {false, true}) {
        ProgressTimer* half = timer();
        half->setReverseDirection(reversed);
        half->setPercentage(50);
        // The midpoint is left at its default, so the cut runs through x = 50, half of the width
        // of 100; 0.05 is the slack around it.
        for (const V3F_C4B_T2F& vertex : half->getVertexData()) {
            if (reversed) {
                EXPECT_LE(vertex.vertices.x, 50.05f);
            } else {
                EXPECT_GE(vertex.vertices.x, 49.95f);
            }
        }
    }
    ProgressTimer* bar = timer();
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.3f));
    // A rate of 1 across and 0 upwards lets only the width follow the percentage: 40 percent of
    // 100 points puts the right edge at 40.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(40);
    float right = 0;
    for (const V3F_C4B_T2F& vertex : bar->getVertexData()) {
        EXPECT_GE(vertex.vertices.x, 0.0f);
        right = std::max(right, vertex.vertices.x);
        // The picture is cropped, not squeezed: a vertex at x = 40 takes u = 0.4.
        EXPECT_NEAR(vertex.texCoords.u, vertex.vertices.x / 100.0f, 1e-5f);
    }
    EXPECT_NEAR(right, 40.0f, 0.05f);
}

// 0 draws nothing, 150 is kept as 100 and draws the whole sprite in one command of the sprite's
// texture; an unchanged value and a new midpoint alone do not rebuild.
TEST_F(MirelProgressTimerTest, ValuesRebuildOnlyWhenTheyChange) {
    ProgressTimer* shown = timer();
    EXPECT_TRUE(shown->getIndices().empty());
    shown->draw(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_TRUE(renderer.drawn.empty());
    shown->setPercentage(150);
    EXPECT_EQ(shown->getPercentage(), 100.0f);
    // No cut line is involved at 100 percent, so the area must be 100 x 80 almost exactly.
    EXPECT_NEAR(shownArea(shown), 8000.0, 1e-3);
    shown->setPercentage(-4);
    EXPECT_EQ(shown->getPercentage(), 0.0f);
    EXPECT_TRUE(shown->getIndices().empty());

    shown->setPercentage(30);
    // Copied, since a reference would follow a rebuild and always equal itself.
    const std::vector<uint16_t> indices = shown->getIndices();
    const size_t vertices = shown->getVertexData().size();
    shown->setMidpoint(Vec2(0.1f, 0.9f));
    shown->setPercentage(30);
    EXPECT_EQ(shown->getIndices(), indices);
    EXPECT_EQ(shown->getVertexData().size(), vertices);
    EXPECT_EQ(shown->getMidpoint(), Vec2(0.1f, 0.9f));
    // Each axis is clamped to 0 to 1 by itself: -1 becomes 0 and 2 becomes 1.
    shown->setMidpoint(Vec2(-1, 2));
    EXPECT_EQ(shown->getMidpoint(), Vec2(0, 1));

    // A new colour reaches the existing vertices without a change of percentage.
    shown->setColor(Color3B(10, 20, 30));
    for (const V3F_C4B_T2F& vertex : shown->getVertexData()) {
        EXPECT_EQ(vertex.colors, Color4B(10, 20, 30, 255));
    }
    shown->draw(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    // The earlier draw at 0 percent recorded nothing, so this one command comes from the draw just
    // above.
    ASSERT_EQ(renderer.drawn.size(), 1u);
}

}  // namespace
}  // namespace mirel2d
