#include "engine/mirel2d/mirel/nodes/clipping_node.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/nodes/clipping_rectangle_node.h"
#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"
#include "tests/engine/mirel2d/mirel/nodes/stencil_checks.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DotNode;
using zubo::testing::DrawingScope;
using zubo::testing::ExpectStencil;
using zubo::testing::RecordingHalRenderer;
using zubo::testing::StencilNotingRenderer;
using zubo::testing::UiWindow;

class MirelClippingNodeTest : public ::testing::Test {
protected:
    MirelClippingNodeTest() {
        renderer.device = &scope.hal;
        renderer.attachView();
    }

    void frame(Node* root) {
        scope.hal.draws.clear();
        renderer.atQuads.clear();
        root->visit(&renderer, Mat4(), 0);
        renderer.render();
    }

    UiWindow window;
    StencilNotingRenderer renderer;
    // Goes first: the pool drains while the renderer can still take the group queues back.
    DrawingScope scope;
};

// Two nested nodes take layers 0 and 1: the stencils write masks 1 and 2 without colour, the
// content tests mask 3 for equality; the clear quads cover the visible screen with blending off.
// Afterwards the counter is back at -1 and the stencil group as it was.
TEST_F(MirelClippingNodeTest, NestedNodesUseOneBitEach) {
    DrawNode* content = DotNode();
    ClippingNode* inner = ClippingNode::create(DotNode());
    inner->addChild(content);
    ClippingNode* outer = ClippingNode::create(DotNode());
    outer->addChild(inner);
    EXPECT_EQ(outer->getNodeKind(), 1);
    EXPECT_TRUE(outer->hasContent());
    frame(outer);

    ASSERT_EQ(scope.hal.draws.size(), 3u);
    ExpectStencil(scope.hal.draws[0].stencil, 0, 1, 1, 1, 2);
    EXPECT_FALSE(scope.hal.draws[0].depth.depthWriteEnabled);
    ExpectStencil(scope.hal.draws[1].stencil, 0, 2, 2, 2, 2);
    ExpectStencil(scope.hal.draws[2].stencil, 2, 3, 2, 3, 0);
    ASSERT_EQ(renderer.atQuads.size(), 2u);
    ExpectStencil(renderer.atQuads[0], 0, 1, 1, 1, 1);
    ExpectStencil(renderer.atQuads[1], 0, 2, 2, 2, 1);
    for (const RenderCommand* command : renderer.drawn) {
        const auto* quad = static_cast<const QuadCommand*>(command);
        EXPECT_EQ(quad->getBlendType(), BlendFunc::DISABLE);
        EXPECT_EQ(quad->getQuads()->bl.vertices, Vec3(0, 0, 0));
        EXPECT_EQ(quad->getQuads()->tr.vertices, Vec3(UiWindow::kWidth, UiWindow::kHeight, 0));
        EXPECT_EQ(quad->getQuads()->tr.colors, Color4B(255, 255, 255, 255));
    }
    EXPECT_EQ(ClippingNode::getCurrentLayer(), -1);
    EXPECT_FALSE(scope.hal.states->stencil.enabled);
}

// A caller that runs the phases itself visits the stencil between the first two: it draws once,
// with this layer's bit set up, and the children between the last two test it.
TEST_F(MirelClippingNodeTest, PhasesRunByACallerDrawTheStencilOnce) {
    DrawNode* stencil = DotNode();
    ClippingNode* node = ClippingNode::create(stencil);
    DrawNode* content = DotNode();
    node->addChild(content);
    scope.hal.draws.clear();
    node->visitHelper_before_children(&renderer, Mat4(), 0);
    stencil->visit(&renderer, Mat4(), 0);
    node->visitHelper_after_stencil(&renderer, Mat4(), 0);
    content->visit(&renderer, Mat4(), 0);
    node->visitHelper_after_children(&renderer, Mat4(), 0);
    renderer.render();
    ASSERT_EQ(scope.hal.draws.size(), 2u);
    ExpectStencil(scope.hal.draws[0].stencil, 0, 1, 1, 1, 2);
    ExpectStencil(scope.hal.draws[1].stencil, 2, 1, 1, 1, 0);
    EXPECT_EQ(ClippingNode::getCurrentLayer(), -1);
}

// Inverted: the clear sets the layer's bit and the stencil clears it.
TEST_F(MirelClippingNodeTest, InvertedSwapsTheOperations) {
    ClippingNode* node = ClippingNode::create(DotNode());
    node->setInverted(true);
    node->addChild(DotNode());
    frame(node);
    ASSERT_EQ(renderer.atQuads.size(), 1u);
    ExpectStencil(renderer.atQuads[0], 0, 1, 1, 1, 2);
    ASSERT_EQ(scope.hal.draws.size(), 2u);
    ExpectStencil(scope.hal.draws[0].stencil, 0, 1, 1, 1, 1);
    ExpectStencil(scope.hal.draws[1].stencil, 2, 1, 1, 1, 0);
}

// Without a stencil: the warning on entering, and the children tested against the cleared bit.
TEST_F(MirelClippingNodeTest, WithoutStencilWarnsAndShowsNothing) {
    CapturedMirelLog log;
    ClippingNode* node = ClippingNode::create();
    node->addChild(DotNode());
    node->onEnter();
    EXPECT_EQ(log.Count("ClippingNode warning: _stencil is nil."), 1u);
    frame(node);
    ASSERT_EQ(renderer.atQuads.size(), 1u);
    ExpectStencil(renderer.atQuads[0], 0, 1, 1, 1, 1);
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    ExpectStencil(scope.hal.draws[0].stencil, 2, 1, 1, 1, 0);
    node->onExit();
}

// Threshold 1 leaves the stencil's programs; below 1 the stencil and its descendants take the
// alpha-test program.
TEST_F(MirelClippingNodeTest, AlphaThresholdSwapsTheStencilPrograms) {
    Node* stencil = Node::create();
    DrawNode* shape = DotNode();
    stencil->addChild(shape);
    GLProgramState* own = shape->getGLProgramState();
    ClippingNode* node = ClippingNode::create(stencil);
    frame(node);
    EXPECT_EQ(shape->getGLProgramState(), own);
    node->setAlphaThreshold(0.5f);
    frame(node);
    GLProgram* alphaTest = GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColorAlphaTest_NoMV");
    ASSERT_NE(alphaTest, nullptr);
    EXPECT_EQ(shape->getGLProgramState()->getGLProgram(), alphaTest);
    EXPECT_EQ(stencil->getGLProgramState()->getGLProgram(), alphaTest);
}

// Past 8 bits a node adds no layer: one log line however often, its stencil writes no bit and
// its children test as the eighth node's do.
TEST_F(MirelClippingNodeTest, NestingPastEightBitsAddsNoLayer) {
    CapturedMirelLog log;
    ClippingNode* outer = ClippingNode::create(DotNode());
    ClippingNode* innermost = outer;
    for (int i = 1; i < 9; ++i) {
        ClippingNode* next = ClippingNode::create(DotNode());
        innermost->addChild(next);
        innermost = next;
    }
    innermost->addChild(DotNode());
    frame(outer);
    frame(outer);
    EXPECT_EQ(log.Count("adds no clipping layer"), 1u);
    ASSERT_EQ(scope.hal.draws.size(), 10u);
    ExpectStencil(scope.hal.draws[7].stencil, 0, 128, 128, 128, 2);
    EXPECT_EQ(scope.hal.draws[8].stencil.writeMask, 0u);
    EXPECT_EQ(scope.hal.draws[8].stencil.compareFunction, 0u);
    ExpectStencil(scope.hal.draws[9].stencil, 2, 255, 128, 255, 0);
    EXPECT_EQ(ClippingNode::getCurrentLayer(), -1);
}

// A rectangle node under a parent scaled by 2 passes the scissor of its region placed in the
// world, twice its size, y measured from the top; the test is on only around the children.
TEST_F(MirelClippingNodeTest, RectangleNodeScissorsItsWorldRegion) {
    Node* parent = Node::create();
    parent->setScale(2);
    ClippingRectangleNode* node = ClippingRectangleNode::create(Rect(10, 20, 30, 40));
    EXPECT_EQ(node->getNodeKind(), 2);
    EXPECT_EQ(node->getVisitFlags() & kVisitDraw, 0u);
    node->addChild(DotNode());
    parent->addChild(node);
    frame(parent);
    ASSERT_EQ(scope.hal.scissors.size(), 1u);
    EXPECT_EQ(scope.hal.scissors[0], (RecordingHalRenderer::Area{20, 320 - 40 - 80, 60, 80}));
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_TRUE(scope.hal.draws[0].raster.scissorTestEnabled);
    EXPECT_FALSE(scope.hal.states->raster.scissorTestEnabled);

    scope.hal.language = hal::HighLevelLanguage::kMetal;
    frame(parent);
    ASSERT_EQ(scope.hal.scissors.size(), 2u);
    EXPECT_EQ(scope.hal.scissors[1], (RecordingHalRenderer::Area{20, 40, 60, 80}));

    scope.hal.states->applied.clear();
    node->setClippingEnabled(false);
    frame(parent);
    EXPECT_EQ(scope.hal.scissors.size(), 2u);
    for (const std::string& group : scope.hal.states->applied) {
        EXPECT_NE(group, "raster");
    }
    ASSERT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_FALSE(scope.hal.draws[0].raster.scissorTestEnabled);
}

}  // namespace
}  // namespace mirel2d
