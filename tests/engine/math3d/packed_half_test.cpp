/*
 * Converts between 16-bit halves and floats in both directions and compares the results with
 * tables from half_expectations.inc and with cases written out here. Half patterns below the top
 * exponent are checked exhaustively against numpy. The top exponent and floats too large to fit
 * are tested apart, because their expected values are not numpy's infinities and NaNs.
 */
#include "engine/math3d/packed_half.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace zubo::math3d {
namespace {

struct HalfCase {
    uint32_t floatBits;
    uint16_t half;
};

#include "half_expectations.inc"

TEST(PackedHalfTest, HalvesBelowTheTopExponentWidenAsNumpyDoes) {
    int checked = 0;
    // The counter is wider than a half: a uint16_t would wrap from 0xFFFF to 0 and the loop would
    // never end.
    for (uint32_t half = 0; half < 0x10000; ++half) {
        if (((half >> 10) & 0x1F) == 0x1F)
            continue;
        // Comparing bits rather than floats also tells -0 from +0.
        ASSERT_EQ(std::bit_cast<uint32_t>(UnpackHalf(static_cast<uint16_t>(half))), kWidenedHalfBits[half])
            << std::hex << half;
        ++checked;
    }
    // 65536 patterns less 2 signs × 1024 mantissas with exponent 31 leave 63488.
    EXPECT_EQ(checked, 63488);
}

TEST(PackedHalfTest, FloatsRoundToNumpysHalfWhereItIsFinite) {
    for (const HalfCase& c : kPackedHalves)
        ASSERT_EQ(PackHalf(std::bit_cast<float>(c.floatBits)), c.half) << std::hex << c.floatBits;
}

// The all-ones exponent is an ordinary one: no infinity, no NaN, and too large saturates with its sign.
TEST(PackedHalfTest, TheTopExponentIsOrdinaryAndTooLargeSaturates) {
    // For example, 0x7E00 has exponent 31 and mantissa 512: 2^(31-15) × (1 + 512/1024) = 98304.
    const struct {
        uint16_t half;
        float value;
    } widened[] = {
        {0x7C00, 65536.0f}, {0xFC00, -65536.0f}, {0x7E00, 98304.0f}, {0x7FFF, 131008.0f}, {0xFFFF, -131008.0f}};
    for (const auto& c : widened)
        EXPECT_EQ(UnpackHalf(c.half), c.value) << std::hex << c.half;

    const float infinity = std::numeric_limits<float>::infinity();
    // 65520 lies midway between 65504 (0x7BFF) and 65536 (0x7C00) and goes to the even pattern.
    // 131040 is midway between 131008 and 131072, but no half holds the latter, so it stays at
    // 0x7FFF.
    const struct {
        float value;
        uint16_t half;
    } packed[] = {{65520.0f, 0x7C00},
                  {65536.0f, 0x7C00},
                  {-98304.0f, 0xFE00},
                  {131008.0f, 0x7FFF},
                  {131039.0f, 0x7FFF},
                  {131040.0f, 0x7FFF},
                  {1.0e30f, 0x7FFF},
                  {-1.0e30f, 0xFFFF},
                  {infinity, 0x7FFF},
                  {-infinity, 0xFFFF},
                  {std::numeric_limits<float>::quiet_NaN(), 0x7FFF}};
    for (const auto& c : packed)
        EXPECT_EQ(PackHalf(c.value), c.half) << c.value;
    for (uint32_t half = 0x7C00; half <= 0x7FFF; ++half)
        ASSERT_EQ(PackHalf(UnpackHalf(static_cast<uint16_t>(half))), half) << std::hex << half;
}

}  // namespace
}  // namespace zubo::math3d
