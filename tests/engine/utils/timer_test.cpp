/*
 * Drives the timers with hand-set clocks, so elapsed times can be checked exactly without
 * sleeping. Timer and Timer2 get their clock as a function, FrameTimer reads the process-wide game
 * time function, and Timer3 counts cycles and divides by a measured rate. The clocks read globals,
 * which a test sets before it builds a timer, because the timer takes its start from them.
 */
#include "engine/utils/timer.h"

#include <gtest/gtest.h>

#include "engine/utils/frame_timer.h"
#include "engine/utils/timer3.h"

namespace zubo::utils {
namespace {

double g_clockMs = 0.0;
double FakeTimerClock() { return g_clockMs; }

uint64_t g_cycles = 0;
uint64_t FakeCycles() { return g_cycles; }

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { g_clockMs = 1000.0; }
    // The game time function is global; left set, it would reach the timers of later tests.
    void TearDown() override { SetGameTimeFunction(nullptr); }
};

TEST_F(TimerTest, MeasuresWholeMillisecondsOfTheClock) {
    Timer timer(FakeTimerClock);
    g_clockMs = 1250.7;
    // The fraction is cut off: 1250.7 counts as 1250, less the start of 1000.
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 250.0);
    EXPECT_DOUBLE_EQ(timer.GetElapsedSeconds(), 0.25);
    timer.Reset();
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 0.0);
}

TEST_F(TimerTest, CheckElapsedAnswersTrueAndRestartsOnceTheLimitIsReached) {
    Timer timer(FakeTimerClock);
    g_clockMs = 1400.0;
    EXPECT_FALSE(timer.CheckElapsed(500.0f));
    g_clockMs = 1600.0;
    EXPECT_TRUE(timer.CheckElapsed(500.0f));
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 0.0);
    g_clockMs = 2100.0;
    // The restart was at 1600, so exactly 500 have passed; reaching the limit is enough.
    EXPECT_TRUE(timer.CheckElapsed(500.0f));
}

TEST_F(TimerTest, TheClockWrapsWithTheThirtyTwoBitStart) {
    g_clockMs = 4294967295.0;
    Timer timer(FakeTimerClock);
    g_clockMs = 4294967296.0 + 9.0;
    // The start is 2^32 - 1 and the clock now truncates to 9; in 32-bit unsigned arithmetic the
    // difference is 10.
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 10.0);
}

TEST_F(TimerTest, Timer2ResetsBothStarts) {
    Timer2 timer(FakeTimerClock);
    g_clockMs = 1300.0;
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 300.0);
    EXPECT_TRUE(timer.CheckElapsed(300.0f));
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 0.0);
}

TEST_F(TimerTest, FrameTimerReadsTheGameTime) {
    FrameTimer standing;
    EXPECT_DOUBLE_EQ(standing.GetElapsedMs(), 0.0);  // no game: time stands still

    SetGameTimeFunction(FakeTimerClock);
    FrameTimer timer;
    g_clockMs = 1033.5;
    // Unlike Timer, the frame timer keeps fractions of a millisecond.
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 33.5);
    EXPECT_DOUBLE_EQ(timer.GetElapsedSeconds(), 0.0335);
    EXPECT_TRUE(timer.CheckElapsed(33.0f));
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 0.0);
}

// The expected values follow (cycles + 2000) * frequency / ticks: 300,002,000 * 10^9 / 10^8 =
// 3,000,020,000.
TEST_F(TimerTest, CycleRateArithmetic) {
    // 300,000,000 cycles over 100,000,000 ns of a 1 GHz counter
    EXPECT_EQ(Timer3::ComputeCyclesPerSecond(300000000ull, 1000000000ull, 100000000ull), 3000020000ull);
    // Here the product is about 2^80, so a plain 64-bit multiplication would overflow.
    EXPECT_EQ(Timer3::ComputeCyclesPerSecond(1ull << 40, 1ull << 40, 1ull << 40), (1ull << 40) + 2000);
    // Zero ticks give 0 instead of a division by zero.
    EXPECT_EQ(Timer3::ComputeCyclesPerSecond(5, 10, 0), 0u);
}

TEST_F(TimerTest, Timer3DividesCyclesByTheCalibratedRate) {
    const double perMs = Timer3::CyclesPerMs();
    ASSERT_GT(perMs, 0.0);
    EXPECT_GT(Timer3::CyclesPerSecond(), perMs);
    g_cycles = 1000;
    Timer3 timer(FakeCycles);
    // The start of 1000 cycles must be subtracted for this to come out as 600 ms.
    g_cycles = 1000 + static_cast<uint64_t>(perMs) * 600;
    EXPECT_NEAR(timer.GetElapsedMs(), 600.0, 1e-9);
    EXPECT_TRUE(timer.CheckElapsed(500.0f));
    EXPECT_DOUBLE_EQ(timer.GetElapsedMs(), 0.0);
}

TEST_F(TimerTest, ReleaseDestroysTheTimer) {
    ITimer* timer = new Timer2(FakeTimerClock);
    timer->Release();  // the leak checker would report it otherwise
}

}  // namespace
}  // namespace zubo::utils
