/*
 * Checks the lookup from easing names to mode numbers and the easing functions those numbers
 * select. Ease works in double precision on one value, given time, start, change and duration;
 * EvaluateEasing applies it to four channels but takes the end value instead of the change. A
 * table of expected values pins down the curves, and the other tests cover end points, unknown
 * modes and a duration of zero.
 */
#include "engine/math3d/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace zubo::curve {
namespace {

#include "math3d_expectations.inc"

TEST(EasingTest, NamesMapToTheirIndices) {
    struct Case {
        const char* name;
        uint32_t mode;
    };
    // Names must match exactly: a capital, a trailing blank, an empty text and a null pointer all
    // give the no-mode value.
    const Case cases[] = {
        {"linear", 0},
        {"inQuad", 1},
        {"outInQuad", 4},
        {"inSine", 17},
        {"outInExpo", 24},
        {"inElastic", 29},
        {"outBack", 34},
        {"inBounce", 37},
        {"outInBounce", 40},
        {"InQuad", kNoEasingMode},
        {"", kNoEasingMode},
        {"linear ", kNoEasingMode},
        {nullptr, kNoEasingMode},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EasingModeFromName(c.name), c.mode) << (c.name ? c.name : "null");
    }
}

TEST(EasingTest, NameMapIsBuiltOnceUnderConcurrentFirstUse) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes its own element and the vector does not
    // move. The joins below make those writes visible to the checks.
    std::vector<uint32_t> results(8);
    for (size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&results, i] { results[i] = EasingModeFromName("inOutCirc"); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (uint32_t mode : results) {
        EXPECT_EQ(mode, 27u);
    }
}

TEST(EasingTest, EveryModeFollowsPennersEquations) {
    // 41 modes with 18 rows each; without this check a shortened table would pass unnoticed.
    ASSERT_EQ(sizeof(kPennerCases) / sizeof(kPennerCases[0]), 41u * 18u);
    for (const PennerCase& c : kPennerCases) {
        EXPECT_NEAR(Ease(c.mode, c.t, c.b, c.c, c.d), c.expected, 1e-12)
            << "mode " << c.mode << " t " << c.t << " d " << c.d;
    }
}

TEST(EasingTest, EveryModeRunsFromStartToEnd) {
    for (int32_t mode = 0; mode < static_cast<int32_t>(kEasingModeCount); ++mode) {
        EXPECT_NEAR(Ease(mode, 0, 3, -5, 2), 3, 1e-3) << mode;
        EXPECT_NEAR(Ease(mode, 2, 3, -5, 2), -2, 1e-3) << mode;
    }
}

TEST(EasingTest, FourChannelsInSinglePrecision) {
    const C_Vector4 start{0, 1, 2, 3};
    const C_Vector4 end{4, 1, 0, -3};
    // Mode 1 at half time has covered 0.5 * 0.5 = 0.25 of the change: z goes from 2 towards 0 and
    // stands at 1.5, w from 3 towards -3 and also stands at 1.5.
    const C_Vector4 eased = EvaluateEasing(1, 0.5f, start, end, 1);
    EXPECT_EQ(eased, (C_Vector4{1, 1, 1.5f, 1.5f}));
    for (int mode = 0; mode < static_cast<int>(kEasingModeCount); ++mode) {
        const C_Vector4 v = EvaluateEasing(mode, 0.3f, start, end, 1.7f);
        for (int i = 0; i < 4; ++i) {
            // The comparison is exact, so the change must be formed in double and the result
            // narrowed to float once, at the end.
            EXPECT_EQ(v[i],
                      static_cast<float>(Ease(mode, 0.3f, start[i], static_cast<double>(end[i]) - start[i], 1.7f)));
        }
    }
    EXPECT_EQ(EvaluateEasing(-1, 0.5f, start, end, 1), C_Vector4{});
    EXPECT_EQ(EvaluateEasing(41, 0.5f, start, end, 1), C_Vector4{});
}

TEST(EasingTest, ZeroDurationHasArrived) {
    for (int32_t mode = 0; mode < static_cast<int32_t>(kEasingModeCount); ++mode) {
        // Time divided by duration would be 0/0 here. The result is start plus change, 3 - 5 = -2,
        // exactly and in every mode.
        EXPECT_EQ(Ease(mode, 0, 3, -5, 0), -2.0) << mode;
    }
    EXPECT_EQ(EvaluateEasing(5, 0, C_Vector4{1, 2, 3, 4}, C_Vector4{5, 6, 7, 8}, 0), (C_Vector4{5, 6, 7, 8}));
}

}  // namespace
}  // namespace zubo::curve
