// The constants other subsystems read from the math library, against numpy and scipy
// (tests/fixtures/math3d/make_start_up_constant_expectations.py).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math3d/hermite_basis.h"
#include "engine/math3d/relative_pos_angle.h"
#include "start_up_constant_expectations.inc"

namespace zubo::math3d {
namespace {

TEST(StartUpConstantsTest, RelativePosAngleLimitIsTheBoundAtRatioOneAsNumpyHasIt) {
    EXPECT_EQ(RelativePosAngleLimit, kNumpyRelativePosAngleLimit);
    EXPECT_NE(RelativePosAngleLimit, 90.0);
    EXPECT_EQ(RelativePosAngleBound(1.0), RelativePosAngleLimit);
    EXPECT_EQ(RelativePosAngleBound(0.0), 180.0);
}

// [u³ u² u 1] · H · G with the geometry rows (P0, 1), (P1, 1), (T0, 0), (T1, 0).
TEST(StartUpConstantsTest, HermiteBasisGivesScipysCubicHermiteSpline) {
    for (const HermiteCase& c : kScipyHermiteCases) {
        Float4x4 geometry(c.p0[0], c.p0[1], c.p0[2], 1, c.p1[0], c.p1[1], c.p1[2], 1, c.t0[0], c.t0[1], c.t0[2], 0,
                          c.t1[0], c.t1[1], c.t1[2], 0);
        const Float4x4 basisTimesGeometry = HermiteBasisMatrix * geometry;
        const float powers[4] = {c.u * c.u * c.u, c.u * c.u, c.u, 1.0f};
        float point[4] = {};
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                point[column] += powers[row] * basisTimesGeometry(row, column);
            }
        }
        EXPECT_FLOAT_EQ(point[3], 1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(point[axis], c.point[axis], 2e-5f * (1.0f + std::fabs(c.point[axis]))) << c.u;
        }
    }
}

}  // namespace
}  // namespace zubo::math3d
