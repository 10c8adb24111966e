/*
 * Checks the colour fades that SmoothController applies at the start and the end of an effect. A
 * test sets the durations and curves, marks the start or the stop, and then calls Evaluate with a
 * time and a state. Evaluate writes the colour only while a fade applies, so each check begins
 * with a marker value that reveals an untouched colour.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/world/sfx/smooth_controller.h"

namespace zubo::world {
namespace {

// Differs from every colour the curves are expected to give, so finding it afterwards means
// Evaluate wrote nothing.
constexpr uint32_t kUnset = 0x12345678;

math3d::ColorCurve TwoKeys(uint32_t first, uint32_t last) {
    math3d::ColorCurve curve;
    curve.AddKey(0.0f, first);
    curve.AddKey(1.0f, last);
    return curve;
}

TEST(SmoothControllerTest, FadesInAfterEachStartAndOutAtTheEndOrAfterAStop) {
    SmoothController smooth;
    // A fade-in of 1, a fade-out of 2 and a life of 5 put the fade-out between 3 and 5. At 4 it is
    // half-way, (4 - 3) / 2; at exactly 3 it has not begun yet.
    smooth.SetUp(1.0f, 2.0f, 5.0f, false);
    // Channels that halve exactly: 0xC8 / 2 = 0x64.
    smooth.SetCurves(TwoKeys(0x00000000, 0xC8C8C8C8), TwoKeys(0xC8C8C8C8, 0x00000000));
    smooth.Start(0.0f);
    const struct {
        float time;
        int32_t state;
        bool endless;
        uint32_t expected;
    } cases[] = {
        {0.5f, 1, false, 0x64646464},  // half-way into the fade-in
        {3.0f, 1, false, kUnset},      // between the fades: nothing to say
        {4.0f, 1, false, 0x64646464},  // half-way through the last two seconds
        {4.0f, 1, true, kUnset},       // an endless effect has no end to fade to
        {5.5f, 1, false, 0x00000000},  // past the life span: the stop curve's end
    };
    for (const auto& row : cases) {
        uint32_t color = kUnset;
        smooth.Evaluate(row.time, row.state, row.endless, color);
        EXPECT_EQ(color, row.expected) << row.time << " endless " << row.endless;
    }

    smooth.Start(10.0f);
    uint32_t restarted = kUnset;
    // Endless is true because 10.5 lies past the life span of 5, where a limited effect would
    // already show the end of its stop curve.
    smooth.Evaluate(10.5f, 1, true, restarted);
    EXPECT_EQ(restarted, 0x64646464u) << "the fade-in follows the latest start";

    smooth.BeginStop(20.0f);
    uint32_t stopping = kUnset;
    smooth.Evaluate(21.0f, 2, true, stopping);
    EXPECT_EQ(stopping, 0x64646464u) << "shutting down fades from the stop's beginning";
    // The stop began at 20 and lasts 2, and it counts as finished only after 22, not at 22 itself.
    EXPECT_FALSE(smooth.IsStopFinished(22.0f));
    EXPECT_TRUE(smooth.IsStopFinished(22.01f));
}

TEST(SmoothControllerTest, TimesAreHeldToTheLifeSpanAndAZeroFadeEndsAtOnce) {
    SmoothController held;
    held.SetUp(10.0f, 10.0f, 4.0f, false);
    EXPECT_FLOAT_EQ(held.GetSmoothStartTime(), 4.0f);
    EXPECT_FLOAT_EQ(held.GetSmoothStopTime(), 4.0f);
    SmoothController endless;
    endless.SetUp(10.0f, 10.0f, 4.0f, true);
    EXPECT_FLOAT_EQ(endless.GetSmoothStartTime(), 4.0f);
    EXPECT_FLOAT_EQ(endless.GetSmoothStopTime(), 10.0f) << "an endless effect keeps its stop time";

    SmoothController instant;
    instant.SetUp(0.0f, 0.0f, 4.0f, false);
    instant.SetCurves(TwoKeys(0x11111111, 0x22222222), TwoKeys(0x33333333, 0x44444444));
    // The elapsed time and the duration are both 0, so a plain division would be 0 / 0. The last
    // key's colour is expected instead.
    instant.BeginStop(1.0f);
    uint32_t color = kUnset;
    instant.Evaluate(1.0f, 2, false, color);
    EXPECT_EQ(color, 0x44444444u) << "a stop of no length is at its end, not NaN";
    EXPECT_EQ(instant.GetKeyCount(), 4u);
}

TEST(SmoothControllerTest, FadeEdgeCases) {
    // Curves keyed away from 0: a fade walks the keys' own span.
    math3d::ColorCurve in;
    in.AddKey(2.0f, 0x00000000);
    in.AddKey(4.0f, 0xC8C8C8C8);
    math3d::ColorCurve out;
    out.AddKey(10.0f, 0xC8C8C8C8);
    out.AddKey(12.0f, 0x00000000);
    const math3d::ColorCurve none;
    // Half-way through a fade means time 3 on the `in` curve and 11 on the `out` curve, both 0x64
    // per channel. In the third row the fade-out also spans the whole life of 2, yet the colour
    // stays untouched: an empty fade-in still holds its window. In the last row the end colour
    // shows that state 2 passes over a fade-in that would still be running.
    const struct {
        const char* what;
        bool emptyFadeIn;
        float fadeIn, fadeOut, life;
        float start, stop, time;
        int32_t state;
        uint32_t expected;
    } cases[] = {
        {"fade-in measured from the start", false, 2.0f, 1.0f, 10.0f, 3.0f, 0.0f, 4.0f, 1, 0x64646464},
        {"fade-out against the raw time", false, 2.0f, 2.0f, 10.0f, 3.0f, 0.0f, 9.0f, 1, 0x64646464},
        {"empty fade-in leaves the colour", true, 2.0f, 2.0f, 2.0f, 0.0f, 0.0f, 1.0f, 1, kUnset},
        {"state 2 replaces the fade-in", false, 2.0f, 2.0f, 10.0f, 0.0f, 0.0f, 1.0f, 2, 0x64646464},
        {"state 2 from the stop time", false, 0.0f, 2.0f, 10.0f, 0.0f, 5.0f, 6.0f, 2, 0x64646464},
        {"state 2 with no fade-out is at its end", false, 2.0f, 0.0f, 10.0f, 0.0f, 0.0f, 1.0f, 2, 0x00000000},
    };
    for (const auto& row : cases) {
        SmoothController fade;
        fade.SetUp(row.fadeIn, row.fadeOut, row.life, false);
        fade.SetCurves(row.emptyFadeIn ? none : in, out);
        fade.Start(row.start);
        // Called for the state 1 rows too, where the stop time has no effect: their fade-out is
        // measured back from the end of the life span.
        fade.BeginStop(row.stop);
        uint32_t color = kUnset;
        fade.Evaluate(row.time, row.state, false, color);
        EXPECT_EQ(color, row.expected) << row.what;
    }
}

}  // namespace
}  // namespace zubo::world
