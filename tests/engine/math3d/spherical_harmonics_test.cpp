// The probe lighting's nine spherical-harmonic values against scipy's sph_harm (python3-scipy, at
// build time: tests/fixtures/math3d/make_sh9_expectations.py), and the plane of a triangle.
#include <gtest/gtest.h>

#include "engine/math3d/plane.h"
#include "engine/math3d/spherical_harmonics.h"

namespace zubo::math3d {
namespace {

struct Sh9Case {
    float direction[3];
    float values[9];
};

#include "sh9_expectations.inc"

TEST(EvaluateSH9, EqualsScipysRealBasisTimesTheFactor) {
    for (const Sh9Case& c : kSh9Cases) {
        float out[9];
        EvaluateSH9(_Vector3<float>(c.direction[0], c.direction[1], c.direction[2]), out);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(out[i], c.values[i], 2e-5f) << i << " of " << c.direction[0] << "," << c.direction[1];
    }
}

TEST(PlaneFromPoints, TheLargestEdgePairAndItsLimit) {
    Plane plane;
    ASSERT_TRUE(PlaneFromPoints({0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 2.0f}, plane));
    EXPECT_FLOAT_EQ(plane.normal.z, 1.0f);
    EXPECT_FLOAT_EQ(plane.d, 2.0f);
    // The same triangle wound the other way faces the other way.
    ASSERT_TRUE(PlaneFromPoints({0.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 2.0f}, {1.0f, 0.0f, 2.0f}, plane));
    EXPECT_FLOAT_EQ(plane.normal.z, -1.0f);
    EXPECT_FLOAT_EQ(plane.d, -2.0f);
    // Collinear, and all but: the sine of the angle at or below 1e-4; the plane is left alone.
    plane.d = 7.0f;
    EXPECT_FALSE(PlaneFromPoints({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, plane));
    EXPECT_FALSE(PlaneFromPoints({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 1e-5f, 0.0f}, plane));
    EXPECT_FLOAT_EQ(plane.d, 7.0f);
    // A sliver whose angle at b is wide enough: its plane is found.
    ASSERT_TRUE(PlaneFromPoints({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 1e-3f, 0.0f}, plane));
    EXPECT_NEAR(plane.normal.z, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace zubo::math3d
