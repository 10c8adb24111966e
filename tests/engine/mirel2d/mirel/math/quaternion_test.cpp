/*
 * Compares quaternion blending, products and inverses with GLM, and checks small cases whose
 * answers can be worked out by hand. GLM values pass through one converter, since the two
 * constructors take their arguments in different orders. Blending gets a wider tolerance than the
 * plain arithmetic because slerp is an approximation. Inputs too short to invert or normalise must
 * come back unchanged.
 */
#include "engine/mirel2d/mirel/math/quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

// GLM's constructor takes w first and this one takes it last, so the parts are passed by name.
mirel2d::Quaternion FromGlm(const glm::quat& q) { return mirel2d::Quaternion(q.x, q.y, q.z, q.w); }

// The polynomial blend stays within 1e-3 of the exact one for rotations up to a quarter turn apart
// (its error grows past that: about 4e-3 at 2.5 radians).
TEST(MirelQuaternionTest, SlerpApproximatesGlm) {
    // The last entry is negated: it is the same rotation with the opposite sign, which makes
    // blends meet a negative dot product and choose the short way.
    const glm::quat turns[] = {
        glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)),
        glm::angleAxis(0.9f, glm::normalize(glm::vec3(1.0f, -2.0f, 0.5f))),
        glm::angleAxis(-1.2f, glm::normalize(glm::vec3(0.2f, 0.9f, -0.4f))),
        -glm::angleAxis(0.6f, glm::normalize(glm::vec3(-1.0f, 0.3f, 0.2f))),
    };
    int compared = 0;
    for (const glm::quat& from : turns) {
        for (const glm::quat& to : turns) {
            // The angle between two rotations is twice the arc cosine of |dot|. For the first two
            // entries the dot is 0.7071, so 45 degrees doubles to 90, and the small slack below
            // keeps that pair in. Rounding can lift the dot just over 1, where acos would return
            // NaN, hence the min.
            const float apart = 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(from, to))));
            if (apart > glm::radians(90.0f) + 1e-4f) {
                continue;
            }
            ++compared;
            for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
                SCOPED_TRACE(t);
                mirel2d::Quaternion ours;
                mirel2d::Quaternion::slerp(FromGlm(from), FromGlm(to), t, &ours);
                glm::quat theirs = glm::slerp(from, to, t);
                // Both take the short way; they may come out with opposite signs, one rotation.
                if (ours.x * theirs.x + ours.y * theirs.y + ours.z * theirs.z + ours.w * theirs.w < 0.0f) {
                    theirs = -theirs;
                }
                EXPECT_NEAR(ours.x, theirs.x, 1e-3f);
                EXPECT_NEAR(ours.y, theirs.y, 1e-3f);
                EXPECT_NEAR(ours.z, theirs.z, 1e-3f);
                EXPECT_NEAR(ours.w, theirs.w, 1e-3f);
            }
        }
    }
    // Guards against the filter skipping nearly everything. The five pairs of a turn with itself
    // always count and the others count in both orders, so 15 needs at least five distinct pairs.
    EXPECT_GE(compared, 15);
}

TEST(MirelQuaternionTest, HalfwayToAQuarterTurnIsAnEighthTurn) {
    mirel2d::Quaternion quarter;
    mirel2d::Quaternion::createFromAxisAngle(mirel2d::Vec3(0.0f, 0.0f, 1.0f), static_cast<float>(M_PI / 2), &quarter);
    mirel2d::Quaternion half;
    mirel2d::Quaternion::slerp(mirel2d::Quaternion(), quarter, 0.5f, &half);
    // This is the squared length, with no root taken. The exact half is z = 0.3827 and w = 0.9239,
    // whose squares add up to 1.
    const float norm = half.x * half.x + half.y * half.y + half.z * half.z + half.w * half.w;
    EXPECT_NEAR(norm, 1.0f, 1e-4f);
    mirel2d::Vec3 axis;
    // toAxisAngle returns the angle and fills the axis, so it has to run before axis.z is read.
    EXPECT_NEAR(half.toAxisAngle(&axis), static_cast<float>(M_PI / 4), 1e-3f);
    EXPECT_NEAR(axis.z, 1.0f, 1e-5f);
}

TEST(MirelQuaternionTest, ProductNormaliseAndInverseMatchGlm) {
    const glm::quat a = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f)));
    const glm::quat b = glm::angleAxis(-1.9f, glm::normalize(glm::vec3(0.0f, 0.3f, 1.0f)));
    const mirel2d::Quaternion product = FromGlm(a) * FromGlm(b);
    const glm::quat expected = a * b;
    EXPECT_NEAR(product.x, expected.x, 1e-6f);
    EXPECT_NEAR(product.y, expected.y, 1e-6f);
    EXPECT_NEAR(product.z, expected.z, 1e-6f);
    EXPECT_NEAR(product.w, expected.w, 1e-6f);

    mirel2d::Quaternion scaled(0.0f, 3.0f, 0.0f, 4.0f);
    scaled.normalize();
    // The length is sqrt(9 + 16) = 5, giving 3/5 and 4/5.
    EXPECT_EQ(scaled, mirel2d::Quaternion(0.0f, 0.6f, 0.0f, 0.8f));
    mirel2d::Quaternion inverted(0.0f, 3.0f, 0.0f, 4.0f);
    ASSERT_TRUE(inverted.inverse());
    // The inverse is the conjugate over the squared length: y = -3/25 = -0.12 and w = 4/25 = 0.16.
    const glm::quat glmInverted = glm::inverse(glm::quat(4.0f, 0.0f, 3.0f, 0.0f));
    EXPECT_NEAR(inverted.y, glmInverted.y, 1e-7f);
    EXPECT_NEAR(inverted.w, glmInverted.w, 1e-7f);
    mirel2d::Quaternion tiny(0.0f, 0.0f, 0.0f, 1e-4f);
    // The squared length is only 1e-8. The inverse is refused and the value kept.
    EXPECT_FALSE(tiny.inverse());
    EXPECT_EQ(tiny, mirel2d::Quaternion(0.0f, 0.0f, 0.0f, 1e-4f));
    mirel2d::Quaternion zero(0.0f, 0.0f, 0.0f, 0.0f);
    // A zero quaternion has no direction and stays zero instead of turning into NaN.
    zero.normalize();
    EXPECT_EQ(zero, mirel2d::Quaternion(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(MirelQuaternionTest, LerpAndSquadEnds) {
    const mirel2d::Quaternion a(0.0f, 0.0f, 0.0f, 1.0f);
    const mirel2d::Quaternion b(0.0f, 1.0f, 0.0f, 0.0f);
    mirel2d::Quaternion out;
    mirel2d::Quaternion::lerp(a, b, 0.0f, &out);
    EXPECT_EQ(out, a);
    mirel2d::Quaternion::lerp(a, b, 1.0f, &out);
    EXPECT_EQ(out, b);
    mirel2d::Quaternion::lerp(a, b, 0.25f, &out);
    // A plain mix, 0.75 * a + 0.25 * b, that is not brought back to unit length: its squared
    // length is 0.625.
    EXPECT_EQ(out, mirel2d::Quaternion(0.0f, 0.25f, 0.0f, 0.75f));
    mirel2d::Quaternion::squad(a, b, a, b, 0.0f, &out);
    EXPECT_EQ(out, a);
    mirel2d::Quaternion::squad(a, b, a, b, 0.5f, &out);
    // a and b are half a turn apart, so the middle is a quarter turn about y, with y and w both
    // sin(45 degrees) = 0.7071.
    EXPECT_NEAR(out.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(out.w, std::sqrt(0.5f), 1e-6f);
}

}  // namespace
