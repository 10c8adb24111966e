/*
 * Covers writing floats as fixed six-decimal text joined by commas, and reading such lists back.
 * The writer flattens tiny values and negative zero to a plain zero. The reader is lenient about
 * what a piece contains but strict about the number of commas and the length of the pieces before
 * the last, and a refused text leaves the output array alone.
 */
#include "engine/math3d/math_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zubo::math3d {
namespace {

TEST(MathTextTest, FloatToString) {
    struct Case {
        float value;
        const char* text;
    };
    // Magnitudes below 0.0001 print as zero without a sign, although six decimals could still show
    // 0.00001; 0.0001 itself is kept.
    const Case cases[] = {
        {1.0f, "1.000000"},      {-2.5f, "-2.500000"},  {0.00001f, "0.000000"}, {-0.00009f, "0.000000"},
        {-0.0f, "0.000000"},     {0.0001f, "0.000100"}, {0.1f, "0.100000"},     {123456.789f, "123456.789062"},
        {-0.0002f, "-0.000200"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToString(c.value), c.text) << c.value;
    }
    // 39 integer digits, the point and six decimals, so a fixed buffer for one float needs more
    // than 46 characters.
    EXPECT_EQ(FloatToString(3.4028235e38f).size(), 46u);
}

TEST(MathTextTest, FloatsJoinWithCommas) {
    const float vector[3] = {0.00001f, 1, -2.5f};
    EXPECT_EQ(FloatsToString(vector, 3), "0.000000,1.000000,-2.500000");
    const float rotation[4] = {0.00001f, 0, 0, 1};
    EXPECT_EQ(FloatsToString(rotation, 4), "0.000000,0.000000,0.000000,1.000000");
}

TEST(MathTextTest, ParseCommaFloats) {
    // The value 9 is what the output held before the call, so rows expecting 9 check that a failed
    // parse wrote nothing. Pieces that are empty or not numeric read as 0, but a missing comma
    // fails.
    struct Case {
        const char* text;
        int count;
        bool ok;
        float expected[4];
    };
    const Case cases[] = {
        {"1,2,3", 3, true, {1, 2, 3}},
        {" 1.5 ,x,-3e2", 3, true, {1.5f, 0, -300}},
        {"1,2,3,4", 3, true, {1, 2, 3}},  // the rest after the second comma reads as far as it can
        {",,", 3, true, {0, 0, 0}},
        {"1,2", 3, false, {9, 9, 9}},
        {"1", 3, false, {9, 9, 9}},
        {"", 3, false, {9, 9, 9}},
        {"1,2,3,4", 4, true, {1, 2, 3, 4}},
        {"1,2,3", 4, false, {9, 9, 9, 9}},
        {"1e99,1,1", 3, true, {INFINITY, 1, 1}},
    };
    for (const Case& c : cases) {
        float out[4] = {9, 9, 9, 9};
        EXPECT_EQ(ParseCommaFloats(c.text, out, c.count, 64), c.ok) << c.text;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(out[i], c.expected[i]) << c.text << " " << i;
        }
    }
}

TEST(MathTextTest, OverLongPiecesAreRefused) {
    float out[3] = {9, 9, 9};
    const std::string long63(63, '1');
    const std::string long64(64, '1');
    EXPECT_TRUE(ParseCommaFloats((long63 + ",2,3").c_str(), out, 3, 64));
    // The successful call above stored the long number here, so the marker is put back before the
    // refusals.
    out[0] = 9;
    EXPECT_FALSE(ParseCommaFloats((long64 + ",2,3").c_str(), out, 3, 64));
    EXPECT_FALSE(ParseCommaFloats(("1," + long64 + ",3").c_str(), out, 3, 64));
    // In the second refusal the first piece, 1, was valid, yet it was not stored: results are
    // written once the limits have passed.
    EXPECT_EQ(out[0], 9.0f);
    // The last piece has no limit.
    EXPECT_TRUE(ParseCommaFloats(("1,2," + std::string(500, '0') + "7").c_str(), out, 3, 64));
    EXPECT_EQ(out[2], 7.0f);
    // Rotations allow pieces of fewer than 20 characters.
    float q[4] = {};
    EXPECT_FALSE(ParseCommaFloats((std::string(20, '0') + ",1,2,3").c_str(), q, 4, 20));
    EXPECT_TRUE(ParseCommaFloats((std::string(19, '0') + ",1,2,3").c_str(), q, 4, 20));
}

}  // namespace
}  // namespace zubo::math3d
