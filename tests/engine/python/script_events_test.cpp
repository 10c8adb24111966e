/*
 * Drives script events through a test game link and checks in which step each one fires. The
 * fixture installs the link, tests post events to its queue, and Run advances the game one step at
 * a time. Recorder callbacks append the current step number to a shared list, which is compared
 * with the expected steps. The queue's event count shows whether an event stays queued or has
 * gone. A timer must be activated as well as posted before it can fire.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/python/audio_end_event.h"
#include "engine/python/delay_event.h"
#include "engine/python/gesture_event.h"
#include "engine/python/imme_event.h"
#include "engine/python/timer_event.h"
#include "tests/engine/python/support/test_game_link.h"

namespace zubo::python::testing {
namespace {

// Records the event step in which it was called.
struct StepRecorder {
    void operator()() const { fired->push_back(*step); }
    // Pointers let a copy of the recorder held by an event reach the fixture's list and read the
    // step at firing time, not at posting time.
    std::vector<int>* fired;
    const int* step;
};

class ScriptEventsTest : public ::testing::Test {
protected:
    void SetUp() override { SetGameLink(&game); }
    // The queue is emptied while the link is still set and while the list and counter that the
    // recorders point to still exist.
    void TearDown() override {
        game.queue.RemoveAllEvents();
        SetGameLink(nullptr);
    }

    StepRecorder Recorder() { return StepRecorder{&fired, &step}; }
    // Runs count event steps of frameMs each.
    void Run(int count, float frameMs) {
        for (int i = 0; i < count; ++i) {
            // Raised before the step runs, so the first step is recorded as 1. Later Run calls go
            // on counting from there.
            ++step;
            game.Step(frameMs);
        }
    }

    TestGameLink game;
    std::vector<int> fired;
    int step = 0;
};

// With 16 ms frames and a delay of 50, unscaled time runs 16, 32, 48, 64 and fires in step 4. A
// global rate of 2 gives 32, 64 and step 2; a delay rate of 0.5 adds 8 per step and reaches 56 in
// step 7. The row with both rates at 2 but scaled false still expects step 4, so the rates count
// only for scaled delays.
struct DelayCase {
    float delay;
    bool scaled;
    float globalRate;
    float delayRate;
    int expectedStep;
};

class DelayEventTest : public ScriptEventsTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayEventTest, RunsOnceInTheStepWhereTheScaledFrameTimeReachesTheDelay) {
    const DelayCase& c = GetParam();
    game.globalSpeedRate = c.globalRate;
    game.delaySpeedRate = c.delayRate;
    game.queue.PostEvent(new utils::DelayEvent<StepRecorder>(c.delay, c.scaled, Recorder()));
    Run(8, 16.0f);
    EXPECT_EQ(fired, std::vector<int>{c.expectedStep});
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, DelayEventTest,
                         ::testing::Values(DelayCase{0.0f, false, 1.0f, 1.0f, 1},
                                           DelayCase{50.0f, false, 1.0f, 1.0f, 4},
                                           DelayCase{50.0f, true, 2.0f, 1.0f, 2},
                                           DelayCase{50.0f, false, 2.0f, 2.0f, 4},
                                           DelayCase{50.0f, true, 1.0f, 0.5f, 7}));

TEST_F(ScriptEventsTest, ADelayKeepsItsTimeScaleWhenGivenZeroOrLess) {
    auto* event = new utils::DelayEvent<StepRecorder>(64.0f, false, Recorder());
    event->SetDelay(0.0f);
    event->SetDelay(-1.0f);
    EXPECT_EQ(event->GetTimeScale(), 1.0f);
    // A positive value changes the time scale, not the 64 ms interval: two steps of 32 reach
    // exactly 64, and equality is enough to fire.
    event->SetDelay(2.0f);
    EXPECT_EQ(event->GetTimeScale(), 2.0f);
    game.queue.PostEvent(event);
    Run(3, 16.0f);
    EXPECT_EQ(fired, std::vector<int>{2});
}

TEST_F(ScriptEventsTest, DelayAndTimerDescribeThemselves) {
    auto* delay = new utils::DelayEvent<StepRecorder>(50.0f, true, Recorder());
    auto* timer = new utils::TimerEvent<StepRecorder>(1000.0f, Recorder());
    // Set between construction and activation, so the start of 3000 expected below is the time of
    // activation.
    game.gameTime = 3000.0;
    timer->SetActive(true);
    std::string text;
    delay->GetDebugInfo(text);
    EXPECT_EQ(text, "Interval: 50, FrameScaleInfluenced: 1, CurrentTime: 0");
    // The same string is passed again and compared whole, so the call must replace the text rather
    // than append to it.
    timer->GetDebugInfo(text);
    EXPECT_EQ(text, "Active: 1, Interval: 1000, Start: 3000");
    EXPECT_STREQ(delay->GetName(), "DelayEvent");
    EXPECT_STREQ(timer->GetName(), "TimerEvent");
    EXPECT_TRUE(delay->IsRunOnce());
    EXPECT_FALSE(timer->IsRunOnce());
    // Neither event was posted, so no queue owns them and the test deletes both.
    delete delay;
    delete timer;
}

TEST_F(ScriptEventsTest, ALateTimerCatchesUpOneIntervalPerStep) {
    auto* timer = new utils::TimerEvent<StepRecorder>(1000.0f, Recorder());
    game.queue.PostEvent(timer);
    timer->SetActive(true);
    // First tested 3500 ms after activation: three firings on consecutive steps, then a wait.
    game.gameTime = 3500.0 - 1.0;
    Run(1, 1.0f);
    Run(4, 1.0f);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
    // Each firing moves the start by one interval, not to the current time: 0, 1000, 2000, 3000.
    // Step 4 sees 3501, only 501 ms past the start.
    EXPECT_EQ(timer->GetStart(), 3000.0);
}

TEST_F(ScriptEventsTest, AStarvedTimerFiresThreeStepsRunningThenEveryInterval) {
    auto* timer = new utils::TimerEvent<StepRecorder>(100.0f, Recorder());
    game.queue.PostEvent(timer);
    timer->SetActive(true);
    Run(1, 350.0f);
    Run(2, 1.0f);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
    // Only the list is cleared; the step counter stays at 3, so the next step is 4.
    fired.clear();
    Run(10, 50.0f);
    // Start 300 after the catch-up; steps 4, 5, 6 ... see 402, 452, 502 ...: every 100 ms again.
    EXPECT_EQ(fired, (std::vector<int>{4, 6, 8, 10, 12}));
}

TEST_F(ScriptEventsTest, ATimerNeverActivatedNeverFiresAndDeactivatingStopsIt) {
    auto* idle = new utils::TimerEvent<StepRecorder>(10.0f, Recorder());
    game.queue.PostEvent(idle);
    Run(5, 100.0f);
    EXPECT_TRUE(fired.empty());
    idle->SetActive(true);
    Run(1, 100.0f);
    EXPECT_EQ(fired.size(), 1u);
    idle->SetActive(false);
    Run(5, 100.0f);
    EXPECT_EQ(fired.size(), 1u);
    // Unlike a finished delay, an inactive timer stays in the queue.
    EXPECT_EQ(game.queue.GetEventCount(), 1u);
}

TEST_F(ScriptEventsTest, AGestureEventFiresInEveryStepItsGestureIsRecognised) {
    game.queue.PostEvent(new utils::GestureEvent<StepRecorder>(3, Recorder()));
    Run(1, 16.0f);
    game.gestures.insert(3);
    Run(2, 16.0f);
    game.gestures.clear();
    game.gestures.insert(4);
    Run(1, 16.0f);
    EXPECT_EQ(fired, (std::vector<int>{2, 3}));
    EXPECT_EQ(game.queue.GetEventCount(), 1u);
}

TEST_F(ScriptEventsTest, AnImmediateEventRunsInTheNextStepOnly) {
    auto* event = new utils::ImmeEvent<StepRecorder>(Recorder());
    EXPECT_STREQ(event->GetName(), " ImmeEvent");
    game.queue.PostEvent(event);
    Run(3, 16.0f);
    EXPECT_EQ(fired, std::vector<int>{1});
}

struct FakeSound {
    bool IsPlaying() const { return playing; }
    void Release() { ++releases; }
    bool playing = true;
    int releases = 0;
};

TEST_F(ScriptEventsTest, AnAudioEndEventWaitsForTheSoundAndReleasesItWhenDestroyed) {
    FakeSound sound;
    auto* event = new utils::AudioEndEvent<FakeSound>(&sound);
    EXPECT_STREQ(event->GetName(), " AudioEndEvent");
    game.queue.PostEvent(event);
    Run(3, 16.0f);
    EXPECT_EQ(game.queue.GetEventCount(), 1u);
    EXPECT_EQ(sound.releases, 0);
    sound.playing = false;
    Run(1, 16.0f);
    // The event leaves in the first step that finds the sound silent, and its destruction makes
    // the one Release call.
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
    EXPECT_EQ(sound.releases, 1);
}

}  // namespace
}  // namespace zubo::python::testing
