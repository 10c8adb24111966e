// The probe lighting's nine spherical-harmonic values against scipy's sph_harm (python3-scipy, at
// build time: tests/fixtures/math3d/make_sh9_expectations.py), an ambient cube's coefficients against
// numpy's integration over the sphere and the dominant light of three channels' coefficients against
// numpy's (make_probe_light_expectations.py), and the plane of a triangle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math3d/plane.h"
#include "engine/math3d/spherical_harmonics.h"

namespace zubo::math3d {
namespace {

struct Sh9Case {
    float direction[3];
    float values[9];
};

#include "sh9_expectations.inc"

struct CubeCase {
    float cube[6];
    float coefficients[9];
};
struct DominantCase {
    float coefficients[3][9];
    float direction[3];
    float colour[3];
    float ambient[3];
};

#include "probe_light_expectations.inc"

TEST(EvaluateSH9, EqualsScipysRealBasisTimesTheFactor) {
    for (const Sh9Case& c : kSh9Cases) {
        float out[9];
        EvaluateSH9(_Vector3<float>(c.direction[0], c.direction[1], c.direction[2]), out);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(out[i], c.values[i], 2e-5f) << i << " of " << c.direction[0] << "," << c.direction[1];
    }
}

TEST(ProjectAmbientCubeSH9, EqualsNumpysIntegrationOverTheSphere) {
    for (const CubeCase& c : kCubeCases) {
        float out[9];
        ProjectAmbientCubeSH9(c.cube, out);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(out[i], c.coefficients[i], 2e-4f * (1.0f + std::abs(c.coefficients[i])))
                << i << " of the cube starting " << c.cube[0];
    }
}

TEST(DominantLightFromSH9, EqualsNumpysDirectionColourAndAmbient) {
    for (const DominantCase& c : kDominantCases) {
        _Vector3<float> direction, colour, ambient;
        DominantLightFromSH9(c.coefficients, direction, colour, ambient);
        const float got[3][3] = {
            {direction.x, direction.y, direction.z}, {colour.x, colour.y, colour.z}, {ambient.x, ambient.y, ambient.z}};
        const float* wanted[3] = {c.direction, c.colour, c.ambient};
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[row][i], wanted[row][i], 1e-4f * (1.0f + std::abs(wanted[row][i])))
                    << "row " << row << " channel " << i << " of the case starting " << c.coefficients[0][0];
    }
    // Linear terms that cancel leave no direction: straight up, and finite colours.
    const float flat[3][9] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    _Vector3<float> direction, colour, ambient;
    DominantLightFromSH9(flat, direction, colour, ambient);
    EXPECT_FLOAT_EQ(direction.y, 1.0f);
    EXPECT_TRUE(std::isfinite(colour.x) && std::isfinite(ambient.x));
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
