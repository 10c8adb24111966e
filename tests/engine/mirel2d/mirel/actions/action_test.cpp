#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/actions/speed.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using mirel2d::ActionInterval;
using mirel2d::Speed;
using zubo::testing::CapturedMirelLog;

// Notes every normalised time it is updated with; reversible only when asked to be.
class Probe : public ActionInterval {
public:
    static Probe* create(float duration, bool reversible = true) {
        auto* probe = new Probe();
        probe->initWithDuration(duration);
        probe->reversible = reversible;
        probe->autorelease();
        return probe;
    }
    void update(float t) override { updates.push_back(t); }
    Probe* clone() const override { return create(duration, reversible); }
    Probe* reverse() const override { return reversible ? create(duration, reversible) : nullptr; }

    std::vector<float> updates;
    bool reversible = true;
};

struct Pool {
    ~Pool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST(MirelActionIntervalTest, StepsTurnElapsedTimeIntoClampedNormalisedTime) {
    struct Case {
        const char* name;
        float duration;
        std::vector<float> steps;
        std::vector<float> updates;
        bool done;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"first step discarded", 1.0f, {0.5f, 0.5f}, {0.0f, 0.5f}, false},
        {"overshoot clamped", 1.0f, {9.0f, 0.6f, 0.6f}, {0.0f, 0.6f, 1.0f}, true},
        {"zero duration", 0.0f, {0.0f, 0.001f}, {0.0f, 1.0f}, true},
        {"backwards", 1.0f, {0.0f, -0.5f}, {0.0f, 0.0f}, false},
        {"not a number", 1.0f, {0.0f, nan}, {0.0f, 1.0f}, false},
    };
    Pool pool;
    for (const Case& c : cases) {
        Probe* probe = Probe::create(c.duration);
        probe->startWithTarget(nullptr);
        for (float dt : c.steps) {
            probe->step(dt);
        }
        EXPECT_EQ(probe->updates, c.updates) << c.name;
        EXPECT_EQ(probe->isDone(), c.done) << c.name;
    }
    EXPECT_EQ(Probe::create(0.0f)->getDuration(), FLT_EPSILON);
}

TEST(MirelActionIntervalTest, StartingAgainResetsTheRun) {
    Pool pool;
    Probe* probe = Probe::create(1.0f);
    probe->startWithTarget(nullptr);
    probe->step(0.0f);
    probe->step(2.0f);
    EXPECT_TRUE(probe->isDone());
    probe->startWithTarget(nullptr);
    EXPECT_EQ(probe->getElapsed(), 0.0f);
    probe->step(5.0f);
    EXPECT_EQ(probe->updates.back(), 0.0f);
    EXPECT_FALSE(probe->isDone());
}

TEST(MirelActionTest, TheBaseLogsItsStepsAndDescribesItsTag) {
    Pool pool;
    Probe* probe = Probe::create(1.0f);
    probe->setTag(7);
    EXPECT_EQ(probe->getDescription(), "<Action | Tag = 7");
    CapturedMirelLog log;
    probe->Action::step(1.0f);
    probe->Action::update(1.0f);
    EXPECT_TRUE(log.Contains("[Action step]. override me"));
    EXPECT_TRUE(log.Contains("[Action update]. override me"));
    int target = 0;
    auto* node = reinterpret_cast<mirel2d::Node*>(&target);
    probe->startWithTarget(node);
    probe->stop();
    EXPECT_EQ(probe->getTarget(), nullptr);
    EXPECT_EQ(probe->getOriginalTarget(), node);
}

TEST(MirelSpeedTest, TwiceAsFastFinishesInHalfTheFrames) {
    Pool pool;
    Probe* inner = Probe::create(1.0f);
    Speed* speed = Speed::create(inner, 2.0f);
    ASSERT_NE(speed, nullptr);
    speed->startWithTarget(nullptr);
    int frames = 0;
    while (!speed->isDone() && frames < 100) {
        speed->step(0.1f);
        ++frames;
    }
    // The first frame is discarded, then five of 0.1 s at speed 2.
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(inner->updates.back(), 1.0f);
    speed->stop();
    EXPECT_EQ(speed->getTarget(), nullptr);
}

TEST(MirelSpeedTest, ReversingAnIrreversibleInnerActionAnswersNull) {
    Pool pool;
    Speed* reversible = Speed::create(Probe::create(1.0f), 3.0f);
    Speed* reversed = reversible->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getSpeed(), 3.0f);
    EXPECT_NE(reversed->getInnerAction(), reversible->getInnerAction());
    Speed* cloned = reversible->clone();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned->getInnerAction(), reversible->getInnerAction());

    Speed* irreversible = Speed::create(Probe::create(1.0f, false), 2.0f);
    EXPECT_EQ(irreversible->reverse(), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 1.0f), nullptr);
}

TEST(MirelSpeedTest, TheInnerActionIsRetainedWhileHeld) {
    Pool pool;
    Probe* first = Probe::create(1.0f);
    Probe* second = Probe::create(1.0f);
    Speed* speed = Speed::create(first, 1.0f);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    speed->setInnerAction(first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    speed->setInnerAction(second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
}

}  // namespace
