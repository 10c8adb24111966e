/*
 * Steps time lines by a known frame time and checks the time, event, loop count and playing state
 * that result. A line takes its step from a FrameTimeControl at each Update, so a fixed frame time
 * makes the sums predictable. Tests place the line near an edge with SetTime, update once or twice
 * and look at which side it lands on.
 */
#include "engine/utils/time_line.h"

#include <gtest/gtest.h>

#include "engine/utils/frame_time_control.h"

namespace zubo::utils {
namespace {

constexpr double kMin = TimeLine::kMinimumLength;

// The control is a member because the lines keep a pointer to it and read it at every update; it
// has to outlive them.
class TimeLineTest : public ::testing::Test {
protected:
    // advances by `step` ms per update
    TimeLine Line(float step) {
        // The step belongs to the shared control, so a second call would also change the step of
        // lines made earlier.
        control.SetFixedFrameTime(step);
        return TimeLine(&control);
    }

    FrameTimeControl control;
};

TEST(FrameTimeControlTest, FactorsScaleTheBaseAndAFixedTimeOverridesThem) {
    FrameTimeControl control;
    EXPECT_NEAR(control.GetFrameTime(), 16.666666, 1e-5);
    control.SetFactor(2.0f, 0);
    control.SetFactor(0.5f, 1);
    control.SetFactor(1.0f, 2);
    // The factors multiply: 2 * 0.5 * 1 = 1 leaves the base as it was.
    EXPECT_NEAR(control.GetFrameTime(), 16.666666, 1e-5);
    control.SetBaseFrameTime(10.0f);
    control.SetFactor(3.0f, 2);
    // 10 * 2 * 0.5 * 3 = 30.
    EXPECT_NEAR(control.GetFrameTime(), 30.0, 1e-5);
    control.SetFactor(100.0f, 3);  // no such factor
    EXPECT_NEAR(control.GetFrameTime(), 30.0, 1e-5);
    control.SetFixedFrameTime(33.3f);
    EXPECT_NEAR(control.GetFrameTime(), 33.3, 1e-5);
    // Zero switches the fixed time off, and base and factors count again.
    control.SetFixedFrameTime(0.0f);
    EXPECT_NEAR(control.GetFrameTime(), 30.0, 1e-5);
}

TEST_F(TimeLineTest, AFixedFrameTimeDrivesEveryUpdate) {
    control.SetBaseFrameTime(50.0f);
    control.SetFactor(4.0f, 1);
    TimeLine line = Line(33.3f);
    line.SetLength(1000.0);
    EXPECT_TRUE(line.Update());
    // 33.3f is not exactly 33.3, hence the tolerance.
    EXPECT_NEAR(line.Time(), 33.3, 1e-4);
    control.SetFixedFrameTime(0.0f);
    EXPECT_TRUE(line.Update());
    // With the fixed time off, the step is 50 * 4 = 200, so 33.3 becomes 233.3.
    EXPECT_NEAR(line.Time(), 233.3, 1e-3);
}

TEST_F(TimeLineTest, ALoopingLineWrapsToTheStartOfItsRange) {
    TimeLine line = Line(10.0f);
    line.SetLength(100.0);
    line.SetTime(95.0);
    EXPECT_TRUE(line.Update());
    // 95 + 10 = 105 runs 5 past the end, and those 5 carry over from the start.
    EXPECT_NEAR(line.Time(), 5.0, 1e-9);
    EXPECT_EQ(line.LoopCount(), 1);
    EXPECT_EQ(line.Event(), kTimeLineStarted);
}

TEST_F(TimeLineTest, TheEventWarnsOfTheNextWrap) {
    TimeLine line = Line(10.0f);
    line.SetLength(100.0);
    line.SetTime(75.0);
    EXPECT_TRUE(line.Update());
    EXPECT_NEAR(line.Time(), 85.0, 1e-9);
    // From 85 the next step reaches 95, still inside the range, so there is nothing to announce.
    EXPECT_EQ(line.Event(), kTimeLineNoEvent);
    EXPECT_TRUE(line.Update());
    EXPECT_EQ(line.Event(), kTimeLineEnded);  // 95 + 10 will wrap
    EXPECT_EQ(line.PreviousEvent(), kTimeLineNoEvent);
}

TEST_F(TimeLineTest, ALineThatDoesNotLoopStopsAtTheEndOfItsRange) {
    TimeLine line = Line(10.0f);
    line.SetLength(100.0);
    line.SetLoop(false);
    line.SetTime(95.0);
    // The update that reaches the end still answers true, since the time moved from 95 to 100;
    // only the next one is refused.
    EXPECT_TRUE(line.Update());
    EXPECT_DOUBLE_EQ(line.Time(), 100.0);
    EXPECT_EQ(line.Event(), kTimeLineEnded);
    EXPECT_FALSE(line.Playing());
    EXPECT_FALSE(line.Update());
    EXPECT_TRUE(line.Play());
    EXPECT_DOUBLE_EQ(line.Time(), 0.0);  // rewound
}

TEST_F(TimeLineTest, ReversedLinesRunTheMirrorImage) {
    TimeLine line = Line(10.0f);
    line.SetLength(100.0);
    line.SetReversed(true);
    line.SetTime(5.0);
    EXPECT_TRUE(line.Update());
    // 5 - 10 = -5 wraps to 95. A reversed line starts at the upper end, so the event there is the
    // started one.
    EXPECT_NEAR(line.Time(), 95.0, 1e-9);
    EXPECT_EQ(line.LoopCount(), 1);
    EXPECT_EQ(line.Event(), kTimeLineStarted);
    line.SetLoop(false);
    line.SetTime(8.0);
    EXPECT_TRUE(line.Update());
    // 8 - 10 = -2 is held at 0, which is the end for a reversed line.
    EXPECT_DOUBLE_EQ(line.Time(), 0.0);
    EXPECT_EQ(line.Event(), kTimeLineEnded);
    EXPECT_FALSE(line.Playing());
}

TEST_F(TimeLineTest, AShortLengthIsWidenedButItsRangeIsNot) {
    TimeLine line = Line(10.0f);
    line.SetLength(20.0);
    EXPECT_DOUBLE_EQ(line.Length(), kMin);
    EXPECT_DOUBLE_EQ(line.RangeStart(), 0.0);
    EXPECT_DOUBLE_EQ(line.RangeEnd(), 20.0);
    line.SetLength(0.00001);  // too short: ignored
    EXPECT_DOUBLE_EQ(line.Length(), kMin);
}

TEST_F(TimeLineTest, ANarrowRangeIsWidenedCutAndMovedBack) {
    TimeLine line = Line(10.0f);
    line.SetLength(100.0);
    line.SetTime(10.0);
    line.SetRange(50.0, 60.0);
    // The range asked for is only 10 long. It ends up exactly kMin long, with its end on the
    // line's length.
    EXPECT_DOUBLE_EQ(line.RangeEnd(), 100.0);
    EXPECT_NEAR(line.RangeStart(), 100.0 - kMin, 1e-9);
    EXPECT_NEAR(line.Time(), 100.0 - kMin, 1e-9);  // moved into the range
    EXPECT_EQ(line.Event(), kTimeLineStarted);
}

TEST_F(TimeLineTest, AStepLongerThanTheLengthMovesNothing) {
    TimeLine line = Line(150.0f);
    line.SetLength(100.0);
    line.SetTime(40.0);
    // A step of 150 does not fit into a length of 100; the update is refused rather than wrapped.
    EXPECT_FALSE(line.Update());
    EXPECT_DOUBLE_EQ(line.Time(), 40.0);
}

TEST_F(TimeLineTest, SettingTheTimeWrapsAndClampsIt) {
    TimeLine line = Line(10.0f);
    line.SetLength(100.0);
    line.SetRange(20.0, 100.0);
    line.SetTime(130.0);  // fmod(130, 80) + 20
    EXPECT_DOUBLE_EQ(line.Time(), 70.0);
    EXPECT_EQ(line.Event(), kTimeLineNoEvent);
    // A time before the range is clamped to its start; only times past the end wrap.
    line.SetTime(5.0);
    EXPECT_DOUBLE_EQ(line.Time(), 20.0);
    EXPECT_EQ(line.Event(), kTimeLineStarted);
    // So close to the end, the time snaps onto it, and the event can report the end.
    line.SetTime(99.99999);
    EXPECT_DOUBLE_EQ(line.Time(), 100.0);
    EXPECT_EQ(line.Event(), kTimeLineEnded);
}

TEST_F(TimeLineTest, AResetLineDoesNotPlay) {
    TimeLine line = Line(10.0f);
    line.SetLength(100.0);
    line.Reset();
    EXPECT_FALSE(line.Playing());
    EXPECT_FALSE(line.Update());
    // Reset also drops the length, so playing and setting a time have no effect until a new one is
    // given.
    EXPECT_FALSE(line.Play());  // no length
    line.SetTime(30.0);
    EXPECT_DOUBLE_EQ(line.Time(), 0.0);
}

TEST(TimeLineDefaultTest, ReadsTheProcessWideFrameTime) {
    FrameTimeControl::Instance().SetFixedFrameTime(25.0f);
    TimeLine line;
    line.SetLength(1000.0);
    EXPECT_TRUE(line.Update());
    EXPECT_DOUBLE_EQ(line.Time(), 25.0);
    // The instance is shared by the whole process, so the fixed time is cleared again for later
    // tests.
    FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
    EXPECT_NEAR(GetFrameTime(), FrameTimeControl::kDefaultFrameTimeMs, 1e-5);
}

}  // namespace
}  // namespace zubo::utils
