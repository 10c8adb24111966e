/*
 * Checks quaternion arithmetic, rotation, matrix conversion, axis-angle form and slerp, mostly
 * against Eigen on random input, with chosen cases for branches and limits. Each random test
 * starts its own RandomSource from a constant, so tests do not depend on one another's draws. The
 * comparison helpers are sensitive to sign, so tests where q and -q are both right settle the sign
 * first or compare the absolute dot.
 */
#include "engine/math3d/quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math3d/matrix4.h"
#include "tests/engine/math3d/eigen_reference.h"
#include "tests/engine/math3d/math_test_constants.h"

namespace zubo::math3d {
namespace {

using testing::Close;
using testing::RandomSource;
using testing::RowRotation;
using testing::ToEigen;

// Compares component by component, so q and -q count as different. Reading Eigen's values through
// named accessors avoids mixing up its orders: its four-scalar constructor takes w first, while
// its storage is x, y, z, w.
void ExpectQuaternionNear(const Quaternion& actual, const Eigen::Quaternionf& expected, float tolerance = 1e-4f) {
    EXPECT_TRUE(Close(actual.x, expected.x(), tolerance) && Close(actual.y, expected.y(), tolerance) &&
                Close(actual.z, expected.z(), tolerance) && Close(actual.w, expected.w(), tolerance))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") vs (" << expected.x()
        << ", " << expected.y() << ", " << expected.z() << ", " << expected.w() << ")";
}

void ExpectNearEigenVector(const Vector3& actual, const Eigen::Vector3f& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Close(actual[i], expected[i], tolerance)) << i << ": " << actual[i] << " vs " << expected[i];
    }
}

TEST(QuaternionTest, ProductIsHamiltons) {
    RandomSource random(11);
    for (int trial = 0; trial < 200; ++trial) {
        // The components are not normalised, so the product is checked for quaternions of any
        // length, not just rotations. The order in which these arguments are evaluated is
        // unspecified, so which draw lands in which component can vary; the comparison holds
        // either way.
        const Quaternion a(random.Uniform(-2, 2), random.Uniform(-2, 2), random.Uniform(-2, 2), random.Uniform(-2, 2));
        const Quaternion b(random.Uniform(-2, 2), random.Uniform(-2, 2), random.Uniform(-2, 2), random.Uniform(-2, 2));
        ExpectQuaternionNear(a * b, ToEigen(a) * ToEigen(b));
        // Eigen's quaternion has no sum or scaling by a number, so both go through its coefficient
        // vector and back.
        const Eigen::Quaternionf sum(ToEigen(a).coeffs() + ToEigen(b).coeffs());
        ExpectQuaternionNear(a + b, sum);
        const Eigen::Quaternionf scaled(ToEigen(a).coeffs() * 1.5f);
        ExpectQuaternionNear(a * 1.5f, scaled);
    }
}

TEST(QuaternionTest, RotationsMatchEigen) {
    RandomSource random(12);
    for (int trial = 0; trial < 200; ++trial) {
        const Quaternion q = random.UnitQuaternion();
        const Eigen::Quaternionf e = ToEigen(q);
        const Vector3 v = random.Vector(-4, 4);
        ExpectNearEigenVector(q.RotateVector(v), e * ToEigen(v));
        // Matrix rows are the rotated axes, and v times the matrix rotates v.
        const Matrix m = Matrix::FromQuaternion(q);
        // Eigen's rotation matrix acts on column vectors and so has the rotated axes in its
        // columns; RowRotation brings it to the row layout used here.
        EXPECT_TRUE(m.NearlyEquals(RowRotation(e.toRotationMatrix())));
        ExpectNearEigenVector(v.TransformNormal(m), e * ToEigen(v));
        ExpectNearEigenVector(q.GetRight(), e * Eigen::Vector3f::UnitX());
        ExpectNearEigenVector(q.GetUp(), e * Eigen::Vector3f::UnitY());
        ExpectNearEigenVector(q.GetForward(), e * Eigen::Vector3f::UnitZ());
        // Back from the matrix: the same rotation (q or -q), normalised.
        const Quaternion back = Quaternion::FromRotationMatrix(m);
        EXPECT_TRUE(Close(std::fabs(back.Dot(q)), 1.0f)) << trial;
        const Eigen::Quaternionf reference(e.toRotationMatrix());
        // Both conversions may pick either sign for the same rotation, so the result is turned to
        // Eigen's side before the component comparison.
        const float sign =
            back.Dot(Quaternion(reference.x(), reference.y(), reference.z(), reference.w())) < 0 ? -1 : 1;
        ExpectQuaternionNear(back * sign, reference);
    }
}

// For a unit quaternion the trace of the 3×3 rotation is 4w² − 1: 3 for the identity, −1 for the
// cases with w = 0, and 0 for the all-0.5 case, right at the edge of a test on its sign. The case
// with x = y also ties two diagonal elements.
TEST(QuaternionTest, FromRotationMatrixCoversEveryBranch) {
    // Half turns about each axis defeat the trace branch; identity takes it.
    const Quaternion cases[] = {
        {0, 0, 0, 1},
        {1, 0, 0, 0},
        {0, 1, 0, 0},
        {0, 0, 1, 0},
        {0.70710677f, 0.70710677f, 0, 0},
        {0, 0.6f, 0.8f, 0},
        {0.5f, 0.5f, 0.5f, 0.5f},
    };
    for (const Quaternion& q : cases) {
        const Quaternion back = Quaternion::FromRotationMatrix(Matrix::FromQuaternion(q));
        EXPECT_TRUE(Close(std::fabs(back.Dot(q)), 1.0f));
    }
    // Scale in the matrix does not leak into the quaternion's length.
    Matrix scaled = Matrix::FromQuaternion({0.5f, 0.5f, 0.5f, 0.5f}) * 3.0f;
    // A quaternion's dot with itself is its squared length, so 1 means unit length.
    EXPECT_TRUE(Close(Quaternion::FromRotationMatrix(scaled).Dot(Quaternion::FromRotationMatrix(scaled)), 1.0f));
}

TEST(QuaternionTest, AxisAngle) {
    Quaternion q;
    // A quarter turn about +y carries +z onto +x, which fixes the sense of positive angles.
    q.SetAxisAngle({0, 1, 0}, kPi / 2);
    ExpectNearEigenVector(q.GetForward(), {1, 0, 0});
    ExpectNearEigenVector(q.RotateVector({0, 0, 1}), {1, 0, 0});
    // Same sense as the matrix's rotation about y.
    EXPECT_TRUE(Matrix::FromQuaternion(q).NearlyEquals(Matrix::MakeRotationY(kPi / 2)));

    RandomSource random(13);
    for (int trial = 0; trial < 50; ++trial) {
        const Vector3 axis = random.Vector().Normalized();
        const float radians = random.Uniform(0, kPi);
        q.SetAxisAngle(axis, radians);
        const Eigen::Quaternionf e(Eigen::AngleAxisf(radians, ToEigen(axis)));
        ExpectQuaternionNear(q, e);
        Vector3 outAxis;
        float outRadians = 0;
        q.GetAxisAngle(outAxis, outRadians);
        // Near w = 1 a tiny error in w moves the angle a lot, hence the wider tolerance.
        EXPECT_TRUE(Close(outRadians, radians, 1e-3f));
        // The axis comes back with length sin(radians / 2), not 1: a turn of π/3 gives length 0.5.
        // A caller that needs a unit axis must normalise it, and at angle 0 there is none to
        // recover.
        ExpectNearEigenVector(outAxis, ToEigen(axis) * std::sin(radians / 2));
    }

    // The axis is not normalised, and w beyond 1 counts as 1.
    q.SetAxisAngle({0, 2, 0}, kPi);
    // The vector part is axis × sin(radians / 2), here 2 × sin(π/2) = 2.
    EXPECT_TRUE(Close(q.y, 2.0f));
    Vector3 axis;
    // Starting at -1 shows that the 0 expected below was written by the call.
    float radians = -1;
    Quaternion(0, 0, 0, 1).GetAxisAngle(axis, radians);
    EXPECT_EQ(axis, Vector3());
    EXPECT_EQ(radians, 0.0f);
    Quaternion(0, 0, 0, 1.0001f).GetAxisAngle(axis, radians);
    EXPECT_EQ(radians, 0.0f);
    // Clamped to -1, w gives 2 × acos(-1) = 2π.
    Quaternion(0, 0, 0, -1.5f).GetAxisAngle(axis, radians);
    EXPECT_TRUE(Close(radians, 2 * kPi));
}

TEST(QuaternionTest, SlerpMatchesEigenAlongTheShorterArc) {
    RandomSource random(14);
    for (int trial = 0; trial < 200; ++trial) {
        const Quaternion a = random.UnitQuaternion();
        const Quaternion b = random.UnitQuaternion();
        const float u = random.Uniform(0, 1);
        ExpectQuaternionNear(Quaternion::Slerp(a, b, u), ToEigen(a).slerp(u, ToEigen(b)), 2e-4f);
        // Within float rounding of the textbook weights computed in double.
        const double dot = a.Dot(b);
        // A negative dot means b lies on the far side, so its weight is negated below, which
        // equals slerping towards -b.
        const double sign = dot < 0 ? -1 : 1;
        // Float rounding can push the dot of two unit quaternions just above 1, where acos would
        // return NaN.
        const double omega = std::acos(std::min(1.0, dot * sign));
        const double k0 = std::sin((1 - u) * omega) / std::sin(omega);
        const double k1 = std::sin(u * omega) / std::sin(omega) * sign;
        const Quaternion slerped = Quaternion::Slerp(a, b, u);
        for (int i = 0; i < 4; ++i) {
            // This bound is a hundred times tighter than the one against Eigen, so a coarser
            // approximation of the weights would fail here first.
            EXPECT_NEAR(slerped[i], k0 * a[i] + k1 * b[i], 2e-6) << trial << " " << i;
        }
    }
    // Near the small-angle fallback: angles of a few thousandths keep the weights exact enough.
    for (const float radians : {0.01f, 0.0095f, 0.009f}) {
        Quaternion b;
        b.SetAxisAngle({0, 1, 0}, radians);
        const Quaternion half = Quaternion::Slerp({0, 0, 0, 1}, b, 0.5f);
        // Half the turn is radians / 2, and a quaternion stores half of that again: for 0.01, y is
        // sin(0.0025).
        EXPECT_NEAR(half.y, std::sin(radians / 4), 1e-6) << radians;
        EXPECT_NEAR(half.w, std::cos(radians / 4), 1e-6) << radians;
    }
    // Opposite signs of one rotation: the second is flipped and the ends blend linearly.
    const Quaternion mid = Quaternion::Slerp({0, 0, 0, 1}, {0, 0, 0, -1}, 0.5f);
    // The flip makes both ends the identity, so the blend is 0.5 + 0.5 = 1 exactly.
    EXPECT_EQ(mid, Quaternion(0, 0, 0, 1));
    // Ends at u = 0 and 1.
    const Quaternion a(0, 0, 0, 1);
    Quaternion b;
    // The dot with the identity is cos(1), about 0.54. Being positive, it causes no flip, so u = 1
    // must give b itself and not -b.
    b.SetAxisAngle({1, 0, 0}, 2.0f);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 0).NearlyEquals(a));
    EXPECT_TRUE(Quaternion::Slerp(a, b, 1).NearlyEquals(b));
}

TEST(QuaternionTest, EqualityIsPerComponent) {
    // These two are the same rotation, yet they are not nearly equal; code comparing rotations
    // must use the absolute dot instead.
    EXPECT_FALSE(Quaternion(0, 0, 0, 1).NearlyEquals({0, 0, 0, -1}));
    EXPECT_TRUE(Quaternion(0, 0, 0, 1).NearlyEquals({0.0001f, 0, 0, 1}));
    EXPECT_EQ(Quaternion(1, 2, 3, 4).Conjugate(), Quaternion(-1, -2, -3, 4));
}

TEST(QuaternionTest, ComponentsByIndexInTheOrderXYZW) {
    Quaternion q(1, 2, 3, 4);
    // The const reference selects the const index operator, while the write below uses the mutable
    // one. Each component is read before it is overwritten: at i = 2 the read sees 3, then 30 is
    // stored.
    const Quaternion& read = q;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read[i], static_cast<float>(i + 1));
        q[i] = static_cast<float>(10 * (i + 1));
    }
    EXPECT_EQ(q, Quaternion(10, 20, 30, 40));
}

}  // namespace
}  // namespace zubo::math3d
