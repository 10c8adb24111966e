#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "engine/utils/float_to_half.h"
#include "tests/support/command_output.h"

namespace zubo {
namespace {

struct HalfCase {
    float value;
    uint16_t half;
};

// Expected bits from IEEE 754 binary16 with truncation towards zero.
const HalfCase kCases[] = {
    {0.0f, 0x0000},
    {-0.0f, 0x8000},
    {1.0f, 0x3C00},
    {-2.0f, 0xC000},
    {65504.0f, 0x7BFF},
    {65519.0f, 0x7BFF},  // rounding would give infinity
    {65536.0f, 0x7C00},
    {1e30f, 0x7C00},
    {std::numeric_limits<float>::infinity(), 0x7C00},
    {-std::numeric_limits<float>::infinity(), 0xFC00},
    {5.9604645e-8f, 0x0001},  // the smallest subnormal
    {2.9802322e-8f, 0x0000},  // half of it
    {6.1035156e-5f, 0x0400},  // the smallest normal
    {1.0009765625f + 0.0009f, 0x3C01},
    {0.33325195f, 0x3555},
};

TEST(FloatToHalfTest, TruncatesTowardsZero) {
    for (const HalfCase& c : kCases) {
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    }
}

TEST(FloatToHalfTest, NaNStaysNaN) {
    EXPECT_TRUE(std::isnan(HalfToFloat(FloatToHalf(std::numeric_limits<float>::quiet_NaN()))));
    // Only the lowest payload bit set: below what a half keeps.
    EXPECT_TRUE(std::isnan(HalfToFloat(FloatToHalf(std::bit_cast<float>(0x7F800001u)))));
}

TEST(FloatToHalfTest, WideningIsExactAndRoundTrips) {
    for (uint32_t half = 0; half < 0x10000; ++half) {
        const float wide = HalfToFloat(static_cast<uint16_t>(half));
        if (!std::isnan(wide)) {
            ASSERT_EQ(FloatToHalf(wide), half) << std::hex << half;
        }
    }
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
}

TEST(FloatToHalfTest, HalfOneIsNumpysHalfOne) {
    const std::string numpy =
        testing::CommandOutput("/usr/bin/python3 -c 'import numpy; print(int(numpy.float16(1).view(numpy.uint16)))'");
    EXPECT_EQ(HalfOne, std::stoi(numpy));
    EXPECT_EQ(HalfOne, 0x3C00);
}

}  // namespace
}  // namespace zubo
