/*
 * Drives a scheduler by hand with fixed time steps and checks which callbacks it runs, in what
 * order and with what elapsed time. Targets append their names to one shared journal, so the order
 * across targets can be compared as a list of strings. Within an update the per-frame callbacks
 * come first by priority, then the timers, then the queued functions; a timer's first update only
 * starts its clock, which is why it fires one update later than a callback. Several tests change
 * the schedule from inside a callback through the hooks on the target.
 */
#include "engine/mirel2d/mirel/base/scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using zubo::testing::CapturedMirelLog;

// A target whose update and timer methods note their calls in a shared journal.
class Target : public mirel2d::Ref {
public:
    Target(std::string name, std::vector<std::string>* journal) : name(std::move(name)), journal(journal) {}

    void update(float dt) {
        journal->push_back(name);
        deltas.push_back(dt);
        if (onUpdate) {
            onUpdate();
        }
    }
    void tick(float elapsed) { fire("tick", elapsed); }
    void tock(float elapsed) { fire("tock", elapsed); }

    std::string name;
    std::vector<std::string>* journal;
    std::vector<float> deltas;
    std::vector<float> elapsedAtFiring;
    std::vector<int> firingUpdates;
    // Index of the update now running, set by Run before it starts and counted from 0 in every
    // Run.
    int currentUpdate = 0;
    std::function<void()> onUpdate;
    std::function<void(const std::string&)> onFire;

private:
    void fire(const std::string& method, float elapsed) {
        journal->push_back(name + "." + method);
        elapsedAtFiring.push_back(elapsed);
        firingUpdates.push_back(currentUpdate);
        if (onFire) {
            onFire(method);
        }
    }
};

const mirel2d::SEL_SCHEDULE kTick = mirel2d::toScheduleSelector(&Target::tick);
const mirel2d::SEL_SCHEDULE kTock = mirel2d::toScheduleSelector(&Target::tock);

class MirelSchedulerTest : public ::testing::Test {
protected:
    // The scheduler goes first, while the targets it may still have scheduled are alive through
    // the fixture's own references. Those references also let a test use a target after
    // unscheduling it.
    ~MirelSchedulerTest() override {
        scheduler->release();
        for (Target* target : targets) {
            target->release();
        }
    }
    Target* MakeTarget(const std::string& name) {
        targets.push_back(new Target(name, &journal));
        return targets.back();
    }
    void Run(int updates, float dt) {
        for (int i = 0; i < updates; ++i) {
            for (Target* target : targets) {
                target->currentUpdate = i;
            }
            scheduler->update(dt);
        }
    }

    mirel2d::Scheduler* scheduler = new mirel2d::Scheduler();
    std::vector<Target*> targets;
    std::vector<std::string> journal;
};

TEST_F(MirelSchedulerTest, TimersFireByIntervalRepeatAndDelay) {
    struct Case {
        const char* name;
        float interval;
        uint32_t repeat;
        float delay;
        float dt;
        std::vector<int> firingUpdates;
        std::vector<float> elapsedAtFiring;
    };
    // Elapsed time is summed from the second update on. With delay 1.0 and steps of 0.3, update 4
    // reaches 1.2 and fires; 1.2 - 1.0 leaves 0.2, and update 5 fires with 0.2 + 0.3 = 0.5.
    // Without a delay the sum starts again at 0: interval 0.5 with steps of 0.4 fires at 0.8 in
    // updates 2, 4 and 6.
    const Case cases[] = {
        // The first update only starts the clock; repeat 2 fires three times, then cancels.
        {"repeat 2", 0.5f, 2, 0.0f, 0.25f, {2, 4, 6}, {0.5f, 0.5f, 0.5f}},
        // The delay is taken off the elapsed time, the surplus carried into the next firing.
        {"delay remainder", 0.25f, mirel2d::kRepeatForever, 1.0f, 0.3f, {4, 5, 6, 7}, {1.2f, 0.5f, 0.3f, 0.3f}},
        {"every update", 0.0f, mirel2d::kRepeatForever, 0.0f, 0.1f, {1, 2, 3, 4, 5, 6, 7}, {}},
        {"one shot", 1.0f, 0, 0.0f, 0.5f, {2}, {1.0f}},
        {"surplus dropped", 0.5f, mirel2d::kRepeatForever, 0.0f, 0.4f, {2, 4, 6}, {0.8f, 0.8f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target* target = MakeTarget(c.name);
        scheduler->scheduleSelector(kTick, target, c.interval, c.repeat, c.delay, false);
        Run(8, c.dt);
        EXPECT_EQ(target->firingUpdates, c.firingUpdates);
        // An empty list means the elapsed times are not checked. Both sizes bound the loop, so a
        // timer that fired too seldom fails above and is not read past its end here.
        for (size_t i = 0; i < c.elapsedAtFiring.size() && i < target->elapsedAtFiring.size(); ++i) {
            EXPECT_NEAR(target->elapsedAtFiring[i], c.elapsedAtFiring[i], 1e-5);
        }
        scheduler->unscheduleTarget(target);
    }
}

TEST_F(MirelSchedulerTest, TimeScaleMultipliesEveryDelta) {
    for (float scale : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Target* target = MakeTarget("scaled");
        scheduler->setTimeScale(scale);
        scheduler->scheduleUpdate(target, 0, false);
        scheduler->scheduleSelector(kTick, target, 0.0f, false);
        Run(2, 0.2f);
        EXPECT_EQ(target->deltas, (std::vector<float>{0.2f * scale, 0.2f * scale}));
        ASSERT_EQ(target->elapsedAtFiring.size(), 1u);
        EXPECT_EQ(target->elapsedAtFiring[0], 0.2f * scale);
        scheduler->unscheduleTarget(target);
    }
}

TEST_F(MirelSchedulerTest, PerFrameCallbacksRunByPriorityThenTimers) {
    // Lower priorities run first, and equal ones keep the order of scheduling: c before h at -1, d
    // before g at 1. The timed target is scheduled before them all yet runs last, and only in the
    // second update.
    const std::vector<std::pair<const char*, int32_t>> order = {{"a", 0},  {"b", 0}, {"c", -1}, {"d", 1},
                                                                {"e", -5}, {"f", 5}, {"g", 1},  {"h", -1}};
    Target* timed = MakeTarget("timed");
    scheduler->scheduleSelector(kTick, timed, 0.0f, false);
    for (const auto& [name, priority] : order) {
        scheduler->scheduleUpdate(MakeTarget(name), priority, false);
    }
    Run(2, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"e", "c", "h", "a", "b", "d", "g", "f", "e", "c", "h", "a", "b", "d",
                                                 "g", "f", "timed.tick"}));
}

TEST_F(MirelSchedulerTest, CallbackUnschedulingItsOwnTargetIsSkippedThenGone) {
    Target* first = MakeTarget("first");
    Target* second = MakeTarget("second");
    scheduler->scheduleUpdate(first, 0, false);
    scheduler->scheduleUpdate(second, 0, false);
    first->onUpdate = [&] { scheduler->unschedulePerFrame(first); };
    Run(3, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "second", "second"}));
    // Gone, not just marked: scheduling it again at another priority is taken.
    first->onUpdate = nullptr;
    scheduler->scheduleUpdate(first, 3, false);
    journal.clear();
    Run(1, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"second", "first"}));
}

TEST_F(MirelSchedulerTest, TimerRemovingItselfLetsTheNextTimerRun) {
    Target* target = MakeTarget("t");
    scheduler->scheduleSelector(kTick, target, 0.0f, false);
    scheduler->scheduleSelector(kTock, target, 0.0f, false);
    // The timer's object outlives its own update, or AddressSanitizer stops the test.
    target->onFire = [&](const std::string& method) {
        if (method == "tick") {
            scheduler->unscheduleSelector(kTick, target);
        }
    };
    // Update 0 starts both clocks, update 1 fires tick and then tock, update 2 only tock. A
    // removal that shifted the walk would lose the tock of update 1.
    Run(3, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"t.tick", "t.tock", "t.tock"}));
}

TEST_F(MirelSchedulerTest, RecordWhoseLastTimerGoesDuringItsWalkIsRemoved) {
    Target* target = MakeTarget("t");
    scheduler->scheduleSelector(kTick, target, 0.0f, false);
    target->onFire = [&](const std::string&) { scheduler->unscheduleTarget(target); };
    Run(2, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"t.tick"}));
    // A kept record would keep its unpaused flag; a new one takes the paused one given here.
    target->onFire = nullptr;
    scheduler->scheduleSelector(kTick, target, 0.0f, true);
    Run(3, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"t.tick"}));
    scheduler->resumeTarget(target);
    // The new timer needs one update to start its clock and fires in the second, so the journal
    // grows by one entry.
    Run(2, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"t.tick", "t.tick"}));
}

TEST_F(MirelSchedulerTest, MarkedRecordIsRevivedWithThePausedFlagGiven) {
    Target* reviver = MakeTarget("reviver");
    Target* revived = MakeTarget("revived");
    scheduler->scheduleUpdate(reviver, -1, false);
    scheduler->scheduleUpdate(revived, 0, false);
    // Priority -1 runs this before revived has its turn at 0, so the record is marked and taken up
    // again within one walk, and its paused flag holds at once.
    reviver->onUpdate = [&] {
        scheduler->unscheduleTarget(revived);
        scheduler->scheduleUpdate(revived, 0, true);
    };
    Run(1, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"reviver"}));
    // Left in place, the hook would pause revived again in each update and undo the resume below.
    reviver->onUpdate = nullptr;
    Run(1, 0.1f);
    scheduler->resumeTarget(revived);
    Run(1, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"reviver", "reviver", "reviver", "revived"}));
}

TEST_F(MirelSchedulerTest, PriorityChangeInsideTheWalkIsRefused) {
    CapturedMirelLog captured;
    Target* changer = MakeTarget("changer");
    Target* other = MakeTarget("other");
    scheduler->scheduleUpdate(changer, 0, false);
    scheduler->scheduleUpdate(other, 0, false);
    // A priority other than the present 0 asks for a move, which the scheduler refuses during an
    // update; the paused flag is taken all the same.
    changer->onUpdate = [&] { scheduler->scheduleUpdate(other, -3, true); };
    Run(1, 0.1f);
    changer->onUpdate = nullptr;
    EXPECT_EQ(captured.Texts(),
              std::vector<std::string>{"warning: you CANNOT change update priority in scheduled function"});
    // The paused flag still applied, the priority kept.
    EXPECT_EQ(journal, (std::vector<std::string>{"changer"}));
    scheduler->resumeTarget(other);
    journal.clear();
    Run(1, 0.1f);
    // Had -3 been taken, other would come first.
    EXPECT_EQ(journal, (std::vector<std::string>{"changer", "other"}));
}

TEST_F(MirelSchedulerTest, SchedulingASelectorAgainOnlyUpdatesItsInterval) {
    CapturedMirelLog captured;
    Target* target = MakeTarget("t");
    scheduler->scheduleSelector(kTick, target, 0.5f, 0, 0.0f, false);
    scheduler->scheduleSelector(kTick, target, 0.25f, mirel2d::kRepeatForever, 0.0f, false);
    EXPECT_EQ(captured.Texts(), std::vector<std::string>{"CCScheduler#scheduleSelector. Selector already scheduled. "
                                                         "Updating interval from: 0.5000 to 0.2500"});
    // Still a one-shot (repeat kept), now at the new interval.
    Run(6, 0.25f);
    // Interval 0.25 fires in update 1, where 0.5 would wait for update 2; had the repeat been
    // taken over too, updates 2 to 5 would fire as well.
    EXPECT_EQ(target->firingUpdates, (std::vector<int>{1}));
}

TEST_F(MirelSchedulerTest, PausedTargetsWaitForResume) {
    Target* target = MakeTarget("t");
    scheduler->scheduleUpdate(target, 0, false);
    scheduler->scheduleSelector(kTick, target, 0.0f, false);
    scheduler->pauseTarget(target);
    Run(2, 0.1f);
    EXPECT_TRUE(journal.empty());
    scheduler->resumeTarget(target);
    Run(2, 0.1f);
    // The paused updates do not start the timer's clock: the first one after the resume does, so
    // two updates give a single tick.
    EXPECT_EQ(journal, (std::vector<std::string>{"t", "t", "t.tick"}));
    // The timer was scheduled by selector, so asking by the key of the same name does not find it.
    EXPECT_FALSE(scheduler->isScheduled("tick", target));
}

TEST_F(MirelSchedulerTest, RemoveAllWithMinPriorityKeepsLowerCallbacks) {
    struct Case {
        // Callbacks at this priority or above go: at 0 both zero and high are removed, while 1
        // keeps zero.
        int32_t minPriority;
        std::vector<std::string> left;
    };
    // Timers always go, and with them the per-frame callback of their target.
    const Case cases[] = {
        {mirel2d::Scheduler::PRIORITY_SYSTEM, {}},
        {-1, {"low"}},
        {0, {"low"}},
        {1, {"low", "zero"}},
        {6, {"low", "zero", "high"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minPriority);
        Target* low = MakeTarget("low");
        Target* zero = MakeTarget("zero");
        Target* high = MakeTarget("high");
        Target* timed = MakeTarget("timed");
        scheduler->scheduleUpdate(low, -5, false);
        scheduler->scheduleUpdate(zero, 0, false);
        scheduler->scheduleUpdate(high, 5, false);
        // At -7 the priority alone would keep this callback in the last four cases, so its absence
        // from the journal comes from its timer.
        scheduler->scheduleUpdate(timed, -7, false);
        scheduler->scheduleSelector(kTick, timed, 0.0f, false);
        scheduler->removeAllWithMinPriority(c.minPriority);
        journal.clear();
        Run(1, 0.1f);
        EXPECT_EQ(journal, c.left);
        scheduler->removeAll();
    }
}

TEST_F(MirelSchedulerTest, QueuedFunctionsRunAfterTheTimersAndMayQueueMore) {
    Target* target = MakeTarget("t");
    scheduler->scheduleSelector(kTick, target, 0.0f, false);
    scheduler->performFunctionInMainThread(nullptr);
    scheduler->performFunctionInMainThread([&] {
        journal.push_back("queued");
        // Queued while the queue is being run, so it waits for the next update: update 0 runs
        // queued, update 1 ticks and then runs queued again, update 2 only ticks.
        scheduler->performFunctionInMainThread([&] { journal.push_back("queued again"); });
    });
    Run(3, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"queued", "t.tick", "queued again", "t.tick"}));
}

}  // namespace
