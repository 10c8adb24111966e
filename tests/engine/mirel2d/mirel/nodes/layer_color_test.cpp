#include "engine/mirel2d/mirel/nodes/layer_color.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

#include "gradient_expectations.inc"

using zubo::testing::DrawingScope;
using zubo::testing::RecordingRenderer;
using zubo::testing::UiWindow;

class MirelLayerColorTest : public ::testing::Test {
protected:
    MirelLayerColorTest() { renderer.attachView(); }

    // The view first: the program caches go before the director does.
    UiWindow window;
    DrawingScope scope;
    RecordingRenderer renderer;
};

// One quad in node space from the origin to the content size, every corner in the displayed
// colour, blended by source alpha; the size follows the layer's content size.
TEST_F(MirelLayerColorTest, DrawsOneQuadWithSourceAlphaBlend) {
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 40), 100, 50);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(layer->getBlendFunc().src, 5u);
    EXPECT_EQ(layer->getBlendFunc().dst, 6u);
    EXPECT_EQ(layer->getDescription(), "<LayerColor | Tag = -1>");
    layer->changeWidth(120);
    layer->setPositionZ(3);
    Mat4 transform;
    transform.m[12] = 7.0f;
    layer->draw(&renderer, transform, 0);
    renderer.render();
    ASSERT_EQ(renderer.drawn.size(), 1u);
    auto* command = static_cast<const QuadCommand*>(renderer.drawn[0]);
    EXPECT_EQ(command->getQuadCount(), 1u);
    EXPECT_EQ(command->getBlendType(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(command->getModelView().m[12], 7.0f);
    EXPECT_EQ(command->getGLProgramState()->getGLProgram(),
              GLProgramState::getOrCreateWithGLProgramName("ShaderPositionColor_noMVP")->getGLProgram());
    const V3F_C4B_T2F_Quad& quad = *command->getQuads();
    const V3F_C4B_T2F* corners[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    const float expected[4][2] = {{0, 0}, {120, 0}, {0, 50}, {120, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i]->vertices, Vec3(expected[i][0], expected[i][1], 3)) << i;
        EXPECT_EQ(corners[i]->colors, Color4B(10, 20, 30, 40)) << i;
        EXPECT_EQ(corners[i]->texCoords.u, 0.0f);
        EXPECT_EQ(corners[i]->texCoords.v, 0.0f);
    }
}

// The window-sized layer of create(); nothing queued at displayed opacity 0.
TEST_F(MirelLayerColorTest, WindowSizedAndSilentWhenTransparent) {
    LayerColor* layer = LayerColor::create(Color4B(1, 2, 3, 255));
    EXPECT_EQ(layer->getContentSize(), Size(UiWindow::kWidth, UiWindow::kHeight));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    layer->setOpacity(0);
    layer->draw(&renderer, Mat4(), 0);
    EXPECT_EQ(LayerColor::create()->getDisplayedOpacity(), 0);
    LayerColor::create()->draw(&renderer, Mat4(), 0);
    renderer.render();
    EXPECT_TRUE(renderer.drawn.empty());
}

// Gradient corners against numpy evaluating the formula, within one step of the byte rounding.
TEST_F(MirelLayerColorTest, GradientCornersMatchNumpy) {
    for (const GradientCase& c : kGradientCases) {
        SCOPED_TRACE(testing::Message() << "vector " << c.vector[0] << "," << c.vector[1] << " opacity "
                                        << int(c.opacity) << (c.compressed ? " compressed" : ""));
        LayerGradient* layer =
            LayerGradient::create(Color4B(c.start[0], c.start[1], c.start[2], c.start[3]),
                                  Color4B(c.end[0], c.end[1], c.end[2], c.end[3]), Vec2(c.vector[0], c.vector[1]));
        layer->setCompressedInterpolation(c.compressed);
        layer->setOpacity(c.opacity);
        const V3F_C4B_T2F_Quad& quad = layer->getQuad();
        const Color4B found[4] = {quad.bl.colors, quad.br.colors, quad.tl.colors, quad.tr.colors};
        for (int corner = 0; corner < 4; ++corner) {
            const uint8_t channels[4] = {found[corner].r, found[corner].g, found[corner].b, found[corner].a};
            for (int channel = 0; channel < 4; ++channel) {
                EXPECT_LE(std::abs(channels[channel] - c.corners[corner][channel]), 1)
                    << "corner " << corner << " channel " << channel;
            }
        }
    }
}

// The default direction puts the start colour on the top edge; every setter recomputes, the same
// value too.
TEST_F(MirelLayerColorTest, GradientSettersRecompute) {
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    EXPECT_EQ(layer->getVector(), Vec2(0, -1));
    EXPECT_EQ(layer->getQuad().tl.colors, Color4B(255, 0, 0, 255));
    EXPECT_EQ(layer->getQuad().bl.colors, Color4B(0, 0, 255, 255));
    layer->setVector(Vec2(0, 1));
    EXPECT_EQ(layer->getQuad().tl.colors, Color4B(0, 0, 255, 255));
    layer->setEndOpacity(0);
    EXPECT_EQ(layer->getQuad().bl.colors.a, 255);
    EXPECT_EQ(layer->getQuad().tr.colors.a, 0);
    // The setter stores and recomputes even when the value is the same: a corner overwritten
    // behind its back comes back.
    const_cast<V3F_C4B_T2F_Quad&>(layer->getQuad()).tr.colors = Color4B(9, 9, 9, 9);
    layer->setEndOpacity(0);
    EXPECT_EQ(layer->getQuad().tr.colors, Color4B(0, 0, 255, 0));
    layer->setStartColor(Color3B(0, 255, 0));
    EXPECT_EQ(layer->getStartColor(), Color3B(0, 255, 0));
    EXPECT_EQ(layer->getQuad().bl.colors, Color4B(0, 255, 0, 255));
    EXPECT_EQ(layer->getDescription(), "<LayerGradient | Tag = -1>");
}

}  // namespace
}  // namespace mirel2d
