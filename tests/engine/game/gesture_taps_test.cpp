/*
 * Runs tap series against a GestureTaps and checks when a series is reported, how many taps it
 * counts and what makes it fail. Touch calls start and end the taps, while frames run on the fake
 * host let time pass. A series ends either at the lift that reaches the required count or once
 * more than 0.2 seconds go by without another tap. The report lasts for one frame, so the tests
 * count frames exactly or look after each one. Position limits are squared distances.
 */
#include "engine/game/gesture_taps.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fake_gesture_host.h"

namespace zubo::game {
namespace {

using testing::FakeGestureHost;
using testing::RunFrames;
using testing::Touches;
using State = GestureBase::State;

class GestureTapsTest : public ::testing::Test {
protected:
    // A finger down at (x, y), held for `held` frames, lifted, and `gap` frames until the next.
    void Tap(int32_t x, int32_t y, int32_t held = 3, int32_t gap = 5) {
        // The defaults keep a tap inside a series: 3 frames held and 5 frames of gap are both
        // below the 12 that make 0.2 seconds.
        taps.OnTouchesBegan(Touches({{0, x, y}}));
        RunFrames(host, taps, held);
        taps.OnTouchesEnded(Touches({{0, x, y}}));
        RunFrames(host, taps, gap);
    }
    // Whether the series is reported in any of the next frames.
    bool ReportedWithin(int32_t frames) {
        bool reported = false;
        for (int32_t i = 0; i < frames; ++i) {
            // Steps one frame at a time because a success is gone on the following frame; a single
            // look after all the frames would miss it.
            RunFrames(host, taps, 1);
            reported = reported || taps.IsRecognized();
        }
        return reported;
    }
    int32_t TapCount() {
        int32_t count = -1;
        EXPECT_TRUE(taps.GetParam(GestureTaps::kTapCount, &count));
        return count;
    }

    FakeGestureHost host;
    GestureTaps taps{host};
};

TEST_F(GestureTapsTest, TheDistanceLimitIsOneTwentiethOfTheShorterWindowSideSquared) {
    // A twentieth of the shorter side, 720, is 36 pixels.
    EXPECT_FLOAT_EQ(taps.GetMaxDistanceSq(), 36.0f * 36.0f);
    float tenth = 0.1f;
    EXPECT_TRUE(taps.SetParam(GestureTaps::kMaxDistanceRatio, &tenth));
    // 0.1 has no exact binary form and squaring enlarges the rounding error, hence the small
    // tolerance.
    EXPECT_NEAR(taps.GetMaxDistanceSq(), 72.0f * 72.0f, 0.01f);
}

TEST_F(GestureTapsTest, ThreeQuickTapsAreReportedAFifthOfASecondAfterTheLast) {
    Tap(500, 400);
    Tap(505, 398);
    // Written out instead of calling Tap, so that the frames after the last lift can be counted
    // one by one.
    taps.OnTouchesBegan(Touches({{0, 498, 402}}));
    RunFrames(host, taps, 3);
    taps.OnTouchesEnded(Touches({{0, 498, 402}}));
    // 0.2 s at 60 frames a second is 12 frames; the series is complete once more have passed.
    RunFrames(host, taps, 12);
    EXPECT_EQ(taps.GetState(), State::kRecognizing);
    RunFrames(host, taps, 1);
    EXPECT_TRUE(taps.IsRecognized());
    EXPECT_TRUE(taps.HasEnded());
    EXPECT_EQ(TapCount(), 3);
    int32_t point[2] = {};
    ASSERT_TRUE(taps.GetParam(GestureTaps::kFirstTapPoint, point));
    // The point is that of the first tap, although the later two landed elsewhere within the
    // limit.
    EXPECT_EQ(point[0], 500);
    EXPECT_EQ(point[1], 400);
    RunFrames(host, taps, 1);
    EXPECT_EQ(taps.GetState(), State::kReady);
}

TEST_F(GestureTapsTest, TheRequiredTapEndsTheSeriesAtOnce) {
    int32_t two = 2;
    ASSERT_TRUE(taps.SetParam(GestureTaps::kRequiredTaps, &two));
    Tap(500, 400, 3, 0);
    EXPECT_EQ(taps.GetState(), State::kRecognizing);
    // With a gap of 0 no frame runs after the lift, so the success can only come from the touch
    // call itself.
    Tap(500, 400, 3, 0);
    EXPECT_TRUE(taps.IsRecognized());
    EXPECT_EQ(TapCount(), 2);
}

TEST_F(GestureTapsTest, ALimitLoweredDuringTheSeriesEndsItAtTheNextTapHeldAtTheLimit) {
    Tap(500, 400, 3, 0);
    Tap(500, 400, 3, 0);
    int32_t one = 1;
    ASSERT_TRUE(taps.SetParam(GestureTaps::kRequiredTaps, &one));
    Tap(500, 400, 3, 0);
    EXPECT_TRUE(taps.IsRecognized());
    // Three taps were made, but the count is held at the limit of 1 that applies when the series
    // ends.
    EXPECT_EQ(TapCount(), 1);
}

TEST_F(GestureTapsTest, ANewSeriesCountsFromOne) {
    // The 13th frame after the lift reports the series, and one more frame makes the gesture ready
    // for the next.
    Tap(500, 400, 3, 13);
    ASSERT_TRUE(taps.IsRecognized());
    RunFrames(host, taps, 1);
    // Far from the first series on purpose: a leftover first point at (500, 400) would make this
    // tap fail.
    Tap(100, 100, 3, 13);
    EXPECT_TRUE(taps.IsRecognized());
    EXPECT_EQ(TapCount(), 1);
}

struct FailingTap {
    const char* what;
    int32_t held;
    toolkit::Point movedTo;
};

void PrintTo(const FailingTap& tap, std::ostream* out) { *out << tap.what; }

class GestureTapsFailTest : public GestureTapsTest, public ::testing::WithParamInterface<FailingTap> {};

TEST_P(GestureTapsFailTest, TheTapFailsAndNothingIsReported) {
    const FailingTap& tap = GetParam();
    taps.OnTouchesBegan(Touches({{0, 500, 400}}));
    RunFrames(host, taps, tap.held);
    taps.OnTouchesMoved(Touches({{0, tap.movedTo.x, tap.movedTo.y}}));
    taps.OnTouchesEnded(Touches({{0, tap.movedTo.x, tap.movedTo.y}}));
    EXPECT_NE(taps.GetState(), State::kRecognizing);
    EXPECT_FALSE(ReportedWithin(30));
}

// Each case breaks one limit by a small margin. 13 frames are just over 0.2 seconds; 37 pixels
// give 1369 against the limit of 1296. The diagonal move is 26 pixels on each axis, below 36, yet
// 676 + 676 = 1352 is over, so the distance is not measured per axis.
INSTANTIATE_TEST_SUITE_P(Taps, GestureTapsFailTest,
                         ::testing::Values(FailingTap{"held_longer_than_a_fifth_of_a_second", 13, {500, 400}},
                                           FailingTap{"moved_farther_than_the_limit", 2, {537, 400}},
                                           FailingTap{"moved_diagonally_past_the_limit", 2, {526, 426}}),
                         [](const ::testing::TestParamInfo<FailingTap>& info) { return std::string(info.param.what); });

TEST_F(GestureTapsTest, AHeldOrMovedTapWithinTheLimitsCounts) {
    taps.OnTouchesBegan(Touches({{0, 500, 400}}));
    // Both values sit exactly on their limits, 12 frames and 36 pixels, and still count: only
    // going beyond them fails.
    RunFrames(host, taps, 12);
    taps.OnTouchesMoved(Touches({{0, 536, 400}}));
    taps.OnTouchesEnded(Touches({{0, 536, 400}}));
    RunFrames(host, taps, 13);
    EXPECT_TRUE(taps.IsRecognized());
    EXPECT_EQ(TapCount(), 1);
}

TEST_F(GestureTapsTest, ATapAwayFromTheFirstFailsTheSeries) {
    Tap(500, 400);
    taps.OnTouchesBegan(Touches({{0, 600, 400}}));
    // The failure comes when the finger lands, before any lift: 100 pixels from the first tap is
    // well over 36.
    EXPECT_EQ(taps.GetState(), State::kFailed);
}

TEST_F(GestureTapsTest, TwoFingersLandingTogetherAreNoTap) {
    taps.OnTouchesBegan(Touches({{0, 500, 400}, {1, 510, 400}}));
    EXPECT_EQ(taps.GetMaxTouches(), 2);
    taps.OnTouchesEnded(Touches({{0, 500, 400}}));
    taps.OnTouchesEnded(Touches({{1, 510, 400}}));
    EXPECT_FALSE(ReportedWithin(30));
    // The count can be read without a success and is 0, since neither lift was taken for a tap.
    EXPECT_EQ(TapCount(), 0);
}

TEST_F(GestureTapsTest, CancelledTouchesAreNoTap) {
    taps.OnTouchesBegan(Touches({{0, 500, 400}}));
    taps.OnTouchesCancelled(Touches({{0, 500, 400}}));
    EXPECT_EQ(taps.GetTouchesDown(), 0u);
    EXPECT_FALSE(ReportedWithin(30));
}

TEST_F(GestureTapsTest, UnknownParameterNamesAreRefused) {
    int32_t value = 7;
    EXPECT_FALSE(taps.GetParam(0x12345678u, &value));
    EXPECT_FALSE(taps.SetParam(0x12345678u, &value));
    // The tap count can be read but not set, and the required number can be set but not read.
    EXPECT_FALSE(taps.SetParam(GestureTaps::kTapCount, &value));
    EXPECT_FALSE(taps.GetParam(GestureTaps::kRequiredTaps, &value));
    EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace zubo::game
