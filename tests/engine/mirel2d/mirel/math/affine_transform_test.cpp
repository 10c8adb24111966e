/*
 * Checks the 2D affine transform functions against stored expectations and against their own
 * inverses, and then the text parsers and blend factor conversion of the neighbouring headers. The
 * rectangle cases run twice, once through the six-value transform and once through a 4x4 matrix
 * holding the same numbers, so the two paths are held to one answer. Computed geometry is compared
 * within a tolerance, while parsed values, blend codes and small whole-number results use
 * equality. The tests share no state and can run in any order.
 */
#include "engine/mirel2d/mirel/math/affine_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "affine_expectations.inc"
#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/math/geometry_text.h"
#include "engine/mirel2d/mirel/math/mat4.h"

namespace {

using mirel2d::AffineTransform;
using mirel2d::Rect;
using mirel2d::Vec2;

// Uses non-fatal checks, so one wrong field does not hide the other five.
void ExpectNearTransform(const AffineTransform& ours, const AffineTransform& expected, float tolerance) {
    EXPECT_NEAR(ours.a, expected.a, tolerance);
    EXPECT_NEAR(ours.b, expected.b, tolerance);
    EXPECT_NEAR(ours.c, expected.c, tolerance);
    EXPECT_NEAR(ours.d, expected.d, tolerance);
    EXPECT_NEAR(ours.tx, expected.tx, tolerance);
    EXPECT_NEAR(ours.ty, expected.ty, tolerance);
}

TEST(MirelAffineTransformTest, TheIdentityIsOneZeroZeroOneAndNoTranslation) {
    const AffineTransform& t = AffineTransform::IDENTITY;
    // The extra parentheses keep the preprocessor from splitting the braced lists at their commas
    // into more macro arguments.
    EXPECT_EQ((std::array<float, 6>{t.a, t.b, t.c, t.d, t.tx, t.ty}), (std::array<float, 6>{1, 0, 0, 1, 0, 0}));
}

TEST(MirelAffineTransformTest, RectanglesMatchNumpy) {
    // Each case holds six transform values, a rectangle as x, y, width and height, and the
    // expected box in that same order.
    for (const AffineRectCase& c : kAffineRectCases) {
        const AffineTransform t = mirel2d::AffineTransformMake(c.t[0], c.t[1], c.t[2], c.t[3], c.t[4], c.t[5]);
        const Rect box = mirel2d::RectApplyAffineTransform(Rect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]), t);
        const double tolerance = 1e-4;
        EXPECT_NEAR(box.origin.x, c.expected[0], tolerance);
        EXPECT_NEAR(box.origin.y, c.expected[1], tolerance);
        EXPECT_NEAR(box.size.width, c.expected[2], tolerance);
        EXPECT_NEAR(box.size.height, c.expected[3], tolerance);
        // The same through the matrix form.
        mirel2d::Mat4 m;
        // The linear part goes to elements 0, 1, 4 and 5 and the translation to 12 and 13, which
        // is the column-major layout. The other ten elements keep what the default constructor
        // gave them.
        m.m[0] = t.a;
        m.m[1] = t.b;
        m.m[4] = t.c;
        m.m[5] = t.d;
        m.m[12] = t.tx;
        m.m[13] = t.ty;
        // Reading the matrix back must give the six values that were just stored in it.
        EXPECT_TRUE(mirel2d::AffineTransformEqualToTransform(mirel2d::AffineTransformFromMat4(m), t));
        const Rect viaMatrix = mirel2d::RectApplyTransform(Rect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]), m);
        EXPECT_NEAR(viaMatrix.origin.x, c.expected[0], tolerance);
        EXPECT_NEAR(viaMatrix.size.height, c.expected[3], tolerance);
    }
}

TEST(MirelAffineTransformTest, ATransformThenItsInverseIsTheIdentity) {
    // All three have a nonzero determinant (6, 1.28 and 1.875), so an inverse exists. The first
    // one undoes to scales of 1/2 and 1/3 with a translation of -5 and 5/3.
    const AffineTransform transforms[] = {
        mirel2d::AffineTransformMake(2, 0, 0, 3, 10, -5),
        mirel2d::AffineTransformRotate(mirel2d::AffineTransformMake(1.5f, 0.2f, -0.4f, 0.8f, 7, 3), 0.6f),
        mirel2d::AffineTransformTranslate(mirel2d::AffineTransformMake(-1, 0.5f, 0.25f, -2, 100, 37.5f), 4, -9),
    };
    for (const AffineTransform& t : transforms) {
        // Concatenation depends on order, so the inverse is checked on both sides.
        ExpectNearTransform(mirel2d::AffineTransformConcat(t, mirel2d::AffineTransformInvert(t)),
                            AffineTransform::IDENTITY, 1e-5f);
        ExpectNearTransform(mirel2d::AffineTransformConcat(mirel2d::AffineTransformInvert(t), t),
                            AffineTransform::IDENTITY, 1e-5f);
    }
}

TEST(MirelAffineTransformTest, PointsSizesTranslationAndRotation) {
    const AffineTransform t = mirel2d::AffineTransformMake(2, 1, -1, 3, 5, 6);
    // x is 2*1 - 1*2 + 5 = 5 and y is 1*1 + 3*2 + 6 = 13.
    EXPECT_EQ(mirel2d::PointApplyAffineTransform(Vec2(1, 2), t), Vec2(5, 13));
    const mirel2d::Size size = mirel2d::SizeApplyAffineTransform(mirel2d::Size(1, 2), t);
    // A size ignores the translation: the same sums without 5 and 6 give 0 and 7.
    EXPECT_EQ(size, mirel2d::Size(0, 7));
    // Translating moves the origin through the linear part.
    const AffineTransform moved = mirel2d::AffineTransformTranslate(t, 1, 1);
    // Both sides come to (6, 10): 2 - 1 + 5 and 1 + 3 + 6.
    EXPECT_EQ(mirel2d::PointApplyAffineTransform(Vec2(0, 0), moved), mirel2d::PointApplyAffineTransform(Vec2(1, 1), t));
    const AffineTransform turned =
        mirel2d::AffineTransformRotate(AffineTransform::IDENTITY, static_cast<float>(M_PI / 2));
    const Vec2 p = mirel2d::PointApplyAffineTransform(Vec2(1, 0), turned);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
}

TEST(MirelGeometryTextTest, ParsesBracedPairs) {
    struct PointCase {
        const char* text;
        Vec2 expected;
    };
    // Spaces inside the braces and text around them are accepted. A missing number, a third
    // number, a nested or unclosed brace gives (0, 0) as a whole: "{1,}" does not keep its 1.
    const PointCase points[] = {
        {"{1,2}", {1, 2}},
        {"{ 1.5 , -2.25 }", {1.5f, -2.25f}},
        {"x{3.123456789,4}y", {3.1234567f, 4}},
        {"{1,2,3}", {0, 0}},
        {"{,2}", {0, 0}},
        {"{1,}", {0, 0}},
        {"{}", {0, 0}},
        {"1,2", {0, 0}},
        {"{1,2", {0, 0}},
        {"}{1,2}", {0, 0}},
        {"{{1,2}", {0, 0}},
        {"{a,b}", {0, 0}},
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mirel2d::pointFromText(c.text), c.expected);
        EXPECT_EQ(mirel2d::sizeFromText(c.text), mirel2d::Size(c.expected.x, c.expected.y));
    }
    struct RectCase {
        const char* text;
        Rect expected;
    };
    // A rectangle needs two braced pairs, a comma between them and an outer pair of braces. If one
    // of these is missing the result is the zero rectangle, with no half-read origin.
    const RectCase rects[] = {
        {"{{1,2},{3,4}}", {1, 2, 3, 4}}, {"{{-1.5,0},{10,20.25}}", {-1.5f, 0, 10, 20.25f}},
        {"{1,2}", {0, 0, 0, 0}},         {"{{1,2},{3,4,5}}", {0, 0, 0, 0}},
        {"{{1,2}{3,4}}", {0, 0, 0, 0}},  {"{{1,2},3,4}", {0, 0, 0, 0}},
        {"{{1,2},{3,4}", {0, 0, 0, 0}},  {"", {0, 0, 0, 0}},
    };
    for (const RectCase& c : rects) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mirel2d::rectFromText(c.text), c.expected);
    }
}

TEST(MirelBlendFactorTest, GraphicsLibraryFactorsToDeviceCodes) {
    // 0 and 1 become 1 and 2, and 768 to 776 become 3 to 11, which is the input less 765. The
    // inputs outside those values, such as 767 and 777 on either side of the run, fall back to 2,
    // the same code as for 1.
    const std::pair<uint32_t, int32_t> cases[] = {
        {0, 1},   {1, 2},    {768, 3},  {769, 4}, {770, 5}, {771, 6}, {772, 7},    {773, 8},
        {774, 9}, {775, 10}, {776, 11}, {777, 2}, {767, 2}, {2, 2},   {0x8001, 2}, {0xFFFFFFFF, 2},
    };
    for (const auto& [gl, device] : cases) {
        SCOPED_TRACE(gl);
        EXPECT_EQ(mirel2d::ConvertGLBlendFactor(gl), device);
    }
    // The presets are pairs of device codes: the graphics library's constants converted.
    const std::pair<mirel2d::BlendFunc, mirel2d::BlendFunc> presets[] = {
        {mirel2d::BlendFunc::ALPHA_PREMULTIPLIED,
         {static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(1)),
          static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(771))}},
        {mirel2d::BlendFunc::ALPHA_NON_PREMULTIPLIED,
         {static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(770)),
          static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(771))}},
        {mirel2d::BlendFunc::ADDITIVE,
         {static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(770)),
          static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(1))}},
        {mirel2d::BlendFunc::DISABLE,
         {static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(1)),
          static_cast<uint32_t>(mirel2d::ConvertGLBlendFactor(0))}},
    };
    // With the table above, the four pairs come to (2, 6), (5, 6), (5, 2) and (2, 1), in the order
    // listed.
    for (const auto& [preset, converted] : presets) {
        EXPECT_EQ(preset, converted);
    }
}

}  // namespace
