/*
 * Checks stencil state for each face, depth bias and the viewport's depth range by drawing quads
 * and reading back colour, stencil or depth. Each test is driven by a table whose rows hold the
 * states to set and the values expected afterwards. Raw GL reads go through OnContextThread,
 * because GL calls work only on the thread where the context is current.
 */
#include <gtest/gtest.h>

#include <bit>
#include <utility>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/gl/gl_constants.h"
#include "engine/math3d/color.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;
using StateList = std::vector<std::pair<unsigned, uint32_t>>;

constexpr uint32_t kRedQuad = 0xFF0000u;
constexpr uint32_t kGreenQuad = 0x00FF00u;

// Stencil operations: 0 keep, 1 zero, 2 replace, 3 increment, 4 increment and wrap, 5 decrement,
// 6 decrement and wrap, 7 invert. Functions: 0 less or equal, 1 greater or equal, 2 less, 3 greater,
// 4 equal, 5 not equal, 6 always, 7 never; the reference is compared with the stored value.
struct StencilCase {
    const char* name;
    StateList states;
    // Stored values after the draws; both faces start from the cleared 5.
    int frontStencil, backStencil;
    // 0 is the black of the clear and means that the quad failed its test.
    uint32_t frontColour, backColour;
};

using TwoSidedStencilTest = PathCaseDrawTest<StencilCase>;

// A red quad facing the viewer and one facing away, over stencil 5, with counter-clockwise in front.
TEST_P(TwoSidedStencilTest, EachFaceHasItsOwnState) {
    const StencilCase& c = TestCase();
    TintPipeline(1, 0, 0);
    // Otherwise the quad that faces away would be culled before it reached the stencil test.
    Device().ApplyRenderState(kRsCullMode, 0);
    Device().Clear(kClearColor | kClearDepth | kClearStencil, math3d::Color32(0), 1.0f, 5);
    // These come before the row's own states, so that a row can override them, as the one-sided
    // case does with kRsTwoSidedStencil.
    for (const auto& [state, value] : StateList{{kRsFrontFace, 1}, {kRsStencilEnable, 1}, {kRsTwoSidedStencil, 1}}) {
        Device().ApplyRenderState(state, value);
    }
    for (const auto& [state, value] : c.states) {
        Device().ApplyRenderState(state, value);
    }
    DrawQuad(10, 10, 60, 40);
    // The left edge, 160, lies to the right of the right edge, 110. This mirrors the quad and
    // turns its winding round, so it shows its back; it covers x from 110 to 160.
    DrawQuad(160, 10, 110, 40);
    // Each read writes a single byte, so the other bytes must already be zero.
    uint32_t front = 0;
    uint32_t back = 0;
    OnContextThread([&] {
        GL.glReadPixels(30, kHeight - 1 - 20, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &front);
        GL.glReadPixels(130, kHeight - 1 - 20, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &back);
    });
    EXPECT_EQ(int(front), c.frontStencil);
    EXPECT_EQ(int(back), c.backStencil);
    EXPECT_EQ(PixelFromTop(30, 20), c.frontColour);
    EXPECT_EQ(PixelFromTop(130, 20), c.backColour);
}

// Some rows traced from 5: inverting gives 0xFA, or 250. With write mask 0x0F the invert changes
// only the low half, 0x0A, and with 0xF0 only the high half, 0xF5. With read mask 0x0F, reference
// 0x15 and the stored 5 compare equal, yet replace writes the whole 0x15; with 0xFF they differ,
// so the back fails and increments to 6. In the depth-fail row no quad passes, so the colours stay
// black while the stencil still changes.
const StencilCase kStencilCases[] = {
    {"replace_front_increment_back",
     {{kRsStencilPass, 2}, {kRsStencilRef, 9}, {kRsBackStencilPass, 3}},
     9,
     6,
     kRedQuad,
     kRedQuad},
    {"zero_front_invert_back", {{kRsStencilPass, 1}, {kRsBackStencilPass, 7}}, 0, 250, kRedQuad, kRedQuad},
    {"decrement_front_keep_back", {{kRsStencilPass, 5}}, 4, 5, kRedQuad, kRedQuad},
    {"front_equal_passes_back_not_equal_fails",
     {{kRsStencilFunc, 4},
      {kRsStencilRef, 5},
      {kRsStencilPass, 3},
      {kRsBackStencilFunc, 5},
      {kRsBackStencilRef, 5},
      {kRsBackStencilFail, 1}},
     6,
     0,
     kRedQuad,
     0},
    {"depth_fail_operations", {{kRsDepthFunc, 7}, {kRsStencilDepthFail, 4}, {kRsBackStencilDepthFail, 6}}, 6, 4, 0, 0},
    {"read_masks_per_face",
     {{kRsStencilFunc, 4},
      {kRsStencilRef, 0x15},
      {kRsStencilReadMask, 0x0F},
      {kRsStencilPass, 2},
      {kRsBackStencilFunc, 4},
      {kRsBackStencilRef, 0x15},
      {kRsBackStencilReadMask, 0xFF},
      {kRsBackStencilFail, 3}},
     0x15,
     6,
     kRedQuad,
     0},
    {"write_masks_per_face",
     {{kRsStencilPass, 7}, {kRsStencilWriteMask, 0x0F}, {kRsBackStencilPass, 7}, {kRsBackStencilWriteMask, 0xF0}},
     0x0A,
     0xF5,
     kRedQuad,
     kRedQuad},
    {"one_sided_uses_the_front_state_for_both",
     {{kRsTwoSidedStencil, 0}, {kRsStencilPass, 2}, {kRsStencilRef, 7}, {kRsBackStencilPass, 1}},
     7,
     7,
     kRedQuad,
     kRedQuad},
};

ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(TwoSidedStencilTest, kStencilCases);

// Depth from uniforms: "depth" holds z and how much z grows with x (a tilted quad).
constexpr const char* kDepthVertex =
    "POSITION in vec2 corner;\nuniform vec2 depth;\n"
    "void main() { gl_Position = vec4(corner, depth.x + depth.y * corner.x, 1.0); }\n";
constexpr const char* kTintPixel = "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";

// Compare functions: 0 less or equal, 2 less, 3 greater.
struct DepthBiasCase {
    const char* name;
    // How much z grows from the middle of the window to its right edge.
    float tilt;
    float slopeScale;
    float units;
    uint32_t compare;
    uint32_t expected;
};

using DepthBiasTest = PathCaseDrawTest<DepthBiasCase>;

// A green quad, then a red one of the same shape with the bias and compare function: the bias
// decides which stays.
TEST_P(DepthBiasTest, BiasDecidesTheDepthTest) {
    const DepthBiasCase& c = TestCase();
    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(kDepthVertex, kTintPixel, PositionAttributes());
    ASSERT_TRUE(pipeline);
    Clear();
    params = {FloatParam("depth", {0, c.tilt}), FloatParam("tint", {0, 1, 0, 1})};
    Use(pipeline);
    // Drawn without bias, this fills the depth buffer that the red quad is tested against.
    DrawQuad(10, 10, 60, 40);
    Device().ApplyRenderState(kRsDepthFunc, c.compare);
    // Render states are 32-bit integers, so floats travel as their bit patterns: -8.0f is passed
    // as 0xC1000000.
    Device().ApplyRenderState(kRsSlopeScaledDepthBias, std::bit_cast<uint32_t>(c.slopeScale));
    Device().ApplyRenderState(kRsDepthBias, std::bit_cast<uint32_t>(c.units));
    params = {FloatParam("depth", {0, c.tilt}), FloatParam("tint", {1, 0, 0, 1})};
    Use(pipeline);
    DrawQuad(10, 10, 60, 40);
    EXPECT_EQ(PixelFromTop(30, 20), c.expected);
    // A second pixel near the far corner shows that the bias decides the same way across a tilted
    // quad.
    EXPECT_EQ(PixelFromTop(58, 38), c.expected);
}

// GL adds slopeScale times the depth slope plus units times the smallest depth step. A flat quad
// has slope 0, so -4 changes nothing and equal depth still fails "less". A tilt of 0.5 changes
// window depth by 0.5 over 1024 pixels, about 0.0005 per pixel, so -4 pulls the quad in by about
// 0.002.
const DepthBiasCase kDepthBiasCases[] = {
    {"no_bias_equal_depth_fails_less", 0, 0, 0, 2, kGreenQuad},
    {"units_toward_the_viewer_pass_less", 0, 0, -8, 2, kRedQuad},
    {"units_away_fail_less_or_equal", 0, 0, 8, 0, kGreenQuad},
    {"units_away_pass_greater", 0, 0, 8, 3, kRedQuad},
    {"slope_on_a_flat_quad_moves_nothing", 0, -4, 0, 2, kGreenQuad},
    {"slope_on_a_tilted_quad_pulls_it_in", 0.5f, -4, 0, 2, kRedQuad},
    {"slope_away_on_a_tilted_quad_fails_less_or_equal", 0.5f, 4, 0, 0, kGreenQuad},
};

ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(DepthBiasTest, kDepthBiasCases);

struct DepthRangeCase {
    const char* name;
    float z;
    float minDepth;
    float maxDepth;
};

using DepthRangeTest = PathCaseDrawTest<DepthRangeCase>;

// The window depth GL stores is min + (max - min) (z + 1) / 2.
TEST_P(DepthRangeTest, StoredDepthFollowsTheViewportRange) {
    const DepthRangeCase& c = TestCase();
    std::shared_ptr<GLES2Pipeline> pipeline = Pipeline(kDepthVertex, kTintPixel, PositionAttributes());
    ASSERT_TRUE(pipeline);
    Clear();
    // Always passing lets the quad's depth be stored whatever the clear left there, which the
    // reversed range needs as much as the others.
    Device().ApplyRenderState(kRsDepthFunc, 6);
    Device().SetViewPort(Viewport{0, 0, kWidth, kHeight, c.minDepth, c.maxDepth});
    params = {FloatParam("depth", {c.z, 0}), FloatParam("tint", {1, 1, 1, 1})};
    Use(pipeline);
    DrawQuad(10, 10, 60, 40);
    // Lies outside the 0 to 1 of a depth buffer, so a read that wrote nothing fails the
    // comparison.
    float stored = -1.0f;
    OnContextThread([&] { GL.glReadPixels(30, kHeight - 1 - 20, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &stored); });
    const float expected = c.minDepth + (c.maxDepth - c.minDepth) * (c.z + 1.0f) / 2.0f;
    // One step of a 24-bit depth buffer.
    EXPECT_NEAR(stored, expected, 1.0 / (1 << 24));
}

// For z 0.5 the range 0.25 to 0.75 stores 0.25 + 0.5 * 0.75 = 0.625, and the reversed range 1 -
// 0.75 = 0.25.
const DepthRangeCase kDepthRangeCases[] = {
    {"full_range_middle", 0, 0, 1},
    {"full_range_near_half", -0.5f, 0, 1},
    {"narrow_range_middle", 0, 0.25f, 0.75f},
    {"narrow_range_near_half", -0.5f, 0.25f, 0.75f},
    {"narrow_range_far_half", 0.5f, 0.25f, 0.75f},
    {"reversed_range", 0.5f, 1, 0},
};

ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(DepthRangeTest, kDepthRangeCases);

}  // namespace
}  // namespace zubo::device::testing
