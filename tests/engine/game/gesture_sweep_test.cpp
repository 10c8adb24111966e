/*
 * Feeds single strokes to a GestureSweep and checks when they count, which direction they get and
 * how the gesture returns to ready. A stroke has to be long enough, quick enough and made with one
 * finger; its direction is then read through hashed parameter names. The clock moves only when a
 * test runs frames on the fake host, so the timing is exact and does not depend on the machine.
 * Success is visible between the lifting of the finger and the next Update, which is why the
 * checks directly follow the stroke.
 */
#include "engine/game/gesture_sweep.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "fake_gesture_host.h"

namespace zubo::game {
namespace {

using testing::FakeGestureHost;
using testing::RunFrames;
using testing::Touches;
using State = GestureBase::State;

class GestureSweepTest : public ::testing::Test {
protected:
    // One finger from `from` through the middle to `to`, lifted after `frames` frames.
    void Stroke(toolkit::Point from, toolkit::Point to, int32_t frames = 10) {
        sweep.OnTouchesBegan(Touches({{0, from.x, from.y}}));
        // The pause is split around the middle point. An odd count gives the extra frame to the
        // second half, so the total is still `frames`.
        RunFrames(host, sweep, frames / 2);
        sweep.OnTouchesMoved(Touches({{0, (from.x + to.x) / 2, (from.y + to.y) / 2}}));
        RunFrames(host, sweep, frames - frames / 2);
        sweep.OnTouchesMoved(Touches({{0, to.x, to.y}}));
        // No frame runs after the lift; one more Update would already have turned a success back
        // into ready before the caller could look.
        sweep.OnTouchesEnded(Touches({{0, to.x, to.y}}));
    }
    int32_t Direction() {
        // No direction is -1, so a value left unwritten cannot be mistaken for a real one.
        int32_t direction = -1;
        EXPECT_TRUE(sweep.GetParam(common::HashString("direction"), &direction));
        return direction;
    }

    FakeGestureHost host;
    GestureSweep sweep{host};
};

TEST_F(GestureSweepTest, TheParameterNamesHashToTheirValues) {
    EXPECT_EQ(GestureSweep::kDirection, common::HashString("direction"));
    EXPECT_EQ(GestureSweep::kStart, common::HashString("start"));
    EXPECT_EQ(GestureSweep::kEnd, common::HashString("end"));
}

TEST_F(GestureSweepTest, TheDistanceLimitIsAFifthOfTheShorterWindowSideSquared) {
    // The shorter side of the fake window is 720, and a fifth of it is 144; 144 * 144 = 20736. The
    // limit stays squared so that it can be compared with dx * dx + dy * dy.
    EXPECT_FLOAT_EQ(sweep.GetMinDistanceSq(), 20736.0f);
    float half = 0.5f;
    EXPECT_TRUE(sweep.SetParam(GestureSweep::kMinDistanceRatio, &half));
    EXPECT_FLOAT_EQ(sweep.GetMinDistanceSq(), 360.0f * 360.0f);
}

struct StrokeCase {
    const char* what;
    toolkit::Point from;
    toolkit::Point to;
    int32_t directions;
    int32_t expected;
};

// GoogleTest finds this overload by argument type and prints the name of the case instead of its
// raw bytes.
void PrintTo(const StrokeCase& stroke, std::ostream* out) { *out << stroke.what; }

class GestureSweepDirectionTest : public GestureSweepTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(GestureSweepDirectionTest, AQuickLongStrokeSucceedsWithItsDirection) {
    const StrokeCase& stroke = GetParam();
    ASSERT_TRUE(sweep.SetParam(GestureSweep::kDirections, &stroke.directions));
    Stroke(stroke.from, stroke.to);
    EXPECT_EQ(sweep.GetState(), State::kSuccess);
    EXPECT_TRUE(sweep.IsRecognized());
    EXPECT_TRUE(sweep.HasEnded());
    EXPECT_EQ(Direction(), stroke.expected);
    int32_t start[2] = {};
    int32_t end[2] = {};
    ASSERT_TRUE(sweep.GetParam(common::HashString("start"), start));
    ASSERT_TRUE(sweep.GetParam(common::HashString("end"), end));
    EXPECT_EQ(start[0], stroke.from.x);
    EXPECT_EQ(start[1], stroke.from.y);
    EXPECT_EQ(end[0], stroke.to.x);
    EXPECT_EQ(end[1], stroke.to.y);
}

// Directions run clockwise from right in steps of 45 degrees, because y grows downward: down is 2,
// left 4, up 6. With four directions the same numbers are kept and only the even ones are given.
// The stroke (230, 193) lies at about 40 degrees and rounds to 0, while (193, 230) lies at about
// 50 and rounds to 2. The stroke (300, -10) is at about 358 degrees, which rounds to a full turn
// and must come out as 0, not 8.
INSTANTIATE_TEST_SUITE_P(Strokes, GestureSweepDirectionTest,
                         ::testing::Values(StrokeCase{"right", {100, 100}, {300, 100}, 8, 0},
                                           StrokeCase{"down", {100, 100}, {100, 300}, 8, 2},
                                           StrokeCase{"left", {300, 100}, {100, 100}, 8, 4},
                                           StrokeCase{"up", {100, 300}, {100, 100}, 8, 6},
                                           StrokeCase{"down_left", {300, 100}, {100, 300}, 8, 3},
                                           // Just short of a full turn wraps back to 0.
                                           StrokeCase{"slightly_up_right", {100, 300}, {400, 290}, 8, 0},
                                           StrokeCase{"forty_degrees", {100, 100}, {330, 293}, 4, 0},
                                           StrokeCase{"fifty_degrees", {100, 100}, {293, 330}, 4, 2},
                                           StrokeCase{"slightly_up_right_four", {100, 300}, {400, 290}, 4, 0}),
                         [](const ::testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.what); });

TEST_F(GestureSweepTest, TheNextFrameStepReturnsASuccessToReady) {
    Stroke({100, 100}, {300, 100});
    sweep.Update();
    EXPECT_EQ(sweep.GetState(), State::kReady);
    EXPECT_FALSE(sweep.IsRecognized());
}

TEST_F(GestureSweepTest, AStrokeShorterThanTheLimitEndsInReady) {
    // The stroke is (100, 50), so its squared length is 12500, below the limit of 20736. It ends
    // in ready and not in failed, since no finger is left down.
    Stroke({100, 100}, {200, 150});
    EXPECT_EQ(sweep.GetState(), State::kReady);
    EXPECT_FALSE(sweep.IsRecognized());
}

TEST_F(GestureSweepTest, ASecondFingerFailsTheSweepUntilEveryFingerIsUp) {
    sweep.OnTouchesBegan(Touches({{0, 100, 100}}));
    sweep.OnTouchesMoved(Touches({{0, 150, 100}}));
    sweep.OnTouchesBegan(Touches({{1, 500, 500}}));
    EXPECT_EQ(sweep.GetState(), State::kFailed);
    // This move alone would be long enough for a sweep, but a failed gesture does not recover
    // while a finger is still down.
    sweep.OnTouchesMoved(Touches({{0, 400, 100}}));
    sweep.OnTouchesEnded(Touches({{0, 400, 100}}));
    EXPECT_EQ(sweep.GetState(), State::kFailed);
    sweep.OnTouchesEnded(Touches({{1, 500, 500}}));
    EXPECT_EQ(sweep.GetState(), State::kReady);
}

TEST_F(GestureSweepTest, AStrokeSlowerThanHalfASecondFails) {
    sweep.OnTouchesBegan(Touches({{0, 100, 100}}));
    // At 60 frames a second, 30 frames are exactly half a second, which is still allowed; the 31st
    // goes over.
    RunFrames(host, sweep, 30);
    sweep.OnTouchesMoved(Touches({{0, 200, 100}}));
    EXPECT_EQ(sweep.GetState(), State::kRecognizing);
    RunFrames(host, sweep, 1);
    sweep.OnTouchesMoved(Touches({{0, 300, 100}}));
    EXPECT_EQ(sweep.GetState(), State::kFailed);
}

TEST_F(GestureSweepTest, OnlyFourOrEightDirectionsAreTaken) {
    for (int32_t count : {0, 5, 16, -4}) {
        // The answer is true because the name is known. It does not tell whether the value was
        // accepted, so the stroke below has to show that.
        EXPECT_TRUE(sweep.SetParam(GestureSweep::kDirections, &count));
    }
    // Still eight: a downward-left stroke is direction 3, which four directions cannot give.
    Stroke({300, 100}, {100, 300});
    EXPECT_EQ(Direction(), 3);
}

TEST_F(GestureSweepTest, UnknownParameterNamesAreRefusedAndChangeNothing) {
    int32_t value = 4;
    EXPECT_FALSE(sweep.GetParam(common::HashString("bogus"), &value));
    // A refused read must leave the caller's variable untouched.
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(sweep.SetParam(common::HashString("bogus"), &value));
    // The readable ones cannot be set, the settable ones not read.
    EXPECT_FALSE(sweep.SetParam(GestureSweep::kDirection, &value));
    EXPECT_FALSE(sweep.GetParam(GestureSweep::kDirections, &value));
    EXPECT_FALSE(sweep.GetParam(GestureSweep::kDirection, nullptr));
    EXPECT_FLOAT_EQ(sweep.GetMinDistanceSq(), 20736.0f);
}

}  // namespace
}  // namespace zubo::game
