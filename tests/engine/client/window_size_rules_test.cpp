/*
 * Checks the rules behind the window's style, its size while dragged and its arrow-key axes by
 * calling each with plain values and comparing the results. No window is involved, and the tests
 * share no state.
 */
#include "engine/client/window_size_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/client/window_desc.h"

namespace zubo::toolkit {
namespace {

TEST(WindowSizeRulesTest, StyleFollowsTheFlags) {
    struct Case {
        uint32_t flags;
        uint32_t style;
    };
    // Flags add or clear bits on the base 0x00CA0000: the maximize box adds 0x00010000 and
    // resizing 0x00040000, which together give 0x00CF0000. With both start flags set, minimized
    // wins.
    const Case cases[] = {
        {0, 0x00CA0000},
        {WindowDesc::kNoCaption, 0},
        {WindowDesc::kMaximizeBox, 0x00CB0000},
        {WindowDesc::kResizable | WindowDesc::kMaximizeBox, 0x00CF0000},
        {WindowDesc::kNoCaption | WindowDesc::kResizable, 0x00040000},
        {WindowDesc::kStartMinimized | WindowDesc::kStartMaximized, 0x20CA0000},
        {WindowDesc::kStartMaximized, 0x01CA0000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeWindowStyle(c.flags), c.style) << c.flags;
    }
}

TEST(WindowSizeRulesTest, DragsKeepTheAspectInItsRange) {
    const AspectLimits limits{500, 1.3f, 1.8f};
    struct Case {
        WindowSize size;
        WindowSize start;
        WindowSize expected;
    };
    const Case cases[] = {
        {{1000, 1000}, {800, 900}, {1000, 769}},   // the width moved more: the height follows
        {{1000, 1000}, {950, 700}, {1300, 1000}},  // the height moved more: the width follows
        {{1600, 800}, {1500, 800}, {1600, 888}},   // too wide
        {{1000, 650}, {900, 650}, {1000, 650}},    // inside the range
        {{300, 200}, {800, 600}, {650, 500}},      // below the minimum height and width
    };
    for (const Case& c : cases) {
        // INT_MAX leaves the work area without effect. Results are cut, not rounded: 1000 / 1.3 =
        // 769.2 gives 769, and 1600 / 1.8 = 888.9 gives 888.
        const WindowSize result = ConstrainAspect(c.size, c.start, limits, 0.01f, INT_MAX, INT_MAX);
        EXPECT_EQ(result.width, c.expected.width) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(result.height, c.expected.height) << c.size.width << "x" << c.size.height;
    }
}

TEST(WindowSizeRulesTest, DragsStayInsideTheWorkArea) {
    // 3000x1800 has the ratio 1.67, inside the range, but the capped result has 1920 / 1017 =
    // 1.89: the work area wins over the aspect limit.
    const WindowSize result =
        ConstrainAspect({3000, 1800}, {1000, 600}, AspectLimits{500, 1.3f, 1.8f}, 0.01f, 1920, 1017);
    EXPECT_EQ(result.width, 1920);
    EXPECT_EQ(result.height, 1017);
}

TEST(WindowSizeRulesTest, ArrowAxesRampAndSettle) {
    float axis = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        axis = StepAxis(axis, 1, 0.01f);
    }
    EXPECT_NEAR(axis, 1.0f, 1e-5f) << "a hundred steps of 0.01 (in float)";
    EXPECT_EQ(StepAxis(axis, 1, 0.01f), 1.0f) << "clamped";
    for (int frame = 0; frame < 100; ++frame) {
        axis = StepAxis(axis, 0, 0.01f);
    }
    EXPECT_NEAR(axis, 0.0f, 1e-6f);
    EXPECT_EQ(StepAxis(0.5f, -1, 0.01f), -0.01f) << "a turn starts from 0";
    // -0.005 + 0.01 would pass 0 and reach 0.005, so the step ends at 0 instead of swinging to the
    // other side.
    EXPECT_EQ(StepAxis(-0.005f, 0, 0.01f), 0.0f) << "settling stops at 0";
}

}  // namespace
}  // namespace zubo::toolkit
