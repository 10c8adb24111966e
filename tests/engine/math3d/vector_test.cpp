/*
 * Pins the arithmetic of the two vector types with small hand-worked values, mostly by exact
 * equality. Much of it concerns edges: division by zero, normalizing zero or infinite vectors, and
 * the tests for zero, which allow a tolerance in Vector3 but none in Vector2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/math3d/vector2.h"
#include "engine/math3d/vector3.h"
#include "tests/engine/math3d/math_test_constants.h"

namespace zubo::math3d {
namespace {

TEST(Vector3Test, Arithmetic) {
    const Vector3 a(1, 2, 3);
    const Vector3 b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(a * b, Vector3(4, -10, 18));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(b / a, Vector3(4, -2.5f, 2));
    EXPECT_EQ(a.Dot(b), 12.0f);
    EXPECT_EQ(a.Cross(b), Vector3(27, 6, -13));
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(2.5f, -1.5f, 4.5f));
    // Negation must flip the sign bit of a zero component as well; computing 0 - x would give +0
    // here.
    const Vector3 negated = -Vector3(0, 1, 0);
    EXPECT_TRUE(std::signbit(negated.x));
    // Division by a zero component gives the IEEE results.
    const Vector3 q = Vector3(1, -1, 0) / Vector3(0, 0, 0);
    EXPECT_TRUE(std::isinf(q.x) && q.x > 0);
    EXPECT_TRUE(std::isinf(q.y) && q.y < 0);
    EXPECT_TRUE(std::isnan(q.z));
}

TEST(Vector3Test, LengthZeroAndNormalize) {
    EXPECT_EQ(Vector3(3, 4, 12).Length(), 13.0f);
    EXPECT_EQ(Vector3(3, 4, 12).LengthSquared(), 169.0f);
    // The limit applies to each component by magnitude and includes 0.0001 itself.
    EXPECT_TRUE(Vector3(0.00005f, 0, 0).IsZero());
    EXPECT_TRUE(Vector3(0.0001f, -0.0001f, 0).IsZero());
    EXPECT_FALSE(Vector3(0.00011f, 0, 0).IsZero());
    Vector3 v(0, 3, 4);
    v.Normalize();
    EXPECT_EQ(v, Vector3(0, 0.6f, 0.8f));
    // A zero vector has no direction and stays zero instead of becoming NaN. An infinite one does
    // give NaN, since infinity divided by infinity has no value.
    Vector3 zero;
    zero.Normalize();
    EXPECT_EQ(zero, Vector3());
    Vector3 huge(INFINITY, 0, 0);
    huge.Normalize();
    EXPECT_TRUE(std::isnan(huge.x));
}

TEST(Vector3Test, NearEqualityWithinTolerance) {
    EXPECT_TRUE(Vector3(1, 2, 3).NearlyEquals({1.00005f, 2, 3}));
    EXPECT_FALSE(Vector3(1, 2, 3).NearlyEquals({1.0002f, 2, 3}));
}

TEST(Vector3Test, YawAndPitch) {
    struct Case {
        Vector3 v;
        float yaw, pitch;
    };
    // Yaw is zero along +z and grows towards +x; pitch is positive for vectors pointing down.
    // Straight up has no heading, and its yaw is expected to be 0. The last row checks the
    // quadrant: with x and z both negative, the yaw is -3/4 pi and not pi/4.
    const Case cases[] = {
        {{0, 0, 1}, 0, 0},        {{1, 0, 0}, kPi / 2, 0},        {{0, 1, 0}, 0, -kPi / 2},
        {{0, -1, 1}, 0, kPi / 4}, {{-1, 0, -1}, -3 * kPi / 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.v.Yaw(), c.yaw);
        EXPECT_FLOAT_EQ(c.v.Pitch(), c.pitch);
    }
}

TEST(Vector2Test, OperationsAndExactZero) {
    EXPECT_EQ(Vector2(1, 2) + Vector2(3, 4), Vector2(4, 6));
    EXPECT_EQ(Vector2(1, 2) * 3.0f, Vector2(3, 6));
    EXPECT_EQ(Vector2(3, 4).Length(), 5.0f);
    EXPECT_EQ(Vector2(3, 4).Dot({1, 2}), 11.0f);
    EXPECT_FALSE(Vector2(0.00005f, 0).IsZero());
    EXPECT_TRUE(Vector2(0, 0).IsZero());
    Vector2 v(3, 4);
    // The argument is the wanted length: 3 / 5 * 10 = 6 and 4 / 5 * 10 = 8.
    v.Normalize(10);
    EXPECT_EQ(v, Vector2(6, 8));
    // This length would count as zero under the Vector3 tolerance, yet it is still scaled to 1.
    Vector2 small(0.00005f, 0);
    small.Normalize();
    EXPECT_FLOAT_EQ(small.x, 1.0f);
    Vector2 zero;
    zero.Normalize(5);
    EXPECT_EQ(zero, Vector2());
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1.00001f, 2));
}

TEST(VectorTest, ComponentsByIndex) {
    Vector2 v2(1, 2);
    v2[1] = 5;
    EXPECT_EQ(v2, Vector2(1, 5));
    // as_const selects the const overload of the index operator, which the writes above do not
    // use.
    EXPECT_EQ(std::as_const(v2)[0], 1.0f);
    Vector3 v3(1, 2, 3);
    v3[2] = 7;
    EXPECT_EQ(v3, Vector3(1, 2, 7));
    EXPECT_EQ(std::as_const(v3)[1], 2.0f);
}

}  // namespace
}  // namespace zubo::math3d
