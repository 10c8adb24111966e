/*
 * Checks conversions between Euler angles, matrices, quaternions and directions against
 * independent references, since a wrong sign or order can cancel out in a round trip. Eigen
 * supplies rotations built at run time from random angles with fixed seeds, and scipy supplies the
 * stored tables. The engine multiplies row vectors, so a reference matrix is transposed before it
 * is compared. The angles are radians indexed by axis, and an order number from 1 to 6 decides the
 * sequence in which the axes turn. Special attention goes to the poles, where the middle angle is
 * a quarter turn and the other two are no longer separate.
 */
#include "engine/math3d/euler_angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math3d/eigen_reference.h"
#include "tests/engine/math3d/math_test_constants.h"

namespace zubo::math3d {
namespace {

// Declared ahead of the include below, whose tables are made of these records. The matrix is
// stored row by row for row vectors, and the quaternion in the order its constructor takes.
// readBack is separate from angles because several triples describe one rotation and a conversion
// back returns just one of them.
struct EulerCase {
    int order;
    float angles[3];
    float matrix[9];
    float quaternion[4];
    float readBack[3];
};
// The log is stored besides the input vector because the two can differ: a long vector turns more
// than once, and the quaternion does not keep the extra turns.
struct ExpLogCase {
    float vector[3];
    float quaternion[4];
    float log[3];
};

// scipy.spatial.transform.Rotation stands behind these (tests/fixtures/math3d/make_trans_info_expectations.py).
#include "euler_expectations.inc"

using testing::Close;
using testing::RandomSource;
using testing::RowRotation;
using testing::ToEigen;

// Row vectors apply Ry, then Rz, then Rx; Eigen's column form is the product the other way round.
Matrix ReferenceYZX(const Vector3& a) {
    // With column vectors the rightmost factor acts first, so this product turns about Y, then Z,
    // then X. Transposing it in RowRotation reverses the factors into the row-vector form Ry * Rz
    // * Rx.
    const Eigen::Matrix3f column =
        (Eigen::AngleAxisf(a.x, Eigen::Vector3f::UnitX()) * Eigen::AngleAxisf(a.z, Eigen::Vector3f::UnitZ()) *
         Eigen::AngleAxisf(a.y, Eigen::Vector3f::UnitY()))
            .toRotationMatrix();
    return RowRotation(column);
}

// Angles are compared as plain numbers without wrapping, so -pi and pi count as different. The
// tolerance is absolute up to magnitude 1 and relative above it.
void ExpectAnglesNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Close(actual[i], expected[i], tolerance)) << i << ": " << actual[i] << " vs " << expected[i];
    }
}

TEST(EulerAnglesTest, MatrixIsRyRzRxAndMatchesEigen) {
    EXPECT_TRUE(EulerYZXToMatrix({0, 0, 0}).NearlyEquals(Matrix()));
    RandomSource random(21);
    for (int trial = 0; trial < 200; ++trial) {
        const Vector3 a(random.Uniform(-kPi, kPi), random.Uniform(-kPi, kPi), random.Uniform(-1.5f, 1.5f));
        const Matrix m = EulerYZXToMatrix(a);
        EXPECT_TRUE(m.NearlyEquals(ReferenceYZX(a)));
        // A second comparison, with the engine's own single-axis matrices, ties the closed form to
        // the sign convention of MakeRotationX, MakeRotationY and MakeRotationZ.
        EXPECT_TRUE(
            m.NearlyEquals(Matrix::MakeRotationY(a.y) * Matrix::MakeRotationZ(a.z) * Matrix::MakeRotationX(a.x)));
        // Only the 3x3 part is written.
        EXPECT_EQ(m.GetTranslation(), Vector3());
        EXPECT_EQ(m.m[3][3], 1.0f);
    }
}

TEST(EulerAnglesTest, RoundTripsAwayFromThePoles) {
    RandomSource random(22);
    for (int trial = 0; trial < 300; ++trial) {
        // The limits keep away from the places where reading back is ambiguous: 3.1 stays short of
        // pi, where rounding could flip the sign, and 1.5 stays short of the poles at about
        // 1.5708.
        const Vector3 a(random.Uniform(-3.1f, 3.1f), random.Uniform(-3.1f, 3.1f), random.Uniform(-1.5f, 1.5f));
        ExpectAnglesNear(MatrixToEulerYZX(EulerYZXToMatrix(a)), a);
        ExpectAnglesNear(QuaternionToEulerYZX(EulerYZXToQuaternion(a)), a);
        // The quaternion is the matrix's rotation.
        const Quaternion q = EulerYZXToQuaternion(a);
        // Compared as matrices because q and -q are the same rotation, so the components alone
        // could differ in sign.
        EXPECT_TRUE(Matrix::FromQuaternion(q).NearlyEquals(EulerYZXToMatrix(a)));
        EXPECT_TRUE(Close(q.Dot(q), 1.0f));
    }
}

TEST(EulerAnglesTest, BothPolesGiveXZeroAndTheWholeTurnInY) {
    struct Case {
        Vector3 angles;
        Vector3 expected;
    };
    // At z = +-pi/2 only x - y (north) or x + y (south) is defined; x is taken as 0.
    const Case cases[] = {
        {{0, 0.7f, kPi / 2}, {0, 0.7f, kPi / 2}},
        {{0.3f, 0.7f, kPi / 2}, {0, 0.4f, kPi / 2}},
        {{0, 0.7f, -kPi / 2}, {0, 0.7f, -kPi / 2}},
        {{0.3f, 0.7f, -kPi / 2}, {0, 1.0f, -kPi / 2}},
    };
    for (const Case& c : cases) {
        const Vector3 angles = MatrixToEulerYZX(EulerYZXToMatrix(c.angles));
        ExpectAnglesNear(angles, c.expected);
        // The angles read back may differ from those put in, but the rotation may not: (0.3, 0.7)
        // at the north pole comes back as (0, 0.4) and builds the same matrix.
        EXPECT_TRUE(EulerYZXToMatrix(angles).NearlyEquals(EulerYZXToMatrix(c.angles)));
    }
    // Exactly m[1][0] = -1 and +1, beyond them too.
    for (float t : {-1.0f, 1.0f, -1.00001f, 1.00001f}) {
        Matrix m;
        m.m[1][0] = t;
        // For this order m[1][0] is -sin z, hence the reversed sign in the check below. Rounding
        // can push such an entry slightly past 1, where asin gives NaN, so the pole must be
        // recognised before asin is used or the value held within range.
        const Vector3 angles = MatrixToEulerYZX(m);
        EXPECT_EQ(angles.x, 0.0f);
        EXPECT_TRUE(Close(angles.z, t < 0 ? kPi / 2 : -kPi / 2));
    }
}

TEST(EulerAnglesTest, DirectionToAngles) {
    struct Case {
        Vector3 direction;
        Vector3 expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}},
        {{0, 1, 0}, {0, 0, kPi / 2}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 1}, {0, -kPi / 2, 0}},
        {{1, 1, 0}, {0, 0, kPi / 4}},
        {{0, 0, -1}, {0, kPi / 2, 0}},
        // -z is -0.0 here, and atan2(-0.0, -1) is -pi.
        {{-1, 0, 0}, {0, -kPi, 0}},
        {{3, -4, 0}, {0, 0, std::atan2(-4.0f, 3.0f)}},
    };
    for (const Case& c : cases) {
        // No roll follows from a direction, so x is 0 in every case. y turns towards the
        // horizontal part and z is the elevation; as the helper does not wrap angles, this also
        // pins the sign of the half turn for (-1, 0, 0).
        ExpectAnglesNear(DirectionToEulerYZX(c.direction), c.expected, 1e-6f);
    }
}

// Eigen's column form of the numbered orders: row vectors apply the sequence's first axis first.
TEST(EulerAnglesTest, NumberedOrdersMatchEigen) {
    const Eigen::Vector3f axes[3] = {Eigen::Vector3f::UnitX(), Eigen::Vector3f::UnitY(), Eigen::Vector3f::UnitZ()};
    // Row order - 1 lists the axes in turning order, with 0, 1, 2 for x, y, z. Order 2 is {1, 2,
    // 0}, that is Y, Z, X, the same rotation as ReferenceYZX. The angle is looked up by axis too,
    // so a.x belongs to the x axis in every order.
    const int sequences[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
    RandomSource random(23);
    for (int trial = 0; trial < 50; ++trial) {
        const Vector3 a(random.Uniform(-kPi, kPi), random.Uniform(-kPi, kPi), random.Uniform(-kPi, kPi));
        for (int order = 1; order <= 6; ++order) {
            const int* s = sequences[order - 1];
            const Eigen::Matrix3f column =
                (Eigen::AngleAxisf(a[s[2]], axes[s[2]]) * Eigen::AngleAxisf(a[s[1]], axes[s[1]]) *
                 Eigen::AngleAxisf(a[s[0]], axes[s[0]]))
                    .toRotationMatrix();
            Matrix m;
            // A translation is put in beforehand to show that EulerToMatrix clears it; the
            // reference matrix has none.
            m.SetTranslation({4, 5, 6});
            EulerToMatrix(a.x, a.y, a.z, m, order);
            EXPECT_TRUE(m.NearlyEquals(RowRotation(column))) << order;
            const Quaternion q = EulerToQuaternion(a.x, a.y, a.z, order);
            EXPECT_TRUE(Matrix::FromQuaternion(q).NearlyEquals(RowRotation(column))) << order;
        }
    }
    // Another order keeps the rotation part and clears the translation.
    Matrix kept = Matrix::MakeRotationZ(0.5f);
    kept.SetTranslation({1, 2, 3});
    EulerToMatrix(1, 1, 1, kept, 7);
    Matrix expected = Matrix::MakeRotationZ(0.5f);
    EXPECT_TRUE(kept.NearlyEquals(expected));
    // For an order outside 1 to 6 the quaternion form has no earlier value to keep, so it returns
    // the identity.
    EXPECT_TRUE(EulerToQuaternion(1, 1, 1, 0).NearlyEquals(Quaternion()));
}

// Every order against scipy's extrinsic sequences (its matrices transposed); the angles read back,
// from the 4x4 and the 3x3 forms and from the quaternion, are scipy's own reading.
TEST(EulerAnglesTest, OrdersAgreeWithScipy) {
    for (const EulerCase& c : kEulerCases) {
        SCOPED_TRACE(c.order);
        Matrix m;
        EulerToMatrix(c.angles, m, c.order);
        Matrix3 m3;
        EulerToMatrix3(c.angles[0], c.angles[1], c.angles[2], m3, c.order);
        for (int i = 0; i < 9; ++i) {
            // The nine stored values run row by row: i = 5 is row 1, column 2.
            EXPECT_NEAR(m.m[i / 3][i % 3], c.matrix[i], 1e-5f);
            EXPECT_NEAR(m3.m[i / 3][i % 3], c.matrix[i], 1e-5f);
        }
        const Quaternion q = EulerToQuaternion(c.angles, c.order);
        const Quaternion want(c.quaternion[0], c.quaternion[1], c.quaternion[2], c.quaternion[3]);
        // The absolute value accepts q and -q alike, which stand for the same rotation.
        EXPECT_NEAR(std::fabs(q.Dot(want)), 1.0f, 1e-5f);
        float back[3];
        MatrixToEuler(m, back, c.order);
        float back3[3];
        MatrixToEuler3(m3, back3[0], back3[1], back3[2], c.order);
        float fromQuaternion[3];
        // Starts from the reference quaternion, not from q, so an error in EulerToQuaternion does
        // not spill into this check.
        QuaternionToEuler(want, fromQuaternion[0], fromQuaternion[1], fromQuaternion[2], c.order);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(back[i], c.readBack[i], 1e-3f) << i;
            EXPECT_NEAR(back3[i], c.readBack[i], 1e-3f) << i;
            EXPECT_NEAR(fromQuaternion[i], c.readBack[i], 1e-3f) << i;
        }
    }
}

// Round trips hold while the middle angle stays below asin 0.9999; on either pole the first angle of
// the other two is 0 and the angles still give the rotation back.
TEST(EulerAnglesTest, EveryOrderRoundTripsAndKeepsItsRotationAtThePoles) {
    // The axis that turns second in each order, which is the one whose quarter turn locks the
    // other two. Order 1 runs x, y, z, so its entry is 1.
    const int middle[6] = {1, 2, 0, 2, 0, 1};
    // The axis whose angle is set to 0 at a pole, which is the last one of each sequence: z for
    // order 1 and x for order 2. The first axis then carries the whole remaining turn.
    const int lockedZero[6] = {2, 0, 1, 1, 2, 0};
    RandomSource random(24);
    for (int order = 1; order <= 6; ++order) {
        SCOPED_TRACE(order);
        for (int trial = 0; trial < 50; ++trial) {
            float a[3] = {random.Uniform(-3.1f, 3.1f), random.Uniform(-3.1f, 3.1f), random.Uniform(-3.1f, 3.1f)};
            // asin 0.9999 is about 1.5567, so 1.556 stays just on the ordinary side of the pole
            // case. This close to it small errors in the matrix grow, hence the wider tolerance
            // below.
            a[middle[order - 1]] = random.Uniform(-1.556f, 1.556f);
            Matrix m;
            EulerToMatrix(a, m, order);
            float back[3];
            MatrixToEuler(m, back, order);
            ExpectAnglesNear({back[0], back[1], back[2]}, {a[0], a[1], a[2]}, 2e-3f);
        }
        for (const float pole : {kPi / 2, -kPi / 2}) {
            float a[3] = {0.4f, -0.3f, 0.9f};
            a[middle[order - 1]] = pole;
            Matrix m;
            EulerToMatrix(a, m, order);
            float back[3];
            MatrixToEuler(m, back, order);
            // Compared exactly, because the angle is set to zero and not computed.
            EXPECT_EQ(back[lockedZero[order - 1]], 0.0f) << pole;
            Matrix again;
            // Two of the three angles may have changed, so the test compares the rotations they
            // build and not the angles.
            EulerToMatrix(back, again, order);
            EXPECT_TRUE(again.NearlyEquals(m)) << pole;
        }
    }
    // Another order writes nothing.
    float untouched[3] = {7, 8, 9};
    MatrixToEuler(Matrix(), untouched, 0);
    EXPECT_EQ(untouched[0], 7.0f);
}

TEST(EulerAnglesTest, AxisRotationsAndTheQuaternionBlock) {
    // One matrix is reused for all the calls, so each of them has to write all nine entries; a
    // leftover from the axis before would fail the next comparison.
    Matrix3 r;
    RotationX3(r, 0.7f);
    EXPECT_TRUE(r.ToMatrix4().NearlyEquals(Matrix::MakeRotationX(0.7f)));
    RotationY3(r, -1.1f);
    EXPECT_TRUE(r.ToMatrix4().NearlyEquals(Matrix::MakeRotationY(-1.1f)));
    RotationZ3(r, 2.5f);
    EXPECT_TRUE(r.ToMatrix4().NearlyEquals(Matrix::MakeRotationZ(2.5f)));
    for (const EulerCase& c : kEulerCases) {
        QuaternionToMatrix3(Quaternion(c.quaternion[0], c.quaternion[1], c.quaternion[2], c.quaternion[3]), r);
        for (int i = 0; i < 9; ++i) {
            EXPECT_NEAR(r.m[i / 3][i % 3], c.matrix[i], 1e-5f);
        }
    }
}

// QuaternionExp of v turns by 2|v| about v; its logarithm is half scipy's rotation vector.
TEST(QuaternionExpLogTest, AgreeWithScipyRotationVectors) {
    for (const ExpLogCase& c : kExpLogCases) {
        const Quaternion q = QuaternionExp({c.vector[0], c.vector[1], c.vector[2]});
        const Quaternion want(c.quaternion[0], c.quaternion[1], c.quaternion[2], c.quaternion[3]);
        // No absolute value here, unlike in the order test: the exponential has a definite sign,
        // with w = cos |v|, so -q would be wrong. For v = (pi/4, 0, 0) it is the quarter turn
        // about x.
        EXPECT_NEAR(q.Dot(want), 1.0f, 1e-5f);
        const Quaternion log = QuaternionLog(want);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(log[i], c.log[i], 1e-4f);
        }
        EXPECT_EQ(log.w, 0.0f);
    }
    // The identity has no axis, and dividing by the sine of its half angle would be 0/0, so the
    // logarithm must give plain zeros. The exponential of zero leads back to the identity.
    EXPECT_EQ(QuaternionLog(Quaternion()), Quaternion(0, 0, 0, 0));
    EXPECT_EQ(QuaternionExp({0, 0, 0}), Quaternion());
}

}  // namespace
}  // namespace zubo::math3d
