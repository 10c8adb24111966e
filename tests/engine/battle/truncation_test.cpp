/*
 * Pins TruncateToInt32 at both edges of the int32 range with a table of doubles, then repeats the
 * negative, overflowing and NaN cases with float arguments.
 */
#include "engine/battle/truncation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zubo::game {
namespace {

// x86's cvttss2si/cvttsd2si: toward zero, and 0x80000000 for NaN and whatever lies outside int32.
TEST(TruncationTest, MatchesTheProcessorsConversion) {
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {0.0, 0},
        {-0.5, 0},
        {0.999, 0},
        {-1.999, -1},
        {2147483647.0, INT32_MAX},
        {2147483647.9, INT32_MAX},
        {2147483648.0, INT32_MIN},
        {-2147483648.0, INT32_MIN},
        {-2147483648.9, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {1e30, INT32_MIN},
        {-1e30, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MIN},
        {-std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::nan(""), INT32_MIN},
    };
    // The fraction goes before the range counts: 2147483647.9 still gives INT32_MAX, while
    // 2147483648.0 is one too large and gives INT32_MIN.
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(TruncateToInt32(-3.75f), -3);
    // This is exactly 2^31; the next float below it is 2147483520, so no float equals INT32_MAX.
    EXPECT_EQ(TruncateToInt32(2147483648.0f), INT32_MIN);
    EXPECT_EQ(TruncateToInt32(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
}

}  // namespace
}  // namespace zubo::game
