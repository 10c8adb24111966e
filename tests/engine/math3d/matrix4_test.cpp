/*
 * Checks the 4x4 matrix against Eigen on random input and against hand-worked cases. The matrix
 * acts on row vectors: in a * b the left factor applies first, rows 0 to 2 hold the right, up and
 * forward axes, and row 3 holds the translation. Eigen's rotations are built for column vectors,
 * so they pass through RowRotation before a comparison. Later tests take matrices apart into
 * scale, rotation and translation and rebuild them, covering mirrored, flattened and skewed input.
 */
#include "engine/math3d/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math3d/eigen_reference.h"
#include "tests/engine/math3d/math_test_constants.h"

namespace zubo::math3d {
namespace {

using testing::Close;
using testing::FromEigen;
using testing::RandomSource;
using testing::RowRotation;
using testing::ToEigen;

// Comparing entry by entry lets a failure name the row and column that differ.
void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_TRUE(Close(actual.m[i][j], expected.m[i][j], tolerance))
                << "(" << i << ", " << j << ") " << actual.m[i][j] << " vs " << expected.m[i][j];
        }
    }
}

void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Close(actual[i], expected[i], tolerance)) << i << ": " << actual[i] << " vs " << expected[i];
    }
}

// The result follows Eigen's column-vector convention. Wrap it in RowRotation before comparing it
// with a Matrix, or the angle appears reversed.
Eigen::Matrix3f AxisRotation(float radians, const Eigen::Vector3f& axis) {
    return Eigen::AngleAxisf(radians, axis).toRotationMatrix();
}

TEST(MatrixTest, NewMatrixIsTheIdentityAndZeroIsZero) {
    EXPECT_EQ(ToEigen(Matrix()), Eigen::Matrix4f::Identity());
    EXPECT_EQ(ToEigen(Matrix::Zero()), Eigen::Matrix4f::Zero());
}

TEST(MatrixTest, ProductTransposeAndArithmeticMatchEigen) {
    RandomSource random(1);
    for (int trial = 0; trial < 200; ++trial) {
        const Matrix a = random.Matrix4();
        const Matrix b = random.Matrix4();
        const float s = random.Uniform(-3, 3);
        ExpectMatrixNear(a * b, FromEigen(ToEigen(a) * ToEigen(b)));
        ExpectMatrixNear(a + b, FromEigen(ToEigen(a) + ToEigen(b)));
        ExpectMatrixNear(a - b, FromEigen(ToEigen(a) - ToEigen(b)));
        ExpectMatrixNear(a * s, FromEigen(ToEigen(a) * s));
        ExpectMatrixNear(-a, FromEigen(-ToEigen(a)));
        Matrix t = a;
        t.Transpose();
        // Exact equality holds here because transposing moves values without any arithmetic.
        EXPECT_EQ(ToEigen(t), ToEigen(a).transpose());
        EXPECT_TRUE(Close(a.Determinant(), ToEigen(a).determinant()));
    }
}

// The destination may be the same object as either factor. Writing entries while the factors are
// still being read would feed new values into later sums, so both positions are tried. Exact
// equality is fair since the same arithmetic runs each time.
TEST(MatrixTest, MultiplyMayWriteIntoEitherOperand) {
    RandomSource random(2);
    const Matrix a = random.Matrix4();
    const Matrix b = random.Matrix4();
    const Matrix expected = a * b;
    Matrix first = a;
    Matrix::Multiply(first, first, b);
    EXPECT_EQ(first, expected);
    Matrix second = b;
    Matrix::Multiply(second, a, second);
    EXPECT_EQ(second, expected);
    Matrix both = a;
    both *= b;
    EXPECT_EQ(both, expected);
}

TEST(MatrixTest, InverseMatchesEigen) {
    RandomSource random(3);
    int compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const Matrix a = random.Matrix4();
        const Eigen::Matrix4f reference = ToEigen(a);
        // Far from singular, so that float rounding stays small against the tolerance.
        if (std::fabs(reference.determinant()) < 0.05f) {
            continue;
        }
        Matrix inverse = a;
        // Inverse works in place and reports success, hence the copy of a, which the product check
        // below still needs.
        ASSERT_TRUE(inverse.Inverse());
        ExpectMatrixNear(inverse, FromEigen(reference.inverse()), 1e-3f);
        ExpectMatrixNear(a * inverse, Matrix(), 1e-4f);
        ++compared;
    }
    // Guards the skip above: if nearly singular matrices used up the trials, the test would
    // otherwise pass without comparing anything.
    EXPECT_GT(compared, 100);
}

TEST(MatrixTest, SingularInverseLeavesTheMatrixAndFails) {
    // Three ways to have no inverse: all zero, one axis flattened, and rows where the second is
    // twice the first.
    const Matrix cases[] = {
        Matrix::Zero(), Matrix::MakeScaling(1, 0, 1),
        Matrix(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1),  // two proportional rows
    };
    for (const Matrix& singular : cases) {
        Matrix m = singular;
        EXPECT_FALSE(m.Inverse());
        // Failure must not leave a half-computed inverse behind, so callers may go on using the
        // matrix they had.
        EXPECT_EQ(m, singular);
    }
}

TEST(MatrixTest, PointsTransformAsRowVectors) {
    RandomSource random(4);
    for (int trial = 0; trial < 100; ++trial) {
        const Matrix m = random.Matrix4();
        const Vector3 p = random.Vector(-5, 5);
        const Eigen::RowVector4f row(p.x, p.y, p.z, 1.0f);
        const Eigen::RowVector4f image = row * ToEigen(m);
        // A random matrix has an arbitrary fourth column, so the resulting w is usually not 1. The
        // product and TransformAffine both ignore it and return x, y and z undivided.
        ExpectVectorNear(p * m, {image[0], image[1], image[2]});
        ExpectVectorNear(p.TransformAffine(m), {image[0], image[1], image[2]});
        // A w of 0 cancels the translation row, which is how a direction differs from a point.
        const Eigen::RowVector4f direction = Eigen::RowVector4f(p.x, p.y, p.z, 0.0f) * ToEigen(m);
        ExpectVectorNear(p.TransformNormal(m), {direction[0], direction[1], direction[2]});
        // Dividing by a w near 0 would magnify rounding beyond the tolerance.
        if (std::fabs(image[3]) > 0.1f) {
            Vector3 q = p;
            // TransformPoint overwrites the vector with the divided result and returns 1 / w, so
            // it works on a copy of p.
            const float invW = q.TransformPoint(m);
            EXPECT_TRUE(Close(invW, 1.0f / image[3]));
            ExpectVectorNear(q, {image[0] / image[3], image[1] / image[3], image[2] / image[3]}, 1e-3f);
        }
    }
    // The translation row moves points and leaves directions.
    EXPECT_EQ(Vector3(1, 0, 0) * Matrix::MakeTranslation(1, 2, 3), Vector3(2, 2, 3));
    EXPECT_EQ(Vector3(1, 0, 0).TransformNormal(Matrix::MakeTranslation(1, 2, 3)), Vector3(1, 0, 0));
}

TEST(MatrixTest, ElementaryRotationsMatchEigen) {
    struct Case {
        Matrix (*make)(float);
        Eigen::Vector3f axis;
    };
    const Case cases[] = {
        {Matrix::MakeRotationX, Eigen::Vector3f::UnitX()},
        {Matrix::MakeRotationY, Eigen::Vector3f::UnitY()},
        {Matrix::MakeRotationZ, Eigen::Vector3f::UnitZ()},
    };
    for (const Case& c : cases) {
        for (float radians : {-2.5f, -0.3f, 0.0f, 0.7f, kPi / 2, 3.0f}) {
            ExpectMatrixNear(c.make(radians), RowRotation(AxisRotation(radians, c.axis)));
        }
    }
    // A positive yaw turns forward from +z towards +x.
    const Matrix yaw = Matrix::MakeRotationY(kPi / 2);
    // Row 2 of the matrix is the image of +z, so reading the forward axis shows directly where the
    // turn sends it.
    ExpectVectorNear(yaw.GetForward(), {1, 0, 0});
    EXPECT_TRUE(Close(yaw.Yaw(), kPi / 2));
}

TEST(MatrixTest, AxisRotationMatchesEigenAndKeepsTheAxisAsGiven) {
    RandomSource random(5);
    for (int trial = 0; trial < 100; ++trial) {
        // The axis must have unit length here because Eigen's AngleAxisf expects a normalised one.
        const Vector3 axis = random.Vector().Normalized();
        const float radians = random.Uniform(-kPi, kPi);
        ExpectMatrixNear(Matrix::MakeRotationAxis(axis, radians), RowRotation(AxisRotation(radians, ToEigen(axis))));
    }
    // A longer axis is not normalised: with angle 0 the diagonal is still 1, off-diagonal 0.
    ExpectMatrixNear(Matrix::MakeRotationAxis({0, 2, 0}, 0.0f), Matrix());
    // With a half turn it scales: t y y + c = 2 * 4 - 1.
    EXPECT_TRUE(Close(Matrix::MakeRotationAxis({0, 2, 0}, kPi).m[1][1], 7.0f));
}

TEST(MatrixTest, RotationBetweenDirections) {
    RandomSource random(6);
    for (int trial = 0; trial < 100; ++trial) {
        // The factors 3 and 0.5 give the inputs different lengths, so the result must depend on
        // direction alone.
        const Vector3 from = random.Vector() * 3.0f;
        const Vector3 to = random.Vector() * 0.5f;
        const Matrix r = Matrix::MakeRotationBetween(from, to);
        ExpectVectorNear(from.Normalized().TransformNormal(r), to.Normalized());
        const Eigen::Quaternionf reference = Eigen::Quaternionf::FromTwoVectors(ToEigen(from), ToEigen(to));
        // Many rotations take one direction to another. Matching Eigen's FromTwoVectors also pins
        // the choice to the shortest arc, with no extra twist about the target.
        ExpectMatrixNear(r, RowRotation(reference.toRotationMatrix()));
    }
    // Opposite directions: half a turn about (0, 1, 1) normalised.
    ExpectMatrixNear(Matrix::MakeRotationBetween({1, 0, 0}, {-1, 0, 0}),
                     Matrix(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1));
    // Opposite directions have a zero cross product, which supplies no axis, so one has to be
    // chosen another way. For y and z just the image of the vector is checked, leaving the choice
    // of axis open.
    ExpectVectorNear(Vector3(0, 1, 0).TransformNormal(Matrix::MakeRotationBetween({0, 1, 0}, {0, -1, 0})), {0, -1, 0});
    ExpectVectorNear(Vector3(0, 0, 1).TransformNormal(Matrix::MakeRotationBetween({0, 0, 1}, {0, 0, -2})), {0, 0, -1});
    // Parallel directions give the identity.
    EXPECT_EQ(Matrix::MakeRotationBetween({1, 0, 0}, {2, 0, 0}), Matrix());
}

TEST(MatrixTest, OrientFromDirectionAndUp) {
    RandomSource random(7);
    for (int trial = 0; trial < 100; ++trial) {
        const Vector3 forward = random.Vector();
        const Vector3 up = random.Vector();
        const Matrix m = Matrix::FromDirectionAndUp(forward, up);
        const Eigen::Matrix3f basis = ToEigen(m).topLeftCorner<3, 3>();
        // Orthonormal, right-handed rows in a left-handed frame: det +1, forward kept, up in the
        // plane of the hint.
        EXPECT_TRUE((basis * basis.transpose()).isApprox(Eigen::Matrix3f::Identity(), 1e-4f));
        EXPECT_TRUE(Close(basis.determinant(), 1.0f));
        ExpectVectorNear(m.GetForward(), forward.Normalized());
        EXPECT_GE(m.GetUp().Dot(up), 0.0f);
        // Right is perpendicular to the hint as well as to forward, which is what places up in the
        // plane of forward and the hint.
        EXPECT_TRUE(Close(m.GetRight().Dot(up), 0.0f));
    }
    // Forward along the hint: the hint becomes the axis of forward's smallest component, x first.
    const Matrix m = Matrix::FromDirectionAndUp({0, 1, 0}, {0, 1, 0});
    // Forward (0, 1, 0) has equal smallest components in x and z, and the tie goes to x. Right is
    // up cross forward: (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    ExpectVectorNear(m.GetRight(), Vector3(1, 0, 0).Cross({0, 1, 0}).Normalized());
    ExpectVectorNear(m.GetUp(), {1, 0, 0});
    const Matrix along = Matrix::FromDirectionAndUp({0.2f, 0.1f, 1}, {0.2f, 0.1f, 1});
    // The smallest component of (0.2, 0.1, 1) is y, so the y axis replaces the hint. Up cross
    // forward is the right axis, and its zero y component shows that this hint was used.
    EXPECT_TRUE(Close(along.GetUp().Cross(along.GetForward()).Dot({0, 1, 0}), 0.0f));
}

TEST(MatrixTest, ReflectionMirrorsInThePlane) {
    const Vector3 normal = Vector3(1, 2, -2).Normalized();
    const Vector3 origin(3, -1, 4);
    const Matrix mirror = Matrix::MakeReflection(normal, origin);
    RandomSource random(8);
    for (int trial = 0; trial < 50; ++trial) {
        const Vector3 p = random.Vector(-10, 10);
        const float distance = (p - origin).Dot(normal);
        // Stepping back once along the normal by the signed distance reaches the plane; stepping
        // twice reaches the mirror image.
        ExpectVectorNear(p * mirror, p - normal * (2 * distance), 1e-3f);
    }
    // A reflection reverses handedness without changing volume, hence a determinant of -1.
    EXPECT_TRUE(Close(ToEigen(mirror).determinant(), -1.0f));
}

TEST(MatrixTest, DecomposeSplitsScaleRotationAndTranslation) {
    RandomSource random(9);
    for (int trial = 0; trial < 200; ++trial) {
        const Quaternion q = random.UnitQuaternion();
        const Eigen::Matrix3f rotation = ToEigen(q).toRotationMatrix();
        Vector3 scale(random.Uniform(0.2f, 3), random.Uniform(0.2f, 3), random.Uniform(0.2f, 3));
        // Every third matrix mirrors one axis.
        const int mirrored = trial % 3 == 0 ? trial % 9 / 3 : -1;
        if (mirrored >= 0) {
            // The flipped axis cycles through x, y and z: trial 3 gives 3 % 9 / 3 = 1, and trial
            // 15 gives 15 % 9 / 3 = 2.
            scale[mirrored] = -scale[mirrored];
        }
        const Vector3 translation = random.Vector(-10, 10);
        Eigen::Matrix4f composed = Eigen::Matrix4f::Identity();
        // With row vectors the scale stands on the left, so it multiplies whole rows, and Eigen's
        // rotation is transposed to match.
        composed.topLeftCorner<3, 3>() = Eigen::Vector3f(scale.x, scale.y, scale.z).asDiagonal() * rotation.transpose();
        composed.block<1, 3>(3, 0) = ToEigen(translation).transpose();
        const Matrix m = FromEigen(composed);

        Vector3 outTranslation, outScale;
        Matrix outRotation;
        ASSERT_TRUE(m.Decompose(outTranslation, outRotation, outScale));
        ExpectVectorNear(outTranslation, translation);
        const Eigen::Matrix3f r = ToEigen(outRotation).topLeftCorner<3, 3>();
        EXPECT_TRUE((r * r.transpose()).isApprox(Eigen::Matrix3f::Identity(), 1e-4f));
        // A mirror must end up in the scale's sign. Left in the rotation, it would make this
        // determinant -1.
        EXPECT_TRUE(Close(r.determinant(), 1.0f));
        EXPECT_EQ(outRotation.GetTranslation(), Vector3());
        EXPECT_EQ(outRotation.m[3][3], 1.0f);
        // Scale times rotation gives the matrix back.
        Matrix rebuilt = outRotation;
        // Scaling the rotation's rows repeats the order used to compose the matrix. The
        // translation is set last, so the scale cannot affect it.
        rebuilt.DoScale(outScale);
        rebuilt.SetTranslation(outTranslation);
        ExpectMatrixNear(rebuilt, m);
        // Magnitudes are the row lengths; only a mirror makes one negative, and then the largest.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Close(std::fabs(outScale[i]), std::fabs(scale[i])));
        }
        if (mirrored < 0) {
            // Without a mirror the split is unique for positive scales, so both parts must equal
            // the input. With one it is not: mirroring x equals mirroring y followed by a half
            // turn about z.
            ExpectVectorNear(outScale, scale);
            ExpectMatrixNear(outRotation, RowRotation(rotation));
        } else {
            int largest = 0;
            for (int i = 1; i < 3; ++i) {
                // Decompose settles that ambiguity by size, not by the axis that was flipped: a
                // scale of (-0.5, 2, 1) comes back as (0.5, -2, 1) with a different rotation. The
                // rebuilt matrix above still matches.
                largest = std::fabs(scale[i]) > std::fabs(scale[largest]) ? i : largest;
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(outScale[i] < 0, i == largest) << i;
            }
        }
    }
}

TEST(MatrixTest, DecomposeCompletesDegenerateRowsAndRefusesSkew) {
    // Flattened along y: the missing axis is made from the others.
    Matrix flat = Matrix::MakeRotationY(0.4f);
    flat.DoScale({2, 0, 3});
    Vector3 translation, scale;
    Matrix rotation;
    EXPECT_TRUE(flat.Decompose(translation, rotation, scale));
    ExpectVectorNear(scale, {2, 0, 3});
    // The flattened row holds no direction, but the other two rows and a determinant of +1
    // determine it, so the original rotation returns in full.
    ExpectMatrixNear(rotation, Matrix::MakeRotationY(0.4f));
    // Only one row left.
    Matrix line = Matrix::Zero();
    line.m[3][3] = 1;
    line.SetRow(2, {0, 0, 5});
    EXPECT_TRUE(line.Decompose(translation, rotation, scale));
    ExpectVectorNear(scale, {0, 0, 5});
    // One row leaves the turn about it free, so the test asks for a proper rotation that keeps
    // forward and not for particular right and up axes.
    EXPECT_TRUE(Close(ToEigen(rotation).topLeftCorner<3, 3>().determinant(), 1.0f));
    ExpectVectorNear(rotation.GetForward(), {0, 0, 1});
    // A skewed basis is no rotation even after normalising.
    const Matrix skew(1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // Row 1 normalises to about (0.707, 0.707, 0), whose dot product with row 0 is 0.707 where a
    // rotation needs 0.
    EXPECT_FALSE(skew.Decompose(translation, rotation, scale));
}

TEST(MatrixTest, ScaleAndRotationAttributes) {
    Matrix m = Matrix::MakeScaling(3, 3, 3);
    // SetScale replaces the scale already there: 3 becomes 2, not 6.
    m.SetScale({2, 2, 2});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Close(m.GetRow(i).Length(), 2.0f));
    }
    // Replacing the rotation keeps scale and translation; a mirrored matrix stays mirrored.
    RandomSource random(10);
    for (int trial = 0; trial < 50; ++trial) {
        Matrix a = Matrix::FromQuaternion(random.UnitQuaternion());
        // The negative factor is on y with a magnitude of at least 2.5, above the at most 2 of x
        // and z. The sign of a mirror is reported on the largest axis, so GetScale can return
        // exactly this vector; a smaller y would move the sign elsewhere.
        const Vector3 scale(random.Uniform(0.5f, 2), -random.Uniform(2.5f, 3), random.Uniform(0.5f, 2));
        a.DoScale(scale);
        a.SetTranslation({1, 2, 3});
        const Matrix before = a;
        // Putting a matrix's own rotation back must change nothing, which holds only if
        // GetRotation and SetRotationKeepScale place the mirror's sign on the same axis.
        a.SetRotationKeepScale(a.GetRotation());
        ExpectMatrixNear(a, before);
        ExpectVectorNear(a.GetScale(), scale);

        const Matrix turn = Matrix::FromQuaternion(random.UnitQuaternion());
        a.SetRotationKeepScale(turn);
        ExpectVectorNear(a.GetTranslation(), {1, 2, 3});
        ExpectVectorNear(a.GetScale(), scale);
        EXPECT_EQ(a.m[0][3], 0.0f);
    }
    Matrix plain;
    plain.SetRotation(Matrix::MakeRotationZ(1.0f) * 2.0f);
    // The argument's own corner entry is 2 after the multiplication, so a 1 here shows that just
    // the 3x3 part was taken. That part is copied without normalising, as the right axis of length
    // 2 confirms.
    EXPECT_EQ(plain.m[3][3], 1.0f);
    EXPECT_TRUE(Close(plain.GetRight().Length(), 2.0f));
}

TEST(MatrixTest, DoRotationTurnsTheTranslationToo) {
    Matrix m = Matrix::MakeTranslation(0, 0, 1);
    Matrix r = Matrix::MakeRotationY(kPi / 2);
    // These values must not show up in the result: DoRotation uses the rotation part of its
    // argument and ignores the translation. The point (0, 0, 1) therefore lands on (1, 0, 0), with
    // no 9 added.
    r.SetTranslation({9, 9, 9});
    m.DoRotation(r);
    ExpectVectorNear(m.GetTranslation(), {1, 0, 0});
    ExpectVectorNear(m.GetForward(), {1, 0, 0});
    m.DoTranslate({1, 1, 1});
    ExpectVectorNear(m.GetTranslation(), {2, 1, 1});
}

TEST(MatrixTest, OrthonormalizeKeepsForward) {
    // The rows have unequal lengths and are not perpendicular, so both properties have to be
    // restored.
    Matrix m(2, 0.3f, 0, 0, 0.2f, 1.5f, 0.1f, 0, 0, 0.4f, 3, 0, 5, 6, 7, 1);
    m.Orthonormalize();
    const Eigen::Matrix3f basis = ToEigen(m).topLeftCorner<3, 3>();
    EXPECT_TRUE((basis * basis.transpose()).isApprox(Eigen::Matrix3f::Identity(), 1e-5f));
    // Forward is the row the others are adjusted to: its length changes but its direction does
    // not.
    ExpectVectorNear(m.GetForward(), Vector3(0, 0.4f, 3).Normalized());
    EXPECT_EQ(m.GetTranslation(), Vector3(5, 6, 7));
}

TEST(MatrixTest, YawPitchRoll) {
    struct Case {
        Matrix m;
        float yaw, pitch, roll;
    };
    // The combined case applies roll, then pitch, then yaw, reading the product from left to
    // right. The three getters recover the angles in that order of composition; multiplying in
    // another order would give different readings.
    const Case cases[] = {
        {Matrix(), 0, 0, 0},
        {Matrix::MakeRotationY(0.8f), 0.8f, 0, 0},
        {Matrix::MakeRotationX(0.5f), 0, 0.5f, 0},
        {Matrix::MakeRotationZ(0.3f), 0, 0, 0.3f},
        {Matrix::MakeRotationZ(-0.3f), 0, 0, -0.3f},
        {Matrix::MakeRotationZ(0.3f) * Matrix::MakeRotationX(-0.4f) * Matrix::MakeRotationY(1.1f), 1.1f, -0.4f, 0.3f},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Close(c.m.Yaw(), c.yaw)) << c.m.Yaw();
        EXPECT_TRUE(Close(c.m.Pitch(), c.pitch)) << c.m.Pitch();
        EXPECT_TRUE(Close(c.m.Roll(), c.roll)) << c.m.Roll();
    }
    // A forward row rounded just past unit length still has a pitch.
    Matrix down = Matrix::Zero();
    down.SetRow(2, {0, 1.0000001f, 0});
    // The arc sine of a value above 1 is NaN, so the forward component has to be limited to the
    // valid range before the angle is taken.
    EXPECT_TRUE(std::isfinite(down.Pitch()));
}

TEST(MatrixTest, NearEqualityWithinTolerance) {
    Matrix a;
    Matrix b = a;
    // A difference equal to the tolerance still counts as near, so the limit is inclusive; 0.00011
    // is just past it.
    b.m[2][1] = 0.0001f;
    EXPECT_TRUE(a.NearlyEquals(b));
    b.m[2][1] = 0.00011f;
    EXPECT_FALSE(a.NearlyEquals(b));
}

}  // namespace
}  // namespace zubo::math3d
