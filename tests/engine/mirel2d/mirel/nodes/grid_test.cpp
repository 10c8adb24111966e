/*
 * Tests grid meshes and tiles: where their vertices lie, how they are edited, and how a node's
 * subtree is grabbed into a texture and drawn back through the mesh. Layouts are compared with
 * tables from the included expectations, and two ways of editing a mesh are compared with each
 * other. For drawing, a visit queues commands and render() runs them, after which the recorded
 * draws, clears and states are inspected. The fixture makes the recording renderer the director's
 * renderer for the length of a test.
 */
#include "engine/mirel2d/mirel/nodes/grid3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/nodes/node_grid.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

#include "grid_expectations.inc"

using zubo::testing::DrawingScope;
using zubo::testing::RecordingHalRenderer;
using zubo::testing::RecordingHalTexture;
using zubo::testing::RecordingOffscreenTarget;
using zubo::testing::RecordingRenderer;
using zubo::testing::UiWindow;

// A mesh that counts its layouts.
class CountedGrid : public Grid3D {
public:
    // A function that returns a value cannot use ASSERT_TRUE, which returns void, so a failed init
    // is reported and the grid is still returned. The autorelease leaves the caller without a
    // reference of its own.
    static CountedGrid* create(const Size& gridSize, const Size& size) {
        auto* grid = new CountedGrid();
        EXPECT_TRUE(grid->initWithSize(gridSize, size));
        grid->autorelease();
        return grid;
    }
    // Counts first and then lets the base class do the layout, so the mesh is the same as that of
    // a plain Grid3D.
    void calculateVertexPoints() override {
        ++layouts;
        Grid3D::calculateVertexPoints();
    }
    int layouts = 0;
};

class MirelGridTest : public ::testing::Test {
protected:
    MirelGridTest() {
        renderer.attachView();
        window.stage.director->setRenderer(&renderer);
    }
    // The destructor body runs before the members are destroyed, so the director lets go of the
    // renderer while it still exists.
    ~MirelGridTest() override { window.stage.director->setRenderer(nullptr); }

    // The count is in floats, five to a vertex: a 3 x 2 mesh has 4 * 3 = 12 vertices and needs 60.
    // The size check comes first because a mismatch would let the loop read past the table; it
    // leaves only this helper, not the calling test.
    static void expectMesh(const Grid3D* grid, const float* expected, size_t count) {
        const std::vector<GridVertex>& records = grid->getVertexData();
        ASSERT_EQ(records.size() * 5, count);
        for (size_t i = 0; i < records.size(); ++i) {
            const float found[5] = {records[i].x, records[i].y, records[i].z, records[i].u, records[i].v};
            for (size_t c = 0; c < 5; ++c) {
                EXPECT_NEAR(found[c], expected[i * 5 + c], 1e-5f) << i << " " << c;
            }
        }
    }

    UiWindow window;
    // Goes after the scope has drained the nodes that hold its groups.
    RecordingRenderer renderer;
    DrawingScope scope;
};

// The walk over the records leaves every vertex where changing it through its position would: seeded
// grid shapes, each vertex moved by a change of its own and of its place.
TEST_F(MirelGridTest, TheRecordWalkMatchesChangingEachVertexByPosition) {
    // The fixed seed gives the same shapes on each run, so a failure can be repeated.
    std::mt19937 random(155);
    for (int shape = 0; shape < 12; ++shape) {
        // Columns run from 0 to 8, so a mesh with a single line of vertices can come up too; rows
        // run from 1 to 9.
        const auto columns = static_cast<float>(random() % 9);
        const auto rows = static_cast<float>(1 + random() % 9);
        Grid3D* walked = Grid3D::create(Size(columns, rows), Size(64, 48));
        Grid3D* placed = Grid3D::create(Size(columns, rows), Size(64, 48));
        ASSERT_NE(walked, nullptr);
        const float k = static_cast<float>(random() % 1000) * 0.01f;
        // The change depends on both the indices and the current position, so a walk that mixed up
        // columns and rows would show. z is computed before x moves; both sides share this lambda
        // and so keep that order.
        auto change = [k](int32_t x, int32_t y, Vec3& v) {
            v.z += std::sin(k + (v.x + v.y) * 0.01f) * static_cast<float>(x + 1);
            v.x -= static_cast<float>(y) * 0.5f;
        };
        walked->changeEachVertex(change);
        // The bounds are inclusive because n cells have n + 1 lines of vertices.
        for (int32_t x = 0; x <= static_cast<int32_t>(columns); ++x) {
            for (int32_t y = 0; y <= static_cast<int32_t>(rows); ++y) {
                const Vec2 at(static_cast<float>(x), static_cast<float>(y));
                // Starting from the original vertex is enough here, since each one is changed just
                // once.
                Vec3 vertex = placed->getOriginalVertex(at);
                change(x, y, vertex);
                placed->setVertex(at, vertex);
            }
        }
        const std::vector<GridVertex>& a = walked->getVertexData();
        const std::vector<GridVertex>& b = placed->getVertexData();
        ASSERT_EQ(a.size(), b.size());
        // Comparing bytes allows no rounding difference and takes in the texture coordinates,
        // which neither way of editing may touch.
        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(GridVertex)), 0) << columns << " x " << rows;
    }
}

// Positions and texture coordinates of meshes on a rect, flipped, and on a window-sized texture
// (asked for below one pixel), and of tiles, as numpy lays them out; the 1 x 1 index orders.
TEST_F(MirelGridTest, LayoutsEqualNumpy) {
    Grid3D* onRect = Grid3D::create(Size(3, 2), Rect(10, 20, 120, 60));
    ASSERT_NE(onRect, nullptr);
    EXPECT_EQ(onRect->getTexture()->getPixelsWide(), 120);
    EXPECT_EQ(onRect->getStep(), Vec2(40, 30));
    expectMesh(onRect, kMeshOnRect, std::size(kMeshOnRect));
    onRect->setTextureFlipped(true);
    expectMesh(onRect, kMeshOnRectFlipped, std::size(kMeshOnRectFlipped));
    // A width of 0.5 is below one pixel, so the window's 480 x 320 replaces the whole size; the
    // height of 10 is dropped with it.
    Grid3D* onWindow = Grid3D::create(Size(2, 2), Size(0.5f, 10));
    EXPECT_EQ(onWindow->getTexture()->getPixelsWide(), 480);
    EXPECT_EQ(onWindow->getGridRect(), Rect(0, 0, 480, 320));
    expectMesh(onWindow, kMeshOnWindow, std::size(kMeshOnWindow));

    TiledGrid3D* tiled = TiledGrid3D::create(Size(2, 3), Size(90, 60));
    ASSERT_NE(tiled, nullptr);
    // Two by three tiles with four corners of three coordinates give 72 floats. The table has the
    // same order: column by column, and within a tile bl, br, tl, tr.
    std::vector<float> corners;
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 3; ++y) {
            const Quad3 quad = tiled->getOriginalTile(Vec2(static_cast<float>(x), static_cast<float>(y)));
            for (const Vec3& corner : {quad.bl, quad.br, quad.tl, quad.tr}) {
                corners.insert(corners.end(), {corner.x, corner.y, corner.z});
            }
        }
    }
    ASSERT_EQ(corners.size(), std::size(kTilesOn90x60));
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i], kTilesOn90x60[i], 1e-4f) << i;
    }

    // A mesh and a tile with the same four corners list their triangles in different orders, so
    // each order is checked on its own.
    Grid3D* single = Grid3D::create(Size(1, 1), Size(8, 8));
    EXPECT_EQ(single->getVertexData().size(), 4u);
    EXPECT_EQ(single->getIndices(), (std::vector<uint16_t>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(TiledGrid3D::create(Size(1, 1), Size(8, 8))->getIndices(), (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));
}

// The subtree draws into the grab target, cleared with depth and stencil, in the grid's
// projection; then the mesh is drawn on the screen from the texture on stage 0, culled and depth
// tested only while it draws, and the director's projection is as it was.
TEST_F(MirelGridTest, GrabThenBlitWithStatesRestored) {
    Director* director = window.stage.director;
    director->setProjection(Director::Projection::_2D);
    NodeGrid* node = NodeGrid::create();
    DrawNode* shape = DrawNode::create();
    shape->drawDot(Vec2(10, 10), 4, Color4F(1, 0, 0, 1));
    node->setTarget(shape);
    // The zero size makes the grid take the window's size, which the 480 x 320 view port below
    // confirms.
    CountedGrid* grid = CountedGrid::create(Size(4, 3), Size(0, 0));
    grid->setCullFace(2);
    node->setGrid(grid);
    grid->setActive(true);
    EXPECT_EQ(grid->layouts, 1);
    // The flag already has this value, so setting it again must not lay the mesh out a second
    // time.
    grid->setTextureFlipped(false);
    EXPECT_EQ(grid->layouts, 1);

    node->visit(&renderer, Mat4::IDENTITY, 0);
    // Checked here after queueing and again at the end after rendering, because either step could
    // leave the grid's projection behind.
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);
    renderer.render();
    ASSERT_EQ(scope.hal.draws.size(), 2u);
    const RecordingHalRenderer::Draw& grabbed = scope.hal.draws[0];
    const auto* target = dynamic_cast<const RecordingOffscreenTarget*>(grabbed.target.get());
    ASSERT_NE(target, nullptr);
    // The grab has to write into the very texture that the mesh is later drawn from.
    EXPECT_EQ(target->texture, grid->getTexture()->getHalTexture());
    EXPECT_EQ(target->depthFormat, 22u);
    ASSERT_EQ(scope.hal.clears.size(), 1u);
    EXPECT_EQ(scope.hal.clears[0].flags, 7u);
    EXPECT_EQ(scope.hal.viewports.front(), (RecordingHalRenderer::Area{0, 0, 480, 320}));

    const RecordingHalRenderer::Draw& blit = scope.hal.draws[1];
    EXPECT_EQ(blit.target, nullptr);
    EXPECT_NE(blit.indices, nullptr);
    EXPECT_EQ(blit.primitive, hal::PrimitiveType::kTriangles);
    // The count is in triangles, two for each of the 4 * 3 cells, which makes 24.
    EXPECT_EQ(blit.count, 2 * 4 * 3);
    EXPECT_TRUE(blit.depth.depthTestEnabled);
    EXPECT_TRUE(blit.depth.depthWriteEnabled);
    EXPECT_EQ(blit.depth.compareFunction, 3u);
    EXPECT_EQ(blit.raster.cullMode, 2u);
    // These are the states after rendering, as opposed to those recorded with the blit: depth test
    // and culling are off again.
    EXPECT_FALSE(scope.hal.states->depth.depthTestEnabled);
    EXPECT_EQ(scope.hal.states->raster.cullMode, 0u);
    const auto* texture = static_cast<const RecordingHalTexture*>(grid->getTexture()->getHalTexture().get());
    EXPECT_EQ(texture->boundStages, std::vector<int32_t>{0});
    EXPECT_EQ(scope.hal.currentTarget, nullptr);
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);

    // A grid of no columns draws nothing; switched off, the subtree draws on the screen.
    node->setGrid(Grid3D::create(Size(0, 2), Size(8, 8)));
    // The new grid replaces the one activated above and has to be switched on itself.
    node->getGrid()->setActive(true);
    scope.hal.draws.clear();
    node->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    // The one draw is the shape going into the grab target. The blit is missing because 0 columns
    // by 2 rows make no triangles.
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_NE(scope.hal.draws[0].target, nullptr);
    // With the grid off there is no grab, so the same shape is drawn with no target, straight to
    // the screen.
    node->getGrid()->setActive(false);
    scope.hal.draws.clear();
    node->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_EQ(scope.hal.draws[0].target, nullptr);
}

}  // namespace
}  // namespace mirel2d
