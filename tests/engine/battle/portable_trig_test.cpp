/*
 * Holds PortableSin, PortableCos and PortableAtan2 against the standard library, counting the gap
 * between two results in representable doubles so that tiny and large results are judged equally
 * strictly. Fixed tables cover chosen boundary arguments, and seeded random draws fill the ranges
 * between them. NaN results never compare equal, so arguments that give them go to a separate test
 * that checks the class of the answer instead of its distance.
 */
#include "engine/battle/portable_trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace zubo::game {
namespace {

// Distance in representable doubles; values of opposite sign count as far apart unless both are zeros.
int64_t UlpDistance(double a, double b) {
    // Equality has to come first: 0.0 and -0.0 compare equal although their sign bits differ, and
    // the sign test below would otherwise put them at the maximum distance.
    if (a == b) {
        return 0;
    }
    const int64_t x = std::bit_cast<int64_t>(a);
    const int64_t y = std::bit_cast<int64_t>(b);
    if ((x < 0) != (y < 0)) {
        return std::numeric_limits<int64_t>::max();
    }
    // Within one sign, neighbouring doubles have neighbouring bit patterns: 1.0 is
    // 0x3FF0000000000000 and the next double up ends in 1, a distance of 1. Both operands share a
    // sign here, so the subtraction can't overflow.
    return x > y ? x - y : y - x;
}

// glibc's libm stands behind every value: within one unit in the last place.
TEST(PortableTrigTest, SineAndCosineWithinOneUlpOfGlibc) {
    const double table[] = {0.0,
                            1e-300,
                            1e-8,
                            0.1,
                            0.5,
                            0.7853981633974483,
                            1.0,
                            1.5707963267948966,
                            2.0,
                            3.141592653589793,
                            4.71238898038469,
                            6.283185307179586,
                            10.0,
                            100.0,
                            355.0,
                            1000.0,
                            6283.185307179586,
                            -0.3,
                            -2.5,
                            -6283.0,
                            22.0,
                            -3.141592653589793};
    for (const double x : table) {
        EXPECT_LE(UlpDistance(PortableSin(x), std::sin(x)), 1) << x;
        EXPECT_LE(UlpDistance(PortableCos(x), std::cos(x)), 1) << x;
    }
    std::mt19937_64 engine(83);
    std::uniform_real_distribution<double> angles(-2000.0 * M_PI, 2000.0 * M_PI);
    for (int i = 0; i < 200000; ++i) {
        const double x = angles(engine);
        // ASSERT ends the test at the first miss, where EXPECT could print up to 200,000 failures.
        ASSERT_LE(UlpDistance(PortableSin(x), std::sin(x)), 1) << x;
        ASSERT_LE(UlpDistance(PortableCos(x), std::cos(x)), 1) << x;
    }
}

TEST(PortableTrigTest, ArcTangentWithinOneUlpOfGlibc) {
    std::mt19937_64 engine(86);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 200000; ++i) {
        // Separate powers of two from 2^-12 to 2^12 stretch the ratio y / x over many magnitudes,
        // and the signed factors reach all four quadrants.
        const double y = unit(engine) * std::ldexp(1.0, exponent(engine));
        const double x = unit(engine) * std::ldexp(1.0, exponent(engine));
        ASSERT_LE(UlpDistance(PortableAtan2(y, x), std::atan2(y, x)), 1) << y << " " << x;
    }
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // The signs of zeros matter here: atan2(0.0, -1.0) is pi while atan2(-0.0, -1.0) is -pi. In
    // {1e-320, 1e300} the quotient underflows to zero, and in {1e300, 1e-300} it overflows.
    const struct {
        double y;
        double x;
    } specials[] = {
        {0.0, 1.0},
        {-0.0, 1.0},
        {0.0, -1.0},
        {-0.0, -1.0},
        {0.0, 0.0},
        {-0.0, -0.0},
        {1.0, 0.0},
        {-1.0, -0.0},
        {kInfinity, 1.0},
        {-kInfinity, -1.0},
        {1.0, kInfinity},
        {1.0, -kInfinity},
        {kInfinity, kInfinity},
        {kInfinity, -kInfinity},
        {-kInfinity, -kInfinity},
        {1e-320, 1e300},
        {1e300, 1e-300},
        {1e308, 1e308},
        {-3e-310, 2e-310},
        {1.0, 1.0},
        {-1.0, -1.0},
        {0.25, 1.0},
        {1.0, 4.0},
        {1e150, -3e149},
    };
    for (const auto& s : specials) {
        const double ours = PortableAtan2(s.y, s.x);
        const double theirs = std::atan2(s.y, s.x);
        EXPECT_LE(UlpDistance(ours, theirs), 1) << s.y << " " << s.x;
        // UlpDistance takes 0.0 and -0.0 as equal, so the sign of a zero result needs this check
        // of its own.
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << s.y << " " << s.x;
    }
}

TEST(PortableTrigTest, NotFiniteArguments) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (const double x : {kInfinity, -kInfinity, std::nan("")}) {
        EXPECT_TRUE(std::isnan(PortableSin(x))) << x;
        EXPECT_TRUE(std::isnan(PortableCos(x))) << x;
    }
    EXPECT_TRUE(std::isnan(PortableAtan2(std::nan(""), 1.0)));
    EXPECT_TRUE(std::isnan(PortableAtan2(1.0, std::nan(""))));
    // Beyond the accurate range the answers stay bounded.
    for (const double x : {1e10, -1e15, 1e300}) {
        EXPECT_LE(std::fabs(PortableSin(x)), 1.0) << x;
        EXPECT_LE(std::fabs(PortableCos(x)), 1.0) << x;
    }
}

}  // namespace
}  // namespace zubo::game
