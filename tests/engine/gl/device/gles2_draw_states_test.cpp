/*
 * Draws one red quad over a blue clear for each row of a table of render states, then reads two
 * pixels back to see which colour won. Both pixels lie inside the quad, but the second is beyond
 * the scissor rectangle. The rows run through the shared draw fixture, so the states reach the
 * device by way of Device().
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/math3d/color.h"
#include "engine/math3d/rect.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::device::testing {
namespace {

// A red quad over (10, 10)-(60, 40), wound counter-clockwise as GL sees it, drawn over a blue clear
// with the case's render states.
struct StateCase {
    const char* name;
    std::vector<std::pair<unsigned, uint32_t>> states;
    // Only sets the rectangle; the row's states must also switch the scissor test on.
    bool scissor;
    // The pixel inside the quad, and one inside it that a scissor leaves out.
    uint32_t inside;
    uint32_t scissoredOut;
};

using DrawStatesTest = PathCaseDrawTest<StateCase>;

TEST_P(DrawStatesTest, QuadPixels) {
    const StateCase& c = TestCase();
    TintPipeline(1, 0, 0);
    Clear();
    Device().Clear(kClearColor, math3d::Color32(0xFF0000FFu), 1.0f, 0);
    // The states come after both clears: Clear() sets the cull mode to 0, which would undo a
    // culling row, and GL clears obey the colour mask, so with colour writes off the blue would
    // never arrive.
    for (const auto& [state, value] : c.states) {
        Device().ApplyRenderState(state, value);
    }
    if (c.scissor) {
        // Counted from the top left, (20, 20) falls within 30 by 25 and (50, 35) outside it on
        // both axes.
        Device().SetScissorRect(math3d::_Rect<int>{0, 0, 30, 25});
    }
    DrawQuad(10, 10, 60, 40);
    EXPECT_EQ(PixelFromTop(20, 20), c.inside);
    EXPECT_EQ(PixelFromTop(50, 35), c.scissoredOut);
}

constexpr uint32_t kQuad = 0xFF0000u;
constexpr uint32_t kBack = 0x0000FFu;

const StateCase kStateCases[] = {
    StateCase{"plain", {}, false, kQuad, kQuad},
    StateCase{"cull_back_cw_front", {{kRsCullMode, 2}, {kRsFrontFace, 0}}, false, kBack, kBack},
    StateCase{"cull_back_ccw_front", {{kRsCullMode, 2}, {kRsFrontFace, 1}}, false, kQuad, kQuad},
    StateCase{"cull_front_ccw_front", {{kRsCullMode, 1}, {kRsFrontFace, 1}}, false, kBack, kBack},
    StateCase{
        "additive_blend", {{kRsBlendEnable, 1}, {kRsSrcBlend, 1}, {kRsDestBlend, 1}}, false, 0xFF00FFu, 0xFF00FFu},
    StateCase{"separate_alpha_keeps_colour_blend",
              {{kRsBlendEnable, 1},
               {kRsSeparateAlphaBlend, 1},
               {kRsSrcBlend, 0},
               {kRsDestBlend, 1},
               {kRsSrcBlendAlpha, 1},
               {kRsDestBlendAlpha, 0}},
              false,
              kBack,
              kBack},
    StateCase{"scissor_from_top_left", {{kRsScissorTest, 1}}, true, kQuad, kBack},
    StateCase{"colour_writes_off", {{kRsColorWriteMask, 0}}, false, kBack, kBack},
    StateCase{"wireframe_leaves_the_inside", {{kRsFillMode, 1}}, false, kBack, kBack}};

ZUBO_INSTANTIATE_CASES_ON_DRAW_PATHS(DrawStatesTest, kStateCases);

}  // namespace
}  // namespace zubo::device::testing
