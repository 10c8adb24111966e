/*
 * Checks key curves on small cases that can be worked by hand: how a time is mapped and
 * interpolated, how keys are kept in order, and what empty, single-key and infinite curves give.
 * The last test runs the lookup with a remembered span beside the plain one over many times and
 * demands equal colours.
 */
#include "engine/world/sfx/key_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace zubo::math3d {
namespace {

// Builds a curve of two keys with the given cycle mode and interpolator.
Curve TwoKeys(float t0, float v0, float t1, float v1, uint32_t cycle, uint32_t interpolator) {
    Curve curve;
    curve.cycleMode = cycle;
    curve.interpolator = interpolator;
    curve.AddKey(t0, v0);
    curve.AddKey(t1, v1);
    return curve;
}

// Worked rows: easing at 0.25 gives 10 * 2 * 0.25 * 0.25 = 1.25. Mode 1 wraps 0.7 over a length of
// 0.5 to 0.2, which is 0.4 of the way, so 4. Mode 2 runs back from 0.5 to 0.3, so 6. Cycle mode 9
// leaves 0.3 as it is, and interpolator 7 acts as the linear one.
TEST(KeyCurveTest, FloatCurvesMapAndInterpolate) {
    struct Case {
        uint32_t cycle;
        uint32_t interpolator;
        float t1;
        float time;
        float expected;
    };
    // Linear and ease-in-out between (0, 0) and (t1, 10); cycle modes map the time first.
    const Case cases[] = {
        {0, 0, 1.0f, 0.25f, 2.5f},  {0, 0, 1.0f, 2.0f, 10.0f}, {0, 0, 1.0f, -1.0f, 0.0f}, {0, 1, 1.0f, 0.25f, 1.25f},
        {0, 1, 1.0f, 0.75f, 8.75f}, {1, 0, 0.5f, 0.7f, 4.0f},  {1, 0, 0.5f, 5.0f, 0.0f},  {3, 0, 0.5f, 5.2f, 4.0f},
        {2, 0, 0.5f, 0.7f, 6.0f},   {9, 0, 0.5f, 0.3f, 6.0f},  {0, 7, 1.0f, 0.4f, 4.0f},
    };
    for (const Case& c : cases) {
        const Curve curve = TwoKeys(0.0f, 0.0f, c.t1, 10.0f, c.cycle, c.interpolator);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f) << c.cycle << "/" << c.interpolator << " at " << c.time;
    }
}

TEST(KeyCurveTest, KeysStaySortedAndAnEqualTimeReplaces) {
    Curve curve;
    // Without keys the value is 0; with one key, as below, it is that key's value at any time.
    EXPECT_EQ(curve.Evaluate(3.0f), 0.0f);
    curve.AddKey(2.0f, 5.0f);
    EXPECT_EQ(curve.Evaluate(9.0f), 5.0f);
    // Added later but earlier in time, so it must move to the front.
    curve.AddKey(0.5f, -1.0f);
    // The time 2 is already there: its value turns from 5 to 7 and the count stays at two.
    curve.AddKey(2.0f, 7.0f);
    ASSERT_EQ(curve.GetKeyCount(), 2u);
    EXPECT_EQ(curve.GetKeys()[0].time, 0.5f);
    EXPECT_EQ(curve.GetKeys()[1].value, 7.0f);
    EXPECT_EQ(curve.firstTime, 0.5f);
    EXPECT_EQ(curve.lastTime, 2.0f);
    // The span is the last time less the first, 2.0 - 0.5.
    EXPECT_EQ(curve.span, 1.5f);
    EXPECT_EQ(curve.largest, 7.0f);
    EXPECT_EQ(curve.smallest, -1.0f);
}

TEST(KeyCurveTest, ColourAndBoolCurves) {
    ColorCurve colors;
    // A colour curve without keys gives opaque white, not 0 as a float curve does.
    EXPECT_EQ(colors.Evaluate(0.0f), 0xFFFFFFFFu);
    colors.AddKey(0.0f, 0x00000000u);
    colors.AddKey(1.0f, 0xFFFF8000u);
    // Each byte is blended by itself and cut, not rounded: half of 0xFF is 127.5 and becomes 0x7F,
    // half of 0x80 is 0x40.
    EXPECT_EQ(colors.Evaluate(0.5f), 0x7F7F4000u);
    EXPECT_EQ(colors.Evaluate(4.0f), 0xFFFF8000u);
    BoolCurve flags;
    EXPECT_FALSE(flags.Evaluate(0.0f));
    flags.AddKey(0.5f, 1);
    flags.AddKey(1.0f, 0);
    // Before the first key its value already holds, and nothing is blended between keys: the flag
    // stays set until the very time of the next key, 1.0.
    EXPECT_TRUE(flags.Evaluate(0.1f));
    EXPECT_TRUE(flags.Evaluate(0.9f));
    EXPECT_FALSE(flags.Evaluate(1.0f));
}

// Keys at infinite times (text beyond the float range reads so) leave no finite fraction between them.
TEST(KeyCurveTest, ColoursBetweenInfiniteKeysTakeTheEarlierKey) {
    const float infinity = std::numeric_limits<float>::infinity();
    ColorCurve colors;
    colors.AddKey(-infinity, 0x10203040u);
    colors.AddKey(infinity, 0x10203040u);
    EXPECT_EQ(colors.Evaluate(0.0f), 0x10203040u);
    // The distance from the first key and the whole span are both infinite, and their quotient is
    // NaN. The two colours differ here, so the result shows which key was taken.
    ColorCurve halfOpen;
    halfOpen.AddKey(-infinity, 0x00000000u);
    halfOpen.AddKey(1.0f, 0xFFFFFFFFu);
    EXPECT_EQ(halfOpen.Evaluate(0.5f), 0x00000000u);
}

// A remembered span gives what the full search gives, bit for bit, for every cycle mode: times walked
// forward as frames do, jumps back, times outside the keys, on a key, infinite and NaN, and curves of
// none, one and several keys (an infinite key among them).
TEST(KeyCurveTest, ARememberedSpanGivesWhatTheSearchGives) {
    const float infinity = std::numeric_limits<float>::infinity();
    // A fixed seed keeps the random part the same from run to run.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> anyTime(-0.5f, 2.5f);
    std::uniform_int_distribution<uint32_t> anyColour;
    const std::vector<std::vector<float>> keyTimes = {
        {}, {0.5f}, {0.0f, 1.0f}, {0.1f, 0.3f, 0.35f, 0.9f}, {-infinity, 0.5f}, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.7f}};
    const std::vector<float> special = {
        0.0f, 0.3f, 0.35f, 1.0f, 1.7f, -infinity, infinity, std::numeric_limits<float>::quiet_NaN(), 0.34999f};
    int between = 0;
    for (uint32_t cycle = 0; cycle <= 5; ++cycle) {
        for (const std::vector<float>& times : keyTimes) {
            ColorCurve colors;
            colors.cycleMode = cycle;
            for (float t : times)
                colors.AddKey(t, anyColour(random));
            // One span serves the whole walk over a curve, so each lookup starts from what the one
            // before left in it. A new curve gets a new span.
            ColorCurve::Span span;
            std::vector<float> walk;
            for (float t = -0.2f; t < 2.2f; t += 0.013f)
                walk.push_back(t);
            for (int i = 0; i < 200; ++i)
                walk.push_back(anyTime(random));
            // The last entry, just below the key at 0.35, comes after NaN, so it checks that a NaN
            // leaves nothing behind that spoils the next lookup.
            walk.insert(walk.end(), special.begin(), special.end());
            for (float t : walk) {
                ASSERT_EQ(colors.Evaluate(t, span), colors.Evaluate(t))
                    << "cycle " << cycle << ", " << times.size() << " keys, time " << t;
                // Counts the lookups that ended between two keys. Without this the test could pass
                // with spans that never held a pair.
                between += span.kind == ColorCurve::Span::kBetween ? 1 : 0;
            }
        }
    }
    EXPECT_GT(between, 1000) << "most times fell between two keys";
}

}  // namespace
}  // namespace zubo::math3d
