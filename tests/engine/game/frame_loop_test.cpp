#include "engine/game/game_frame_loop.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/recording_log.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_frame_listener.h"
#include "engine/game/i_frame_loop_host.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/log_front.h"
#include "manual_frame_clock.h"
#include "recording_modules.h"

namespace zubo::game {
namespace {

using LevelledText = zubo::testing::RecordingLog::LevelledText;
using testing::Journal;
using testing::ManualFrameClock;
using zubo::testing::EngineWideLog;

// Counts what the loop asks of its game; Display notes the late count the loop had then.
class RecordingHost final : public IFrameLoopHost {
public:
    void Update(float deltaMs) override { deltas.push_back(deltaMs); }
    void Display(float, int32_t renderCount, bool skipPresent) override {
        renderCounts.push_back(renderCount);
        lateAtDisplay.push_back(loop != nullptr ? loop->GetLateFrames() : 0);
    }
    void EndOfFrame() override { ++endsOfFrame; }
    void CheckRunLimit() override { ++runLimitChecks; }
    bool IsPausedBySystem() override { return pausedBySystem; }
    world::IWorld* GetGameWorld() override { return world; }
    void SetPassTime(float seconds) override { passTime = seconds; }
    void SetFrameWorkTime(float seconds) override { workTime = seconds; }

    GameFrameLoop* loop = nullptr;
    world::IWorld* world = nullptr;
    std::vector<float> deltas;
    std::vector<int32_t> renderCounts;
    std::vector<uint32_t> lateAtDisplay;
    int endsOfFrame = 0;
    int runLimitChecks = 0;
    bool pausedBySystem = false;
    float passTime = 0;
    float workTime = 0;
};

class RecordingListener final : public IFrameListener {
public:
    void OnFrameTime(float ms) override { frameTimes.push_back(ms); }
    void OnTimeScale(float factor, int32_t index) override { scales.emplace_back(factor, index); }
    void OnNotify(float value) override { notes.push_back(value); }
    std::vector<float> frameTimes;
    std::vector<std::pair<float, int32_t>> scales;
    std::vector<float> notes;
};

class FrameLoopTest : public ::testing::Test {
protected:
    FrameLoopTest() { host.loop = &loop; }
    ~FrameLoopTest() override { ClearEngineInterfaces(); }

    // Steps once per millisecond for the given time.
    void RunFor(uint32_t ms) {
        for (uint32_t i = 0; i < ms; ++i) {
            clock.Advance(1);
            loop.Step();
        }
    }

    EngineWideLog log;
    ManualFrameClock clock;
    RecordingHost host;
    GameFrameLoop loop{host, &clock};
};

struct RateCase {
    int32_t fps;
    int32_t expectedRate;
    std::vector<uint32_t> firstIntervals;
};

class FrameRateTableTest : public FrameLoopTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRateTableTest, IntervalsOfOneSecondAddUpToExactly1000) {
    const RateCase& c = GetParam();
    ASSERT_TRUE(loop.SetFrameRate(c.fps));
    EXPECT_EQ(loop.GetFrameRate(), c.expectedRate);
    uint32_t sum = 0;
    for (int32_t i = 0; i < c.expectedRate; ++i) {
        if (static_cast<size_t>(i) < c.firstIntervals.size()) {
            EXPECT_EQ(loop.GetInterval(i), c.firstIntervals[static_cast<size_t>(i)]) << "entry " << i;
        }
        sum += loop.GetInterval(i);
    }
    EXPECT_EQ(sum, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameRateTableTest,
                         ::testing::Values(RateCase{60, 60, {16, 17, 17, 16, 17, 17, 16}},
                                           RateCase{7, 7, {142, 143, 143, 143, 143, 143, 143}},
                                           RateCase{1000, 350, {2, 3, 3, 3, 3, 3, 3}}, RateCase{1, 1, {1000}}));

TEST_F(FrameLoopTest, RatesBelowOneAreRefusedAndKeepThePreviousRate) {
    loop.SetFrameRate(30);
    for (int32_t fps : {0, -5}) {
        EXPECT_FALSE(loop.SetFrameRate(fps));
        EXPECT_EQ(loop.GetFrameRate(), 30);
    }
    EXPECT_EQ(log.LevelledTexts().back(),
              (LevelledText{common::kLogLevelError, "[ERROR] FrameRate must greater than zero"}));
}

TEST_F(FrameLoopTest, SixtyLogicFramesInOneSecondFollowTheTable) {
    loop.Init(0, nullptr);
    loop.Start();
    loop.Step();  // the first frame is due at once
    ASSERT_EQ(host.deltas.size(), 1u);
    RunFor(1000);
    // One second after the first frame the 61st is due: 60 table entries have passed.
    EXPECT_EQ(host.deltas.size(), 61u);
    EXPECT_EQ(loop.GetFrameCount(), 62);
    // Each delta is the time since the previous logic frame: the table from its second entry.
    EXPECT_FLOAT_EQ(host.deltas[1], 17.0f);
    EXPECT_FLOAT_EQ(host.deltas[2], 17.0f);
    EXPECT_FLOAT_EQ(host.deltas[3], 16.0f);
    EXPECT_FLOAT_EQ(std::accumulate(host.deltas.begin() + 1, host.deltas.end(), 0.0f), 1000.0f);
    EXPECT_EQ(host.endsOfFrame, 61);
}

// Whatever the clock read between them, fixed or unfixed rate, each logic frame steps by the fixed time, the
// world and the listeners of an unfixed rate are told it, and the fixed clock adds it up; 0, a negative time and
// not a number measure the time again.
TEST_F(FrameLoopTest, AFixedFrameTimeStepsEveryLogicFrameByItWhateverTheClockSays) {
    Journal journal;
    testing::RecordingWorld world(&journal);
    host.world = &world;
    RecordingListener listener;
    loop.Init(0, nullptr);
    loop.AddFrameListener(&listener);
    loop.SetFixedFrameTime(10.0f);
    loop.Start();
    for (const uint32_t wait : {17u, 40u, 300u, 2000u})
        RunFor(wait);
    ASSERT_GE(host.deltas.size(), 4u);
    for (const float delta : host.deltas)
        EXPECT_FLOAT_EQ(delta, 10.0f);
    EXPECT_DOUBLE_EQ(loop.GetFixedClockMs(), 10.0 * static_cast<double>(host.deltas.size()));

    loop.SetFixedLogicRate(false);
    const size_t before = host.deltas.size();
    clock.Advance(250);
    loop.Step();
    ASSERT_EQ(host.deltas.size(), before + 1);
    EXPECT_FLOAT_EQ(host.deltas.back(), 10.0f);
    EXPECT_FLOAT_EQ(listener.frameTimes.back(), 10.0f);
    EXPECT_FLOAT_EQ(loop.GetTimeStepRatio(), 0.6f);
    EXPECT_EQ(journal, (Journal{"world frame update"}));

    for (const float none : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        loop.SetFixedFrameTime(none);
        EXPECT_EQ(loop.GetFixedFrameTime(), 0.0f) << none;
    }
    // A step past a second (infinity too) is held at a second, so the clock's sum stays finite.
    for (const float longStep : {5000.0f, std::numeric_limits<float>::infinity()}) {
        loop.SetFixedFrameTime(longStep);
        EXPECT_EQ(loop.GetFixedFrameTime(), GameFrameLoop::kLongestFixedFrameTime) << longStep;
    }
    loop.SetFixedFrameTime(0.0f);
    clock.Advance(250);
    loop.Step();
    EXPECT_FLOAT_EQ(host.deltas.back(), 250.0f);
    EXPECT_DOUBLE_EQ(loop.GetFixedClockMs(), 10.0 * static_cast<double>(before + 1));
}

TEST_F(FrameLoopTest, EarlyPassesRenderBetweenLogicFramesUnlessTheDisplayRateIsLimited) {
    loop.Init(0, nullptr);
    loop.Start();
    loop.Step();
    size_t drawn = host.renderCounts.size();
    clock.Advance(5);
    loop.Step();
    EXPECT_EQ(host.renderCounts.size(), drawn + 1);
    EXPECT_EQ(clock.sleeps.back(), 0u);

    loop.SetLimitDisplayRate(true);
    clock.Advance(1);
    loop.Step();
    EXPECT_EQ(host.renderCounts.size(), drawn + 1);
    EXPECT_EQ(clock.sleeps.back(), 1u);
    loop.SetSmoothLevel(0);
    clock.Advance(1);
    loop.Step();
    EXPECT_EQ(clock.sleeps.back(), 0u);
    EXPECT_EQ(host.deltas.size(), 1u);
}

TEST_F(FrameLoopTest, ALogicFrameBeforeStartHasNoDeltaAndTheFirstAfterStartTheTimeSinceStart) {
    loop.Init(0, nullptr);
    loop.Step();
    ASSERT_EQ(host.deltas.size(), 1u);
    EXPECT_FLOAT_EQ(host.deltas[0], 0.0f);

    loop.Start();
    clock.Advance(40);
    loop.Step();
    ASSERT_EQ(host.deltas.size(), 2u);
    EXPECT_FLOAT_EQ(host.deltas[1], 40.0f);
}

TEST_F(FrameLoopTest, WhileLateOnlyEverySixteenthFrameIsDrawn) {
    loop.Init(0, nullptr);
    loop.Start();
    loop.Step();
    host.renderCounts.clear();
    host.lateAtDisplay.clear();
    // Half a second of stall: the missed frames then run back to back without time passing.
    clock.Advance(500);
    size_t before = host.deltas.size();
    // Steps until the schedule has caught up (a pass runs no logic frame).
    for (size_t ran = before - 1; ran != host.deltas.size();) {
        ran = host.deltas.size();
        loop.Step();
    }
    size_t frames = host.deltas.size() - before;
    EXPECT_EQ(frames, 30u);
    // Late counts 0 and 16 of the catch-up are drawn, then the early pass that ended it.
    ASSERT_EQ(host.lateAtDisplay.size(), 3u);
    EXPECT_EQ(host.lateAtDisplay[0], 0u);
    EXPECT_EQ(host.lateAtDisplay[1], 16u);
}

TEST_F(FrameLoopTest, ARequestedRenderIsDrawnEvenWhileLate) {
    loop.Init(0, nullptr);
    loop.Start();
    loop.Step();
    clock.Advance(200);
    loop.Step();  // late count 0: drawn
    loop.Step();  // late count 1: not drawn
    size_t drawn = host.renderCounts.size();
    loop.Step();
    EXPECT_EQ(host.renderCounts.size(), drawn);
    loop.RequestRender();
    loop.Step();
    EXPECT_EQ(host.renderCounts.size(), drawn + 1);
    EXPECT_GT(host.lateAtDisplay.back(), 0u);
}

TEST_F(FrameLoopTest, ALongStallCatchesUpAtMostOneSecondOfFrames) {
    loop.Init(0, nullptr);
    loop.Start();
    loop.Step();
    clock.Advance(10 * 60 * 1000);
    size_t before = host.deltas.size();
    for (int i = 0; i < 2000; ++i)
        loop.Step();
    size_t backToBack = host.deltas.size() - before;
    // 60 frames of the capped second, and the one due at the stall's end.
    EXPECT_GE(backToBack, 60u);
    EXPECT_LE(backToBack, 61u);
    // The stall itself is one large delta; the frames after it have none.
    EXPECT_FLOAT_EQ(host.deltas[before], 600000.0f);
    EXPECT_FLOAT_EQ(host.deltas.back(), 0.0f);
    // And the schedule is back on time: the next frame is due one interval later.
    size_t caughtUp = host.deltas.size();
    RunFor(20);
    EXPECT_EQ(host.deltas.size(), caughtUp + 1);
}

TEST_F(FrameLoopTest, APausedStepSleepsAndCountsOnlyInTheBackground) {
    loop.Init(0, nullptr);
    loop.Start();
    loop.Pause();
    clock.Advance(100);
    loop.Step();
    EXPECT_TRUE(host.deltas.empty());
    EXPECT_EQ(clock.sleeps.back(), GameFrameLoop::kPausedSleepMs);
    EXPECT_EQ(host.runLimitChecks, 0);

    loop.EnterBackground();
    loop.Step();
    loop.Step();
    EXPECT_EQ(loop.GetBackgroundFrames(), 2);
    EXPECT_EQ(host.runLimitChecks, 2);
    EXPECT_EQ(clock.sleeps.back(), GameFrameLoop::kPausedSleepMs);

    loop.Resume();
    loop.Step();
    EXPECT_EQ(host.deltas.size(), 1u);
}

TEST_F(FrameLoopTest, RenderIntervalThreeDrawsEveryThirdRenderStep) {
    loop.Init(0, nullptr);
    loop.Start();
    ASSERT_TRUE(loop.SetRenderInterval(3));
    loop.Step();
    for (int i = 0; i < 8; ++i) {
        clock.Advance(1);
        loop.Step();
    }
    // Nine render steps (one logic, eight early): steps 0, 3 and 6 draw.
    EXPECT_EQ(host.renderCounts, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(FrameLoopTest, ForcedDisplayDrawsEveryLogicFrame) {
    loop.Init(0, nullptr);
    loop.Start();
    loop.SetForcedDisplay(true);
    loop.Step();
    clock.Advance(300);
    for (int i = 0; i < 10; ++i)
        loop.Step();
    EXPECT_EQ(host.renderCounts.size(), host.deltas.size());
}

TEST_F(FrameLoopTest, AnUnfixedRateClampsTheDeltaAndTellsTheListenersAndTheWorld) {
    Journal journal;
    testing::RecordingWorld world(&journal);
    host.world = &world;
    RecordingListener listener;
    loop.Init(0, nullptr);
    loop.SetFixedLogicRate(false);
    loop.AddFrameListener(&listener);
    loop.Start();
    loop.Step();
    // An early pass of an unfixed rate sleeps a millisecond and draws nothing.
    size_t drawn = host.renderCounts.size();
    clock.Advance(1);
    loop.Step();
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps.back(), 1u);
    EXPECT_EQ(host.renderCounts.size(), drawn);

    clock.Advance(2000);
    loop.Step();
    ASSERT_EQ(host.deltas.size(), 2u);
    EXPECT_FLOAT_EQ(host.deltas[1], 500.0f);
    EXPECT_FLOAT_EQ(loop.GetTimeStepRatio(), 30.0f);
    EXPECT_FLOAT_EQ(listener.frameTimes.back(), 500.0f);
    EXPECT_EQ(journal, (Journal{"world frame update", "world frame update"}));
    EXPECT_FLOAT_EQ(loop.GetFrameInterval(), 500.0f);
}

TEST_F(FrameLoopTest, ListenersHearTheFrameTimeAndTheThreeScalesAtOnceAndEveryChange) {
    RecordingListener listener;
    loop.Init(0, nullptr);
    loop.SetTimeScale(2.0f, 1);
    loop.AddFrameListener(&listener);
    EXPECT_EQ(listener.frameTimes, (std::vector<float>{1000.0f / 60.0f}));
    EXPECT_EQ(listener.scales, (std::vector<std::pair<float, int32_t>>{{1.0f, 0}, {2.0f, 1}, {1.0f, 2}}));
    loop.AddFrameListener(&listener);  // a set: told again, but held once
    listener.scales.clear();
    loop.SetTimeScale(0.5f, 2);
    EXPECT_EQ(listener.scales, (std::vector<std::pair<float, int32_t>>{{0.5f, 2}}));
    EXPECT_FLOAT_EQ(loop.GetTimeScale(), 1.0f);
    loop.SetFrameRate(30);
    EXPECT_FLOAT_EQ(listener.frameTimes.back(), 1000.0f / 30.0f);
    loop.NotifyFrameListeners(7.0f);
    EXPECT_EQ(listener.notes, (std::vector<float>{7.0f}));
}

TEST_F(FrameLoopTest, CollisionAndThePassTimesFollowEachLogicFrame) {
    Journal journal;
    testing::RecordingCollision collision(&journal);
    SetEngineInterface(EngineInterface::kCollision, &collision);
    loop.Init(0, nullptr);
    loop.Start();
    clock.Advance(40);
    loop.Step();
    EXPECT_EQ(journal, (Journal{"collision frame begin", "collision step", "collision after step"}));
    EXPECT_FLOAT_EQ(host.passTime, (40.0f + 16.0f) * 0.001f);
}

TEST_F(FrameLoopTest, PausingWaitsForTheRenderThread) {
    testing::RecordingDevice device;
    SetEngineInterface(EngineInterface::kD3DDevice, static_cast<device::ID3DDevice*>(&device));
    loop.Pause();
    EXPECT_TRUE(loop.IsPaused());
    EXPECT_EQ(device.layer.pauses, 1);
}

}  // namespace
}  // namespace zubo::game
