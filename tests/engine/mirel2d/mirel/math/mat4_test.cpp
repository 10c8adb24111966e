/*
 * Checks the 4x4 matrix class by building the same matrix with GLM and comparing the sixteen
 * elements, then covers inputs that have no usable answer. The helpers convert between the two
 * libraries without transposing. Builders, products, inverses and decomposition are compared
 * within tolerances, because the two libraries may round differently. The refusal tests look at
 * the return value or the log, and some also check that the matrix was left as it was.
 */
#include "engine/mirel2d/mirel/math/mat4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#define GLM_FORCE_CTOR_INIT
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/mirel2d/mirel/math/quaternion.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using zubo::testing::CapturedMirelLog;

// GLM stores its matrices column-major too, so the sixteen floats compare in place.
void ExpectNear(const mirel2d::Mat4& ours, const glm::mat4& theirs, float tolerance) {
    const float* expected = glm::value_ptr(theirs);
    // The element number in the message gives the place: column i / 4, row i % 4.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(ours.m[i], expected[i], tolerance) << "element " << i;
    }
}

glm::mat4 ToGlm(const mirel2d::Mat4& m) { return glm::make_mat4(m.m); }

// The values come from the caller's generator, so each call advances it and the order of calls
// decides which matrix comes out. Nothing here guarantees that the result can be inverted.
mirel2d::Mat4 RandomMatrix(std::mt19937& random) {
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    float m[16];
    for (float& v : m) {
        v = value(random);
    }
    return mirel2d::Mat4(m);
}

TEST(MirelMat4Test, BuildersMatchGlm) {
    // Each lambda below fills one Case, giving both libraries the same arguments so that the two
    // matrices cannot drift apart.
    struct Case {
        const char* name;
        mirel2d::Mat4 ours;
        glm::mat4 theirs;
    };
    auto lookAt = [](glm::vec3 eye, glm::vec3 target, glm::vec3 up) {
        mirel2d::Mat4 m;
        mirel2d::Mat4::createLookAt(mirel2d::Vec3(eye.x, eye.y, eye.z), mirel2d::Vec3(target.x, target.y, target.z),
                                    mirel2d::Vec3(up.x, up.y, up.z), &m);
        return Case{"look-at", m, glm::lookAt(eye, target, up)};
    };
    auto perspective = [](float degrees, float aspect, float zNear, float zFar) {
        mirel2d::Mat4 m;
        // This builder takes the field of view in degrees, while GLM takes radians.
        mirel2d::Mat4::createPerspective(degrees, aspect, zNear, zFar, &m);
        return Case{"perspective", m, glm::perspective(glm::radians(degrees), aspect, zNear, zFar)};
    };
    auto ortho = [](float left, float right, float bottom, float top, float zNear, float zFar) {
        mirel2d::Mat4 m;
        mirel2d::Mat4::createOrthographicOffCenter(left, right, bottom, top, zNear, zFar, &m);
        return Case{"off-centre orthographic", m, glm::ortho(left, right, bottom, top, zNear, zFar)};
    };
    auto rotation = [](glm::vec3 axis, float angle) {
        mirel2d::Mat4 m;
        // The axis is passed at its full length and only GLM's copy is normalised, so
        // createRotation has to cope with an axis such as (1, 2, 3).
        mirel2d::Mat4::createRotation(mirel2d::Vec3(axis.x, axis.y, axis.z), angle, &m);
        return Case{"axis rotation", m, glm::rotate(glm::mat4(1.0f), angle, glm::normalize(axis))};
    };
    auto fromQuaternion = [](glm::quat q) {
        mirel2d::Mat4 m;
        mirel2d::Mat4::createRotation(mirel2d::Quaternion(q.x, q.y, q.z, q.w), &m);
        return Case{"quaternion rotation", m, glm::mat4_cast(q)};
    };
    // The second look-at has an up vector that is neither of unit length nor at right angles to
    // the view. The second orthographic box is off centre on all three axes, so each translation
    // term is exercised.
    const Case cases[] = {
        lookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0}),
        lookAt({3, -2, 7}, {1, 1, -1}, {0.2f, 1, 0.1f}),
        perspective(60.0f, 16.0f / 9.0f, 0.5f, 1000.0f),
        perspective(45.0f, 1.0f, 1.0f, 10.0f),
        ortho(0.0f, 1280.0f, 0.0f, 720.0f, -1024.0f, 1024.0f),
        ortho(-3.0f, 5.0f, 2.0f, 9.0f, 0.1f, 50.0f),
        rotation({1, 2, 3}, 0.7f),
        rotation({0, 0, 1}, -2.0f),
        fromQuaternion(glm::angleAxis(1.1f, glm::normalize(glm::vec3(0.3f, -0.5f, 0.8f)))),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.ours, c.theirs, 1e-5f);
    }
}

TEST(MirelMat4Test, PerspectiveRefusesAHalfTurnFieldOfView) {
    CapturedMirelLog captured;
    mirel2d::Mat4 m = mirel2d::Mat4::ZERO;
    // A nonzero mark in a zero matrix: a refused call that still cleared or rebuilt the matrix
    // would lose it.
    m.m[3] = 42.0f;
    const mirel2d::Mat4 before = m;
    mirel2d::Mat4::createPerspective(180.0f, 1.0f, 1.0f, 10.0f, &m);
    EXPECT_EQ(m, before);
    const std::vector<CapturedMirelLog::Entry> entries = captured.Entries();
    // One refused call logs two entries, of which the first is examined. The assertion is fatal
    // because entries[0] is read next.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, 40);
    EXPECT_EQ(
        entries[0].text,
        "Invalid field of view value (180.000000) causes attempted calculation tan(1.570796), which is undefined.");
    // The same matrix is then filled by a valid call. Half of 60 degrees is pi/6, so element 5 is
    // 1 / tan(pi/6), about 1.732.
    mirel2d::Mat4::createPerspective(60.0f, 1.0f, 1.0f, 10.0f, &m);
    EXPECT_FLOAT_EQ(m.m[5], static_cast<float>(1.0 / std::tan(M_PI / 6.0)));
}

TEST(MirelMat4Test, OrthographicOffCentreMapsTheCorners) {
    mirel2d::Mat4 m;
    mirel2d::Mat4::createOrthographicOffCenter(0.0f, 800.0f, 0.0f, 600.0f, -1.0f, 1.0f, &m);
    mirel2d::Vec3 low(0.0f, 0.0f, 0.0f);
    mirel2d::Vec3 high(800.0f, 600.0f, 0.0f);
    m.transformPoint(&low);
    m.transformPoint(&high);
    // x = 0 maps to -1 and x = 800 to 2 * 800 / 800 - 1 = 1. z = 0 lies midway between the planes
    // at -1 and 1 and stays 0.
    EXPECT_EQ(low, mirel2d::Vec3(-1.0f, -1.0f, 0.0f));
    EXPECT_EQ(high, mirel2d::Vec3(1.0f, 1.0f, 0.0f));
}

TEST(MirelMat4Test, InverseAndProductsMatchGlm) {
    // A constant seed repeats the same sequence on each run, and the trace names the round that
    // failed.
    std::mt19937 random(17);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const mirel2d::Mat4 a = RandomMatrix(random);
        const mirel2d::Mat4 b = RandomMatrix(random);
        EXPECT_NEAR(a.determinant(), glm::determinant(ToGlm(a)), 1e-3f);
        mirel2d::Mat4 inverted = a;
        ASSERT_TRUE(inverted.inverse());
        const glm::mat4 expected = glm::inverse(ToGlm(a));
        const float* e = glm::value_ptr(expected);
        for (int k = 0; k < 16; ++k) {
            // The tolerance grows with the element: 50 may be off by 0.05, while anything of
            // magnitude 1 or less may be off by 0.001. Inverses of poorly conditioned matrices
            // have large elements, for which an absolute limit would be too tight.
            EXPECT_NEAR(inverted.m[k], e[k], 1e-3f * std::max(1.0f, std::fabs(e[k])));
        }
        ExpectNear(a * b, ToGlm(a) * ToGlm(b), 1e-4f);
        // Into itself: the product is formed aside.
        mirel2d::Mat4 squared = a;
        squared.multiply(squared);
        ExpectNear(squared, ToGlm(a) * ToGlm(a), 1e-4f);
        mirel2d::Mat4 transformed = a;
        // Here the destination is also the second operand, so writing elements before all of them
        // are computed would spoil the product.
        mirel2d::Mat4::multiply(b, transformed, &transformed);
        ExpectNear(transformed, ToGlm(b) * ToGlm(a), 1e-4f);
        mirel2d::Vec3 point(0.5f, -1.5f, 2.0f);
        // The point is taken with w = 1, so the translation counts. These matrices have a random
        // bottom row, yet x, y and z are compared without dividing by the resulting w.
        a.transformPoint(&point);
        const glm::vec4 theirs = ToGlm(a) * glm::vec4(0.5f, -1.5f, 2.0f, 1.0f);
        EXPECT_NEAR(point.x, theirs.x, 1e-5f);
        EXPECT_NEAR(point.y, theirs.y, 1e-5f);
        EXPECT_NEAR(point.z, theirs.z, 1e-5f);
    }
}

TEST(MirelMat4Test, NearlySingularMatrixIsNotInverted) {
    mirel2d::Mat4 m;
    m.m[0] = 1e-38f;
    const mirel2d::Mat4 before = m;
    EXPECT_FALSE(m.inverse());
    // After the refusal the bytes must be unchanged, and getInversed hands back the original
    // values instead of reporting failure.
    EXPECT_EQ(std::memcmp(m.m, before.m, sizeof(m.m)), 0);
    EXPECT_EQ(m.getInversed(), before);
}

TEST(MirelMat4Test, DecomposeRecoversWhatGlmComposed) {
    const glm::vec3 translation(4.0f, -2.0f, 9.5f);
    const glm::quat rotation = glm::angleAxis(0.9f, glm::normalize(glm::vec3(1.0f, 2.0f, -0.5f)));
    // The second scale has a negative product, 1.5 * 1.5 * -2 = -4.5, which makes the matrix a
    // mirror image.
    for (const glm::vec3& scale : {glm::vec3(2.0f, 0.5f, 3.0f), glm::vec3(1.5f, 1.5f, -2.0f)}) {
        SCOPED_TRACE(scale.z);
        // The scale applies first, then the rotation, then the translation. Only in this order do
        // the column lengths equal the scale factors.
        const glm::mat4 composed = glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) *
                                   glm::scale(glm::mat4(1.0f), scale);
        glm::vec3 glmScale;
        glm::quat glmRotation;
        glm::vec3 glmTranslation;
        glm::vec3 skew;
        glm::vec4 perspective;
        ASSERT_TRUE(glm::decompose(composed, glmScale, glmRotation, glmTranslation, skew, perspective));
        const mirel2d::Mat4 ours(glm::value_ptr(composed));
        mirel2d::Vec3 s;
        mirel2d::Quaternion q;
        mirel2d::Vec3 t;
        ASSERT_TRUE(ours.decompose(&s, &q, &t));
        EXPECT_NEAR(t.x, glmTranslation.x, 1e-5f);
        EXPECT_NEAR(t.y, glmTranslation.y, 1e-5f);
        EXPECT_NEAR(t.z, glmTranslation.z, 1e-5f);
        // A mirrored matrix is read as a negative z scale, whatever GLM's own choice.
        EXPECT_NEAR(s.x, scale.x, 1e-5f);
        EXPECT_NEAR(s.y, scale.y, 1e-5f);
        EXPECT_NEAR(s.z, scale.z, 1e-5f);
        // The same rotation, whichever sign the quaternion comes with.
        mirel2d::Mat4 rebuilt;
        mirel2d::Mat4::createRotation(q, &rebuilt);
        ExpectNear(rebuilt, glm::mat4_cast(rotation), 1e-5f);
    }
}

TEST(MirelMat4Test, RotationOfASingularMatrixIsRefused) {
    mirel2d::Mat4 m;
    mirel2d::Mat4::createScale(1.0f, 0.0f, 1.0f, &m);
    mirel2d::Quaternion q;
    // With y scaled to 0 that axis has no direction left, so no rotation can be read. The scale
    // itself is still available, zero included.
    EXPECT_FALSE(m.getRotation(&q));
    mirel2d::Vec3 scale;
    m.getScale(&scale);
    EXPECT_EQ(scale, mirel2d::Vec3(1.0f, 0.0f, 1.0f));
}

}  // namespace
