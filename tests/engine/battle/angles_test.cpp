/*
 * Checks that angles in radians wrap into the range from 0 up to, but not including, a full turn,
 * and that differences between angles stay within half a turn. Tables pair inputs with expected
 * values, and separate bound checks hold the range exactly where the tolerance would not. Vector
 * directions use the same wrapped range, and rotations turn x towards y.
 */
#include "engine/battle/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/recording_log.h"

namespace zubo::game {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(AnglesTest, WrapAngle) {
    const struct {
        float angle;
        float expected;
    } cases[] = {
        {-0.1f, 6.1831856f},
        {7.0f, 0.7168145f},
        {0.0f, 0.0f},
        {kTwoPi, 0.0f},
        {-kTwoPi, 0.0f},
        {3.0f, 3.0f},
        {20.0f, 20.0f - 3 * kTwoPi},
        {-20.0f, -20.0f + 4 * kTwoPi},
    };
    for (const auto& c : cases) {
        const float wrapped = WrapAngle(c.angle);
        // Near 6, neighbouring floats are about 4.8e-7 apart, so 2e-6 leaves room for the rounding
        // of several turns.
        EXPECT_NEAR(wrapped, c.expected, 2e-6f) << c.angle;
        EXPECT_GE(wrapped, 0.0f);
        EXPECT_LT(wrapped, kTwoPi);
    }
}

TEST(AnglesTest, AngleBetween) {
    // The shorter way round counts, in either argument order: 0.1 and 6.2 differ by 6.1 directly,
    // but by 0.183 across zero.
    const struct {
        float a;
        float b;
        float expected;
    } cases[] = {
        {0.1f, 6.2f, 0.1831853f}, {6.2f, 0.1f, 0.1831853f}, {0.0f, kPi, kPi},
        {1.0f, 1.0f, 0.0f},       {0.0f, -kPi, kPi},        {-10.0f, 10.0f, std::fabs(20.0f - 3 * kTwoPi)},
    };
    for (const auto& c : cases) {
        const float between = AngleBetween(c.a, c.b);
        EXPECT_NEAR(between, c.expected, 2e-6f) << c.a << " " << c.b;
        EXPECT_GE(between, 0.0f);
        EXPECT_LE(between, kPi);
    }
}

// Angles no turn can move would loop for ever: they answer 0 with a log line.
TEST(AnglesTest, UnwrappableAnglesAnswerZeroWithALogLine) {
    // Around 2e8 floats are 16 apart, so subtracting 6.28 rounds back to the same value.
    const float cases[] = {kInfinity, -kInfinity, 1e30f, -1e30f, 3e38f, 2e8f};
    for (const float angle : cases) {
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        EXPECT_EQ(WrapAngle(angle), 0.0f) << angle;
        EXPECT_EQ(AngleBetween(0.0f, angle), 0.0f) << angle;
        EXPECT_EQ(AngleBetween(angle, 1.0f), 0.0f) << angle;
        const auto lines = log.Lines();
        // One line per call: AngleBetween reports under its own name without a further WrapAngle
        // line.
        ASSERT_EQ(lines.size(), 3u) << angle;
        EXPECT_EQ(lines[0].level, 30);
        EXPECT_TRUE(log.Contains("WrapAngle")) << angle;
        EXPECT_EQ(log.Count("AngleBetween"), 2u) << angle;
    }
    // Large angles that turns still move keep the loop and log nothing.
    testing::EngineWideLog log;
    // Floats near 1e6 are 0.0625 apart, so turns still count, but rounding builds up and just the
    // range is checked.
    const float large = 1e6f;
    const float wrapped = WrapAngle(large);
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, kTwoPi);
    EXPECT_TRUE(log.Lines().empty());
    // NaN falls through both loops unchanged.
    EXPECT_TRUE(std::isnan(WrapAngle(std::numeric_limits<float>::quiet_NaN())));
}

TEST(AnglesTest, VectorAngleRotationAndMatrix) {
    // The last row squares to 0 in float, so a zero test on squared length would wrongly answer 0.
    const struct {
        Vector2 v;
        float expected;
    } directions[] = {
        {{1.0f, 0.0f}, 0.0f},         {{0.0f, 1.0f}, kPi / 2},          {{-1.0f, 0.0f}, kPi},
        {{0.0f, -1.0f}, 3 * kPi / 2}, {{1.0f, -1.0f}, 7 * kPi / 4},     {{-3.0f, -3.0f}, 5 * kPi / 4},
        {{0.0f, 0.0f}, 0.0f},         {{1e-30f, -1e-30f}, 7 * kPi / 4},
    };
    for (const auto& d : directions) {
        const float angle = VectorAngle(d.v);
        EXPECT_NEAR(angle, d.expected, 2e-6f) << d.v.x << " " << d.v.y;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, kTwoPi);
    }
    const Matrix2 quarter = RotationMatrix(kPi / 2);
    EXPECT_NEAR(quarter.m[0], 0.0f, 1e-7f);
    // Sine rounds to exactly 1 here, while the float kPi / 2 leaves cosine slightly off 0.
    EXPECT_EQ(quarter.m[1], -1.0f);
    EXPECT_EQ(quarter.m[2], 1.0f);
    EXPECT_NEAR(quarter.m[3], 0.0f, 1e-7f);
    const Vector2 turned = RotateVector({2.0f, 1.0f}, kPi / 2);
    EXPECT_NEAR(turned.x, -1.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 2.0f, 1e-6f);
    // Single-precision storage of double cosines and sines, as glibc rounds them.
    for (const float angle : {0.3f, 1.0f, 2.5f, 4.0f, 6.0f, -7.5f}) {
        const Matrix2 m = RotationMatrix(angle);
        // Exact equality holds the trigonometry to double precision, narrowed once at the end.
        EXPECT_EQ(m.m[0], static_cast<float>(std::cos(static_cast<double>(angle)))) << angle;
        EXPECT_EQ(m.m[2], static_cast<float>(std::sin(static_cast<double>(angle)))) << angle;
        EXPECT_EQ(m.m[1], -m.m[2]);
        EXPECT_EQ(m.m[3], m.m[0]);
    }
}

}  // namespace
}  // namespace zubo::game
