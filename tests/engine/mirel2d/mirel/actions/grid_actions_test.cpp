#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_grid.h"
#include "engine/mirel2d/mirel/actions/action_grid3d.h"
#include "engine/mirel2d/mirel/actions/action_page_turn.h"
#include "engine/mirel2d/mirel/actions/action_tiled_grid.h"
#include "engine/mirel2d/mirel/base/random.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/node_grid.h"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

#include "grid_expectations.inc"

using actiontest::ActionStage;
using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

constexpr float kTolerance = 2e-3f;

// The recording device layer, a 480 x 320 window and a real action manager.
class MirelGridActionTest : public ::testing::Test {
protected:
    MirelGridActionTest() {
        GLViewImpl* view = GLViewImpl::createWithRect("MirelUI", Rect(0, 0, 480, 320), 1.0f);
        view->setFrameSize(480, 320);
        Director::getInstance()->setOpenGLView(view);
        view->setDesignResolutionSize(480, 320, ResolutionPolicy::EXACT_FIT);
    }

    // A running node grid over the area the mesh effects use.
    NodeGrid* gridNode() { return stage.running(NodeGrid::create(Rect(0, 0, 120, 90))); }

    static std::vector<float> meshPositions(const NodeGrid* node) {
        std::vector<float> out;
        for (const GridVertex& vertex : static_cast<const Grid3D*>(node->getGrid())->getVertexData()) {
            out.insert(out.end(), {vertex.x, vertex.y, vertex.z});
        }
        return out;
    }

    static std::vector<float> tilePositions(const NodeGrid* node) {
        const auto* grid = static_cast<const TiledGrid3D*>(node->getGrid());
        std::vector<float> out;
        const auto columns = static_cast<int32_t>(grid->getGridSize().width);
        const auto rows = static_cast<int32_t>(grid->getGridSize().height);
        for (int32_t x = 0; x < columns; ++x) {
            for (int32_t y = 0; y < rows; ++y) {
                const Quad3 quad = grid->getTile(Vec2(static_cast<float>(x), static_cast<float>(y)));
                for (const Vec3& corner : {quad.bl, quad.br, quad.tl, quad.tr}) {
                    out.insert(out.end(), {corner.x, corner.y, corner.z});
                }
            }
        }
        return out;
    }

    static void expectNear(const std::vector<float>& found, const float* expected, size_t count) {
        ASSERT_EQ(found.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_NEAR(found[i], expected[i], kTolerance * std::max(1.0f, std::fabs(expected[i]))) << i;
        }
    }

    DrawingScope scope;
    ActionStage stage;
};

// Every effect at a fixed time, from its start on a fresh node grid, against numpy's
// transcription of its formula; the shakes and shuffles draw from the toolkit's generator
// seeded with 0.
TEST_F(MirelGridActionTest, EffectsEqualNumpy) {
    struct Case {
        const char* name;
        std::function<GridAction*()> make;
        float time;
        const float* expected;
        size_t count;
        bool tiled;
    };
#define EXPECTED(array) array, std::size(array)
    const Size grid(4, 3);
    const Case cases[] = {
        {"Waves3D", [&] { return Waves3D::create(1, grid, 2, 5); }, 0.3f, EXPECTED(kWaves3D), false},
        {"Liquid", [&] { return Liquid::create(1, grid, 2, 4); }, 0.3f, EXPECTED(kLiquid), false},
        {"Waves", [&] { return Waves::create(1, grid, 3, 6, true, true); }, 0.4f, EXPECTED(kWaves), false},
        {"Twirl", [&] { return Twirl::create(1, grid, Vec2(60, 45), 1, 2); }, 0.3f, EXPECTED(kTwirl), false},
        {"Shaky3D", [&] { return Shaky3D::create(1, grid, 4, true); }, 0.5f, EXPECTED(kShaky3D), false},
        {"FlipX3D", [] { return FlipX3D::create(1); }, 0.3f, EXPECTED(kFlipX3D), false},
        {"FlipY3D", [] { return FlipY3D::create(1); }, 0.3f, EXPECTED(kFlipY3D), false},
        {"PageTurn3D", [&] { return PageTurn3D::create(1, grid); }, 0.5f, EXPECTED(kPageTurn3D), false},
        {"JumpTiles3D", [&] { return JumpTiles3D::create(1, grid, 2, 10); }, 0.3f, EXPECTED(kJumpTiles3D), true},
        {"FadeOutTRTiles", [&] { return FadeOutTRTiles::create(1, grid); }, 0.5f, EXPECTED(kFadeOutTR), true},
        {"FadeOutTRTiles at 0", [&] { return FadeOutTRTiles::create(1, grid); }, 0.0f, EXPECTED(kFadeOutTRAtStart),
         true},
        {"FadeOutBLTiles", [&] { return FadeOutBLTiles::create(1, grid); }, 0.5f, EXPECTED(kFadeOutBL), true},
        {"FadeOutUpTiles", [&] { return FadeOutUpTiles::create(1, grid); }, 0.5f, EXPECTED(kFadeOutUp), true},
        {"FadeOutDownTiles", [&] { return FadeOutDownTiles::create(1, grid); }, 0.5f, EXPECTED(kFadeOutDown), true},
        {"ShuffleTiles", [&] { return ShuffleTiles::create(1, grid, 0); }, 0.5f, EXPECTED(kShuffleTiles), true},
        {"TurnOffTiles", [&] { return TurnOffTiles::create(1, grid); }, 0.5f, EXPECTED(kTurnOffTiles), true},
        {"SplitCols", [] { return SplitCols::create(1, 3); }, 0.4f, EXPECTED(kSplitCols), true},
        {"SplitRows", [] { return SplitRows::create(1, 3); }, 0.4f, EXPECTED(kSplitRows), true},
    };
#undef EXPECTED
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeGrid* node = gridNode();
        GridAction* action = c.make();
        ASSERT_NE(action, nullptr);
        action->startWithTarget(node);
        ASSERT_NE(node->getGrid(), nullptr);
        EXPECT_TRUE(node->getGrid()->isActive());
        srand(0);
        action->update(c.time);
        expectNear(c.tiled ? tilePositions(node) : meshPositions(node), c.expected, c.count);
        action->stop();
        EXPECT_EQ(node->getGrid(), nullptr);
    }
}

// Range 0 shakes nothing; flips take a 1 x 1 grid only.
TEST_F(MirelGridActionTest, DegenerateEffectsChangeNothing) {
    NodeGrid* node = gridNode();
    Shaky3D* still = Shaky3D::create(1, Size(4, 3), 0, true);
    still->startWithTarget(node);
    const std::vector<float> before = meshPositions(node);
    still->update(0.5f);
    EXPECT_EQ(meshPositions(node), before);
    // A node grid without an area takes the window's.
    NodeGrid* whole = stage.running(NodeGrid::create());
    Waves3D::create(1, Size(2, 2), 1, 1)->startWithTarget(whole);
    ASSERT_NE(whole->getGrid(), nullptr);
    EXPECT_EQ(whole->getGrid()->getGridRect(), Rect(0, 0, 480, 320));
    struct OpenFlip : FlipX3D {};
    auto* flip = new OpenFlip();
    EXPECT_FALSE(flip->initWithSize(Size(2, 2), 1));
    EXPECT_TRUE(flip->initWithSize(Size(1, 1), 1));
    flip->release();
}

// A start on a node that is not a NodeGrid logs and leaves the node alone; updates do nothing.
TEST_F(MirelGridActionTest, AStartOffANodeGridDoesNothing) {
    CapturedMirelLog log;
    Node* plain = stage.node();
    Waves3D* action = Waves3D::create(1, Size(2, 2), 1, 1);
    action->startWithTarget(plain);
    action->update(0.5f);
    action->stop();
    EXPECT_TRUE(log.Contains("is not a NodeGrid"));
}

// An action asked for its grid before it has a target makes one over the window, as for a node
// grid without an area.
TEST_F(MirelGridActionTest, AGridWithoutATargetCoversTheWindow) {
    for (Grid3DAction* action : std::initializer_list<Grid3DAction*>{
             Waves3D::create(1, Size(4, 4), 1, 1), PageTurn3DT62::create(Rect(0, 0, 100, 100), 1, Size(4, 4))}) {
        GridBase* grid = action->getGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getGridSize(), Size(4, 4));
        EXPECT_EQ(grid->getStep(), Vec2(120, 80));
    }
}

// A reuse count lets the next same-sized start go on from the distorted shape; another size keeps
// the old grid without installing one; sizes past 16-bit indices are refused.
TEST_F(MirelGridActionTest, ReuseAndRefusedSizes) {
    NodeGrid* node = gridNode();
    Waves3D* first = Waves3D::create(1, Size(4, 3), 2, 5);
    first->startWithTarget(node);
    first->update(0.3f);
    GridBase* installed = node->getGrid();
    ReuseGrid::create(2)->startWithTarget(node);
    EXPECT_EQ(installed->getReuseGrid(), 2);
    Waves3D* other = Waves3D::create(1, Size(2, 2), 2, 5);
    other->startWithTarget(node);
    EXPECT_EQ(node->getGrid(), installed);
    EXPECT_EQ(installed->getReuseGrid(), 2);
    Waves3D* same = Waves3D::create(1, Size(4, 3), 2, 5);
    same->startWithTarget(node);
    EXPECT_EQ(node->getGrid(), installed);
    EXPECT_EQ(installed->getReuseGrid(), 1);
    const auto* mesh = static_cast<const Grid3D*>(installed);
    EXPECT_NEAR(mesh->getOriginalVertex(Vec2(1, 1)).z, kWaves3D[(1 * 4 + 1) * 3 + 2], kTolerance);
    StopGrid::create()->startWithTarget(node);
    EXPECT_FALSE(installed->isActive());

    // Sizes a grid refuses cost nothing: the walks follow the grid that is installed, if any.
    Waves3D* huge = Waves3D::create(1, Size(1e6f, 1e6f), 2, 5);
    huge->startWithTarget(node);
    huge->update(0.5f);
    NodeGrid* bare = gridNode();
    for (GridAction* action : {static_cast<GridAction*>(ShuffleTiles::create(1, Size(1e6f, 1e6f), 0)),
                               static_cast<GridAction*>(TurnOffTiles::create(1, Size(-3, 1e6f)))}) {
        action->startWithTarget(bare);
        EXPECT_EQ(bare->getGrid(), nullptr);
        action->update(0.5f);
        action->stop();
    }

    EXPECT_NE(Grid3D::create(Size(255, 255), Size(8, 8)), nullptr);
    EXPECT_EQ(Grid3D::create(Size(255, 256), Size(8, 8)), nullptr);
    EXPECT_EQ(TiledGrid3D::create(Size(128, 129), Size(8, 8)), nullptr);
    EXPECT_NE(TiledGrid3D::create(Size(128, 128), Size(8, 8)), nullptr);
}

// The page turn of a page rect: percent as numpy says (outside 0..1 ignored), the drag of the
// control point, reversal twice, and play, pause, resume and the last frame.
TEST_F(MirelGridActionTest, PageTurnT62FollowsItsControls) {
    NodeGrid* node = gridNode();
    PageTurn3DT62* page = PageTurn3DT62::create(Rect(0, 0, 120, 90), 2, Size(4, 3));
    page->startWithTarget(node);
    EXPECT_FALSE(page->isDone());
    page->setPercent(0.4f);
    expectNear(meshPositions(node), kPagePercent, std::size(kPagePercent));
    expectNear({page->getFoldBottomX(), page->getFoldTopX(), page->getCurlRadius()}, kPagePercentFolds, 3);
    const std::vector<float> shape = meshPositions(node);
    page->setPercent(1.5f);
    page->setPercent(-0.1f);
    EXPECT_EQ(meshPositions(node), shape);
    EXPECT_FLOAT_EQ(page->getElapsed(), 0.8f);
    page->setReversed(true);
    EXPECT_FLOAT_EQ(page->getElapsed(), 1.2f);
    page->setReversed(true);
    page->setReversed(false);
    EXPECT_FLOAT_EQ(page->getElapsed(), 0.8f);

    page->setControlPoint(Vec2(0, 30));
    EXPECT_EQ(page->getControlPoint(), Vec2(120, 30));
    page->updateControlPoint(Vec2(80, 50));
    expectNear(meshPositions(node), kPageDrag, std::size(kPageDrag));
    expectNear({page->getFoldBottomX(), page->getFoldTopX(), page->getCurlRadius()}, kPageDragFolds, 3);
    page->updateControlPoint(Vec2(200, 0));
    EXPECT_EQ(page->getFoldBottomX(), 120.0f);
    EXPECT_EQ(page->getFoldTopX(), 120.0f);

    int lastFrames = 0;
    page->setLastFrameCallFunc([&] { ++lastFrames; });
    page->play();
    EXPECT_TRUE(page->isPlaying());
    page->step(0.5f);
    page->step(0.5f);
    EXPECT_FLOAT_EQ(page->getElapsed(), 0.5f);
    page->pause();
    page->step(0.5f);
    EXPECT_FLOAT_EQ(page->getElapsed(), 0.5f);
    page->resume();
    // Folds at 120 x 0.75^2 and twice that with the curl's radius put the page at 28.9%.
    const float width = 120.0f;
    const float bottom = page->getFoldBottomX();
    const float top = page->getFoldTopX();
    float share = (width > bottom ? (1 - bottom / width) * 0.5f : 0) + (width > top ? (1 - top / width) * 0.5f : 0);
    share = std::sqrt((1 - page->getCurlRadius() / width) * share);
    EXPECT_FLOAT_EQ(page->getElapsed(), 2 * std::min(1.0f, share));
    page->step(5.0f);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_FALSE(page->isPlaying());
    page->step(1.0f);
    EXPECT_EQ(lastFrames, 1);
    page->stop();
}

}  // namespace
}  // namespace mirel2d
