/*
 * Holds Transform and BoundingBox against the same calculations done by Eigen on 4x4 matrices,
 * using random placements from fixed seeds. Composition and inversion are compared for uniform
 * scale only, while the matrix round trip and the box also take a different scale per axis. The
 * rest are hand-worked cases for the rotation flag, the scale tolerance and zero scale factors.
 */
#include "engine/math3d/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math3d/bounding_box.h"

#include "tests/engine/math3d/eigen_reference.h"

namespace zubo::math3d {
namespace {

using testing::Close;
using testing::RandomSource;
using testing::ToEigen;

// With different factors per axis, the product of two placements can contain shear, which a
// translation, rotation and scale cannot hold. Tests that compose or invert therefore ask for
// uniform scale.
Transform RandomPlacement(RandomSource& random, bool uniformScale) {
    Transform t;
    t.translation = random.Vector(-10.0f, 10.0f);
    const float s = random.Uniform(0.5f, 2.0f);
    t.scale = uniformScale ? Vector3{s, s, s} : random.Vector(0.5f, 2.0f);
    // Goes through SetRotation, which also updates the flag that HasRotation reports.
    t.SetRotation(Matrix3::FromMatrix4(Matrix::FromQuaternion(random.UnitQuaternion())));
    return t;
}

::testing::AssertionResult MatrixClose(const Matrix& a, const Matrix& b, float tolerance = 2e-4f) {
    // Stops at the first pair that differs, so a failure names one element, by its index in
    // Data().
    for (int i = 0; i < 16; ++i) {
        if (!Close(a.Data()[i], b.Data()[i], tolerance))
            return ::testing::AssertionFailure() << "element " << i << ": " << a.Data()[i] << " vs " << b.Data()[i];
    }
    return ::testing::AssertionSuccess();
}

TEST(TransformTest, CompositionOfUniformPlacementsIsTheMatrixProduct) {
    RandomSource random(7);
    for (int i = 0; i < 50; ++i) {
        const Transform a = RandomPlacement(random, true);
        const Transform b = RandomPlacement(random, true);
        Transform composed = a;
        composed *= b;
        // The matrices act on row vectors, so the placement applied first, a, is the left factor.
        const Eigen::Matrix4f expected = ToEigen(a.ToMatrix()) * ToEigen(b.ToMatrix());
        EXPECT_TRUE(MatrixClose(composed.ToMatrix(), testing::FromEigen(expected)));
        EXPECT_TRUE(composed.HasRotation());
    }
}

TEST(TransformTest, InverseOfAUniformPlacementIsTheMatrixInverse) {
    RandomSource random(8);
    for (int i = 0; i < 50; ++i) {
        const Transform a = RandomPlacement(random, true);
        Transform inverted = a;
        inverted.Invert();
        const Eigen::Matrix4f expected = ToEigen(a.ToMatrix()).inverse();
        EXPECT_TRUE(MatrixClose(inverted.ToMatrix(), testing::FromEigen(expected)));

        // Relative to itself a placement is the identity.
        Transform relative = a;
        relative.MakeRelative(a);
        EXPECT_TRUE(MatrixClose(relative.ToMatrix(), Matrix::Identity()));
    }
}

TEST(TransformTest, MatrixFormRoundTripsThroughTheDecomposition) {
    RandomSource random(9);
    for (int i = 0; i < 50; ++i) {
        // A single placement has no shear even with unequal factors, so its matrix can be taken
        // apart again. The factors drawn are all positive, which leaves no doubt about their
        // signs.
        const Transform a = RandomPlacement(random, false);
        Transform back;
        back.FromMatrix(a.ToMatrix());
        EXPECT_TRUE(MatrixClose(back.ToMatrix(), a.ToMatrix()));
        EXPECT_TRUE(back.translation.NearlyEquals(a.translation));
    }
}

TEST(TransformTest, RotationFlagComparesEveryBit) {
    struct Case {
        const char* what;
        float element;
        uint32_t flags;
    };
    // Negative zero equals zero as a float and 1e-30 would vanish in any usual tolerance, so only
    // a comparison of the bits raises the flag for both.
    for (const Case& c : {Case{"identity", 0.0f, 0u}, Case{"negative zero", -0.0f, Transform::kHasRotation},
                          Case{"tiny", 1e-30f, Transform::kHasRotation}}) {
        Transform t;
        Matrix3 r;
        r.m[0][1] = c.element;
        t.SetRotation(r);
        EXPECT_EQ(t.flags, c.flags) << c.what;
    }
}

TEST(TransformTest, ScaleCountsBeyondTheNearTolerance) {
    Transform t;
    t.scale = {1.0f, 1.00005f, 0.99995f};
    EXPECT_FALSE(t.HasScale());
    // Factors about 0.00005 from 1 are left out altogether, so the matrix is exactly the identity
    // and not merely close to it.
    EXPECT_EQ(t.ToMatrix(), Matrix::Identity());
    t.scale = {1.0f, 1.0f, 1.0002f};
    EXPECT_TRUE(t.HasScale());
}

TEST(TransformTest, ZeroScaleFactorsKeepTheirComponents) {
    Transform flat;
    flat.scale = {2.0f, 0.0f, 4.0f};
    flat.translation = {1.0f, 2.0f, 3.0f};
    Transform inverted = flat;
    inverted.Invert();
    // The factors become 1/2 and 1/4, while the zero stays zero instead of turning infinite. The
    // translation is negated and multiplied by them: -1 * 0.5 = -0.5 and -3 * 0.25 = -0.75.
    EXPECT_EQ(inverted.scale, (Vector3{0.5f, 0.0f, 0.25f}));
    EXPECT_EQ(inverted.translation, (Vector3{-0.5f, -0.0f, -0.75f}));

    Transform a;
    a.scale = {3.0f, 5.0f, 7.0f};
    a.translation = {4.0f, 6.0f, 8.0f};
    a.MakeRelative(flat);
    // On x and z the reference is divided out: 3 / 2 = 1.5 and 7 / 4 = 1.75, with translations (4
    // - 1) / 2 = 1.5 and (8 - 3) / 4 = 1.25. On y, where the reference scale is zero, both values
    // stay as they were, 5 and 6.
    EXPECT_EQ(a.scale, (Vector3{1.5f, 5.0f, 1.75f}));
    EXPECT_EQ(a.translation, (Vector3{1.5f, 6.0f, 1.25f}));
}

TEST(BoundingBoxTest, TransformSpansTheMappedCorners) {
    RandomSource random(10);
    for (int i = 0; i < 20; ++i) {
        const Matrix m = RandomPlacement(random, false).ToMatrix();
        BoundingBox box = BoundingBox::FromCenter(random.Vector(), random.Vector(0.1f, 3.0f));
        // Transform overwrites the box, and the corners below must come from the box before it.
        const BoundingBox original = box;
        box.Transform(m);
        Eigen::Vector3f low = Eigen::Vector3f::Constant(std::numeric_limits<float>::max());
        Eigen::Vector3f high = -low;
        // Each bit of the index picks max or min for one axis: corner 5, binary 101, is max x, min
        // y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            const Eigen::Vector4f p((corner & 1) ? original.max.x : original.min.x,
                                    (corner & 2) ? original.max.y : original.min.y,
                                    (corner & 4) ? original.max.z : original.min.z, 1.0f);
            // Eigen multiplies column vectors, so the row-vector matrix is transposed first.
            const Eigen::Vector4f mapped = ToEigen(m).transpose() * p;
            low = low.cwiseMin(mapped.head<3>());
            high = high.cwiseMax(mapped.head<3>());
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(Close(box.min[k], low[k]));
            EXPECT_TRUE(Close(box.max[k], high[k]));
            EXPECT_TRUE(Close(box.halfExtents[k], (high[k] - low[k]) / 2));
        }
        EXPECT_EQ(box.valid, 1u);
    }
}

}  // namespace
}  // namespace zubo::math3d
