/*
 * Tests UV offset curves in three ways: a loaded curve against values computed outside the engine,
 * hand-made keys whose results can be worked out on paper, and a texture stage that loads a curve
 * and takes over its duration. Curve times are in seconds, the stage's in milliseconds. The tests
 * that load a file make a TexTransWorld first, which provides the file and catches the log.
 */
#include "engine/material/uv_offset_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/material/material_tex_trans.h"
#include "tests/engine/material/curve_reference.h"
#include "tests/engine/material/tex_trans_test_support.h"

namespace zubo::render {
namespace {

using material_test::CurveReference;
using material_test::TexTransWorld;

// The fixture's curve read by the engine's curve reader, against Python's ElementTree and numpy:
// Bezier keys (no easing name: -1), eased keys, and the clamps at both ends.
TEST(UVOffsetCurveTest, FixtureCurveFollowsTheNumpyReference) {
    TexTransWorld world;
    const auto curve = LoadUVOffsetCurve("anim/uv.xml", "scroll");
    ASSERT_NE(curve, nullptr);
    const auto lines =
        CurveReference(std::string("keyframes ") + ZUBO_MATERIAL_FIXTURES "/tex_trans/uv_anim.xml scroll");
    // Without a fixed count, empty reference output would skip the loop and pass.
    ASSERT_EQ(lines.size(), 13u);
    for (const auto& words : lines) {
        // Word 0 is not used, word 1 is the time in seconds and words 2 to 5 are the four
        // channels.
        ASSERT_EQ(words.size(), 6u);
        const float seconds = std::stof(words[1]);
        curve::C_Vector4 value;
        ASSERT_TRUE(EvaluateUVOffsetCurve(*curve, seconds, value));
        for (int i = 0; i < 4; ++i) {
            const double expected = std::stod(words[2 + i]);
            // The tolerance grows with the value: 2e-6 at 0, 2.2e-5 at 10.
            EXPECT_NEAR(value[i], expected, 2e-6 * (1 + std::fabs(expected))) << "t " << seconds << " channel " << i;
        }
    }
    EXPECT_EQ(UVOffsetCurveDuration(*curve), 4.0f);
}

TEST(UVOffsetCurveTest, TypeFortyOneIsBezierAndNoKeysIsNoValue) {
    curve::Vector4Curve curve;
    // A key lists time, value, arrive handle, leave handle and mode. The segment between the two
    // keys uses the leave handle of the first and the arrive handle of the second.
    curve.keys.push_back({1.0f, {1, 0, 0, 0}, {}, {7, 0, 0, 0}, 0});
    curve.keys.push_back({3.0f, {5, 2, 0, 0}, {-3, 0, 0, 0}, {}, 41});
    curve::C_Vector4 value;
    ASSERT_TRUE(EvaluateUVOffsetCurve(curve, 2.0f, value));
    // Value, leave, arrive, value at the middle: (1 + 3 * 7 - 3 * 3 + 5) / 8.
    EXPECT_FLOAT_EQ(value[0], 2.25f);
    // Zero handles pull the second channel towards 0: 2 / 8.
    EXPECT_FLOAT_EQ(value[1], 0.25f);
    // Changing the later key alone switches the segment. Mode 0 ignores the handles and runs
    // straight, so halfway between 1 and 5 is 3.
    curve.keys[1].mode = 0;
    ASSERT_TRUE(EvaluateUVOffsetCurve(curve, 2.0f, value));
    EXPECT_FLOAT_EQ(value[0], 3.0f);
    EXPECT_FALSE(EvaluateUVOffsetCurve(curve::Vector4Curve{}, 1.0f, value));
    EXPECT_EQ(UVOffsetCurveDuration(curve::Vector4Curve{}), 0.0f);
}

TEST(UVOffsetCurveTest, SetCurveTakesTheFirstCurvesNameAndDuration) {
    TexTransWorld world;
    MaterialTexTrans stage(&world.frameTime);
    stage.SetUVOffsetCurve("anim/uv.xml");
    ASSERT_NE(stage.GetUVOffsetCurve(), nullptr);
    EXPECT_STREQ(stage.GetUVOffsetCurvePath(), "anim/uv.xml");
    EXPECT_EQ(stage.GetUVOffsetCurveName(), "scroll");
    // The curve's 4 seconds arrive as 4000 ms for both directions.
    EXPECT_EQ(stage.GetUTime(), 4000.0f);
    EXPECT_EQ(stage.GetVTime(), 4000.0f);
    EXPECT_TRUE(world.log.Lines().empty());
}

TEST(UVOffsetCurveTest, MissingFileIsLoggedAndLeavesNoCurve) {
    TexTransWorld world;
    MaterialTexTrans stage(&world.frameTime);
    stage.SetUVOffsetCurve("anim/none.xml");
    EXPECT_EQ(stage.GetUVOffsetCurve(), nullptr);
    EXPECT_EQ(stage.GetUVOffsetCurveName(), "");
    // With no curve there is no duration to take over, so the time is 100 and not 4000.
    EXPECT_EQ(stage.GetUTime(), 100.0f);
    EXPECT_TRUE(world.log.Contains("UV animation keyframe file(anim/none.xml) open failed."));
    // A file without the named curve is no curve, and no open failure.
    EXPECT_EQ(LoadUVOffsetCurve("anim/uv.xml", "absent"), nullptr);
    EXPECT_EQ(world.log.Count("open failed"), 1u);
}

}  // namespace
}  // namespace zubo::render
