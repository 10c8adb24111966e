/*
 * Checks what a layout gives its children and what it draws: layout parameters, background
 * colours, and clipping by scissor or stencil. Drawing tests build a node tree and call frame,
 * which visits the tree to queue commands, then renders them into recording objects whose lists
 * the test compares. Clipping takes effect only while the queued commands run, so state within a
 * frame is noted by commands, and state after a frame shows whether nested clipping was fully
 * undone. Stencil tests follow the bits that nested layouts and clipping nodes take.
 */
#include "engine/mirel2d/mirel/ui/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/clipping_node.h"
#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/nodes/layer_color.h"
#include "engine/mirel2d/mirel/nodes/stencil_layers.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/renderer.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"
#include "tests/engine/mirel2d/mirel/nodes/stencil_checks.h"
#include "widget_expectations.inc"

namespace mirel2d::ui {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DotNode;
using zubo::testing::DrawingScope;
using zubo::testing::ExpectStencil;
using zubo::testing::RecordingHalRenderer;
using zubo::testing::StencilNotingRenderer;
using zubo::testing::UiWindow;

// Notes at its place in the frame whether the renderer drops batches there, and the scissor test.
class DropNoter : public Node {
public:
    // The vector belongs to the caller and must outlive the frame in which the node is drawn,
    // because the queued command writes to it.
    static DropNoter* create(std::vector<bool>* dropped) {
        auto* node = new DropNoter();
        node->init();
        node->autorelease();
        node->dropped = dropped;
        return node;
    }
    void draw(IRenderer* renderer, const Mat4&, uint32_t) override {
        command.init(globalZOrder);
        // Runs during render, not during the visit. Dropping starts and ends as the scissor
        // commands around this one run, so asking in draw itself would come too early.
        command.func = [this] { dropped->push_back(Renderer::areBatchesDropped()); };
        renderer->addCommand(&command);
    }

private:
    // Kept as a member because the renderer is handed its address and uses it after draw has
    // returned.
    CustomCommand command;
    std::vector<bool>* dropped = nullptr;
};

// Sets the type while clipping is still off, when it is merely stored; enabling then sets up
// clipping of that type once.
Layout* clippingLayout(Layout::ClippingType type, const Size& size) {
    Layout* layout = Layout::create();
    layout->setContentSize(size);
    layout->setClippingType(type);
    layout->setClippingEnabled(true);
    return layout;
}

// Joins a window, a renderer that notes stencil states and a recording device. The constructor
// gives the renderer its device before attaching the view.
class MirelLayoutTest : public ::testing::Test {
protected:
    MirelLayoutTest() {
        renderer.device = &scope.hal;
        renderer.attachView();
    }

    void frame(Node* root) {
        // The records are emptied first, so that counts and indices in a test refer to the latest
        // frame alone, even after several frames.
        scope.hal.draws.clear();
        scope.hal.scissors.clear();
        renderer.atQuads.clear();
        renderer.drawn.clear();
        // The visit only queues commands; the scissors and draws that tests look at are recorded
        // by the render that follows.
        root->visit(&renderer, Mat4(), 0);
        renderer.render();
    }

    UiWindow window;
    StencilNotingRenderer renderer;
    DrawingScope scope;
};

TEST_F(MirelLayoutTest, ChildWidgetsGetTheParameterOfTheLayoutType) {
    Layout* layout = Layout::create();
    EXPECT_EQ(layout->getNodeKind(), 13);
    EXPECT_EQ(layout->GetMemSize(), layout->Widget::GetMemSize() + 872u);
    // The capacity of an empty string differs between standard libraries, so it is asked for here
    // instead of being written as a number.
    EXPECT_EQ(layout->Widget::GetMemSize(), 1284u + 2 * std::string().capacity());
    Widget* plain = Widget::create();
    layout->addChild(plain);
    EXPECT_EQ(plain->getLayoutParameter(), nullptr) << "absolute layouts supply none";

    // Changing the type also reaches children added earlier: the widget that had no parameter now
    // gets a linear one.
    layout->setLayoutType(Layout::Type::VERTICAL);
    auto* linear = dynamic_cast<LinearLayoutParameter*>(plain->getLayoutParameter());
    ASSERT_NE(linear, nullptr);
    Widget* named = Widget::create();
    LinearLayoutParameter* own = LinearLayoutParameter::create();
    // A parameter of the fitting kind that is there before addChild is kept, so margins set in
    // advance are not lost.
    named->setLayoutParameter(own);
    layout->addChild(named, 3, "named");
    EXPECT_EQ(named->getLayoutParameter(), own);
    // Not a widget, so it can hold no parameter; the type changes below have to pass over it.
    layout->addChild(Node::create(), 1);

    layout->setLayoutType(Layout::Type::RELATIVE);
    EXPECT_NE(dynamic_cast<RelativeLayoutParameter*>(plain->getLayoutParameter()), nullptr);
    EXPECT_NE(dynamic_cast<RelativeLayoutParameter*>(named->getLayoutParameter()), nullptr);
    // Widgets store parameters by type. The linear one is no longer current but can still be
    // fetched.
    EXPECT_EQ(named->getLayoutParameter(LayoutParameter::Type::LINEAR), own);
    // The current parameter decides: back in a linear layout the relative one gives way to a new one.
    layout->setLayoutType(Layout::Type::HORIZONTAL);
    EXPECT_NE(dynamic_cast<LinearLayoutParameter*>(plain->getLayoutParameter()), nullptr);
    EXPECT_NE(plain->getLayoutParameter(), linear);
}

// One colour renderer at a time, a protected child behind the children (Z -2, tag -1) that
// follows the layout's size; the setters reach the renderer of their kind.
TEST_F(MirelLayoutTest, BackgroundColoursAreOneRendererBehindTheChildren) {
    Layout* layout = Layout::create();
    layout->setContentSize(Size(60, 40));
    // Colour and opacity are given before there is a renderer. The layout has to remember them and
    // hand them on when the type creates one.
    layout->setBackGroundColor(Color3B(10, 20, 30));
    layout->setBackGroundColorOpacity(128);
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    ASSERT_EQ(layout->getProtectedChildren().size(), 1u);
    auto* solid = dynamic_cast<LayerColor*>(layout->getProtectedChildByTag(-1));
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->getLocalZOrder(), -2);
    EXPECT_EQ(solid->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(solid->getOpacity(), 128);
    EXPECT_EQ(solid->getContentSize(), Size(60, 40));
    // The background is resized together with the layout, without setting the type again.
    layout->setContentSize(Size(80, 50));
    EXPECT_EQ(solid->getContentSize(), Size(80, 50));

    layout->setBackGroundColor(Color3B(1, 2, 3), Color3B(4, 5, 6));
    layout->setBackGroundColorVector(Vec2(1, 0));
    // Replaces the solid renderer under the same tag, so the pointer to the solid one must not be
    // used from here on.
    layout->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
    ASSERT_EQ(layout->getProtectedChildren().size(), 1u);
    auto* gradient = dynamic_cast<LayerGradient*>(layout->getProtectedChildByTag(-1));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), Color3B(1, 2, 3));
    EXPECT_EQ(gradient->getEndColor(), Color3B(4, 5, 6));
    EXPECT_EQ(gradient->getVector(), Vec2(1, 0));
    // The opacity set before either renderer existed carries over to the new one.
    EXPECT_EQ(gradient->getOpacity(), 128);

    DrawNode* child = DotNode();
    layout->addChild(child);
    // The two kinds of drawing land in different records: the gradient as a quad in the renderer's
    // list, the child as a draw on the device.
    frame(layout);
    EXPECT_EQ(renderer.drawn.size(), 1u) << "the gradient's quad";
    EXPECT_EQ(scope.hal.draws.size(), 1u) << "the child";
    layout->setBackGroundColorType(Layout::BackGroundColorType::NONE);
    EXPECT_TRUE(layout->getProtectedChildren().empty());
}

// The scissor rectangles of nested layouts, as numpy maps the Part's rectangles into the
// viewport in either projection, each inner one popped back to its parent's; an empty one drops
// the batches until it ends.
TEST_F(MirelLayoutTest, ScissorsMatchNumpysMappingInBothProjections) {
    for (const bool twoD : {false, true}) {
        for (size_t c = 0; c < kScissorCases.size(); ++c) {
            const ScissorCase& scissorCase = kScissorCases[c];
            SCOPED_TRACE("case " + std::to_string(c) + (twoD ? " 2D" : " 3D"));
            window.stage.director->setProjection(twoD ? Director::Projection::_2D : Director::Projection::_3D);
            if (twoD) {
                Mat4 ortho;
                // Loaded after setProjection, which would otherwise put its own matrix in place of
                // the frame that the expected 2D rectangles are based on.
                Mat4::createOrthographicOffCenter(kOrthoFrame[0], kOrthoFrame[1], kOrthoFrame[2], kOrthoFrame[3],
                                                  -1024.0f, 1024.0f, &ortho);
                window.stage.director->loadMatrix(Director::MATRIX_STACK_TYPE::PROJECTION, ortho);
            }
            // Has to be set before the frame, as the scissor rectangles are mapped into this
            // viewport.
            scope.hal.setViewport(scissorCase.viewport[0], scissorCase.viewport[1], scissorCase.viewport[2],
                                  scissorCase.viewport[3]);
            Node* root = Node::create();
            Node* parent = root;
            for (const ScissorLayout& spec : scissorCase.layouts) {
                Layout* layout = clippingLayout(Layout::ClippingType::SCISSOR, Size(spec.width, spec.height));
                layout->setPosition(Vec2(spec.x, spec.y));
                layout->setScale(spec.scale);
                // Each layout goes inside the one before, so the first in the list is the
                // outermost and position and scale add up on the way in.
                parent->addChild(layout);
                parent = layout;
            }
            std::vector<bool> dropped;
            parent->addChild(DropNoter::create(&dropped));
            frame(root);
            const std::vector<ScissorApplied>& expected = twoD ? scissorCase.applied2D : scissorCase.applied3D;
            // The list holds the rectangles as they are applied, including the parent's again
            // whenever an inner layout ends, so a missing restore shows up as a wrong count.
            ASSERT_EQ(scope.hal.scissors.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                // The extra parentheses keep the commas of the braced list from splitting the
                // macro's arguments.
                EXPECT_EQ(scope.hal.scissors[i], (RecordingHalRenderer::Area{expected[i].x, expected[i].y,
                                                                             expected[i].width, expected[i].height}))
                    << "scissor " << i;
            }
            // Rectangles are applied from the outside in before any is restored, so with two
            // layouts entry 1 is the inner one's own. The case must have at least one layout, or
            // the subtraction would wrap.
            const size_t innermost = scissorCase.layouts.size() - 1;
            EXPECT_EQ(dropped, std::vector<bool>{expected[innermost].empty});
            EXPECT_FALSE(Renderer::areBatchesDropped()) << "cleared when the last scissor ends";
            EXPECT_FALSE(scope.hal.states->raster.scissorTestEnabled);
            // The stack is shared by layouts, so an entry left behind would go on limiting
            // whatever is clipped next.
            EXPECT_TRUE(Layout::scissorStack().empty());
        }
    }
    window.stage.director->setProjection(Director::Projection::_3D);
}

// A rotated scissor layout turns itself into a stencil layout on its next visit.
TEST_F(MirelLayoutTest, ARotatedScissorLayoutSwitchesToStencil) {
    Layout* layout = clippingLayout(Layout::ClippingType::SCISSOR, Size(50, 50));
    layout->addChild(DotNode());
    // The first frame sets the baseline: unrotated, the layout keeps its type and applies one
    // scissor.
    frame(layout);
    EXPECT_EQ(layout->getClippingType(), Layout::ClippingType::SCISSOR);
    EXPECT_EQ(scope.hal.scissors.size(), 1u);
    // A scissor rectangle is always parallel to the screen's axes, so it cannot follow a rotated
    // layout.
    layout->setRotation(30.0f);
    frame(layout);
    EXPECT_EQ(layout->getClippingType(), Layout::ClippingType::STENCIL);
    // The switch happens within the visit that finds the rotation, so not even one frame is
    // clipped by the wrong rectangle.
    EXPECT_TRUE(scope.hal.scissors.empty());
    ASSERT_EQ(scope.hal.draws.size(), 2u) << "the stencil shape, then the child";
    ExpectStencil(scope.hal.draws[1].stencil, 2, 1, 1, 1, 0);
}

// Eight nested stencil layouts take bits 0 to 7 (the first layout's children test bit 0, which
// it set); a ninth adds none, logged once, and its children clip as the eighth's.
TEST_F(MirelLayoutTest, NestedStencilLayoutsTakeBitsZeroToSeven) {
    CapturedMirelLog log;
    Layout* outer = clippingLayout(Layout::ClippingType::STENCIL, Size(100, 100));
    Layout* innermost = outer;
    // Together with the outer one this makes nine layouts, one more than the eight bits allow.
    for (int i = 1; i < 9; ++i) {
        Layout* next = clippingLayout(Layout::ClippingType::STENCIL, Size(100, 100));
        innermost->addChild(next);
        innermost = next;
    }
    innermost->addChild(DotNode());
    frame(outer);
    // The second frame shows that the message is not repeated, and the records checked below are
    // from this frame.
    frame(outer);
    EXPECT_EQ(log.Count("adds no clipping layer"), 1u);
    // One quad per layout, noted before that layout's own shape is drawn; the ninth still sends
    // its quad.
    ASSERT_EQ(renderer.atQuads.size(), 9u);
    for (uint32_t bit = 0; bit < 8; ++bit) {
        SCOPED_TRACE(bit);
        ExpectStencil(renderer.atQuads[bit], 0, 1u << bit, 1u << bit, 1u << bit, 1);
        ExpectStencil(scope.hal.draws[bit].stencil, 0, 1u << bit, 1u << bit, 1u << bit, 2);
    }
    // The ninth has no bit of its own. A write mask of 0 keeps its quad and its shape from
    // changing the bits of the eight around it.
    EXPECT_EQ(renderer.atQuads[8].writeMask, 0u);
    ASSERT_EQ(scope.hal.draws.size(), 10u);
    EXPECT_EQ(scope.hal.draws[8].stencil.writeMask, 0u);
    // Draw 9 is the dot, after nine shapes. 255 covers all eight bits and 128 is bit 7, the last
    // one taken.
    ExpectStencil(scope.hal.draws[9].stencil, 2, 255, 128, 255, 0);
    // -1 stands for no layer in use. Any other value would make the next frame start at a higher
    // bit.
    EXPECT_EQ(StencilLayers::current(), -1);
    EXPECT_FALSE(scope.hal.states->stencil.enabled);
}

// A clipping node inside a stencil layout takes the next bit, and a layout inside a clipping node.
TEST_F(MirelLayoutTest, ClippingNodesAndLayoutsNestInEachOther) {
    Layout* layout = clippingLayout(Layout::ClippingType::STENCIL, Size(100, 100));
    ClippingNode* node = ClippingNode::create(DotNode());
    layout->addChild(node);
    Layout* inner = clippingLayout(Layout::ClippingType::STENCIL, Size(50, 50));
    node->addChild(inner);
    inner->addChild(DotNode());
    // Draws come from the outside in: the layout's shape takes bit value 1, the clipping node's
    // stencil 2 and the inner layout's shape 4.
    frame(layout);
    ASSERT_EQ(scope.hal.draws.size(), 4u);
    ExpectStencil(scope.hal.draws[0].stencil, 0, 1, 1, 1, 2);
    ExpectStencil(scope.hal.draws[1].stencil, 0, 2, 2, 2, 2);
    ExpectStencil(scope.hal.draws[2].stencil, 0, 4, 4, 4, 2);
    // The innermost child is tested against all three layers at once, 1 + 2 + 4 = 7, so it shows
    // only where all of them overlap.
    ExpectStencil(scope.hal.draws[3].stencil, 2, 7, 4, 7, 0);
    EXPECT_EQ(StencilLayers::current(), -1);
}

// A new clipping type rebuilds an enabled layout's clipping; a disabled one only stores it.
TEST_F(MirelLayoutTest, ClippingTypeChanges) {
    Layout* layout = Layout::create();
    layout->setContentSize(Size(20, 20));
    // Clipping is off, so this has no visible effect until it is enabled below.
    layout->setClippingType(Layout::ClippingType::STENCIL);
    layout->addChild(DotNode());
    frame(layout);
    EXPECT_EQ(scope.hal.draws.size(), 1u) << "disabled: no clipping";
    layout->setClippingEnabled(true);
    frame(layout);
    // The stencil shape now comes before the child, which accounts for the second draw.
    EXPECT_EQ(scope.hal.draws.size(), 2u);
    layout->setClippingType(Layout::ClippingType::SCISSOR);
    // The rebuild must not leave clipping switched off.
    EXPECT_TRUE(layout->isClippingEnabled());
    frame(layout);
    // The shape is gone and one scissor takes over, so nothing of the stencil clipping is left
    // behind.
    EXPECT_EQ(scope.hal.draws.size(), 1u);
    EXPECT_EQ(scope.hal.scissors.size(), 1u);
}

}  // namespace
}  // namespace mirel2d::ui
