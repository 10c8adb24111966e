/*
 * Drives ActionManager frame by frame and reads from a journal which actions stepped or stopped,
 * and in what order. Stepper writes the entries and can run a hook in the middle of its own step,
 * which is how the tests remove or add actions while the manager is walking through them. Fixture
 * ties one node to one manager and steps it directly; the last test goes through the director and
 * its scheduler instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/actions/follow.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/action_manager_protocol.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using mirel2d::ActionInterval;
using mirel2d::ActionManager;
using mirel2d::Node;
using zubo::testing::CapturedMirelLog;

// Releases the autoreleased objects when a test ends, so they do not pile up into the next one.
struct ManagerPool {
    ~ManagerPool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Logs each step into a shared journal and runs an optional hook inside it.
class Stepper : public ActionInterval {
public:
    // The default duration of 10 outlasts the few frames of 0.1 a test runs, so an action ends by
    // itself only when a test asks for a short one.
    static Stepper* create(const std::string& name, std::vector<std::string>* journal, float duration = 10) {
        auto* stepper = new Stepper();
        stepper->initWithDuration(duration);
        stepper->name = name;
        stepper->journal = journal;
        stepper->autorelease();
        return stepper;
    }
    // The name is noted before the hook runs, so whatever the hook causes appears after it in the
    // journal.
    void step(float dt) override {
        journal->push_back(name);
        if (hook) {
            // The hook is copied out and cleared first, so it runs once and may install a new one.
            // The base step afterwards still uses this object, so an action that removes itself
            // must stay alive until its step returns.
            auto run = hook;
            hook = nullptr;
            run();
        }
        ActionInterval::step(dt);
    }
    void update(float) override {}
    void stop() override {
        journal->push_back(name + ":stop");
        ActionInterval::stop();
    }
    std::string name;
    std::vector<std::string>* journal = nullptr;
    std::function<void()> hook;
};

struct Fixture {
    // Declared first and so destroyed last: the pool is cleared only after the destructor body has
    // detached the node and released the manager.
    ManagerPool pool;
    ActionManager* manager = ActionManager::create();
    Node* node = Node::create();
    std::vector<std::string> journal;
    Fixture() {
        // create returns an autoreleased manager; this reference is the fixture's own and is given
        // back in the destructor.
        manager->retain();
        node->setActionManager(manager);
    }
    ~Fixture() {
        node->setActionManager(nullptr);
        manager->release();
    }
    Stepper* run(const std::string& name, float duration = 10) {
        Stepper* stepper = Stepper::create(name, &journal, duration);
        // Added unpaused straight to the manager, so the node need not have entered a scene for
        // its actions to step.
        manager->addAction(stepper, node, false);
        return stepper;
    }
    std::vector<std::string> frame() {
        // Clearing first limits the result to this frame; a stop noted between two frames is
        // dropped.
        journal.clear();
        manager->update(0.1f);
        return journal;
    }
};

using Steps = std::vector<std::string>;

TEST(ActionManager, AnActionRemovingItselfIsReleasedAfterItsStep) {
    Fixture f;
    Stepper* a = f.run("a");
    f.run("b");
    // The missing "a:stop" in the expected steps is the point: an action that removes itself in
    // its step is dropped without being stopped, unlike one that is removed by another action.
    a->hook = [&] { f.node->stopAction(a); };
    EXPECT_EQ(f.frame(), (Steps{"a", "b"})) << "neither asked isDone nor stopped afterwards";
    EXPECT_EQ(f.frame(), (Steps{"b"}));
}

TEST(ActionManager, RemovingEverythingThenAddingKeepsTheNodesEntry) {
    Fixture f;
    Stepper* a = f.run("a");
    f.run("b");
    Stepper* late = nullptr;
    a->hook = [&] {
        f.node->stopAllActions();
        // The node's entry is empty at this moment but still being stepped. The new action must go
        // into it, survive the end of the frame and step from the next frame on.
        late = f.run("late");
    };
    EXPECT_EQ(f.frame(), (Steps{"a"}));
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(f.frame(), (Steps{"late"}));
    late->hook = [&] { f.node->stopAllActions(); };
    // Taken while the manager's entry still holds its reference to the node, which is the one that
    // must be gone after the frame.
    int before = static_cast<int>(f.node->getReferenceCount());
    EXPECT_EQ(f.frame(), (Steps{"late"}));
    EXPECT_EQ(static_cast<int>(f.node->getReferenceCount()), before - 1) << "the emptied entry lets its node go";
    EXPECT_EQ(f.frame(), Steps{});
}

TEST(ActionManager, RemovingAnEarlierActionSkipsNothing) {
    Fixture f;
    Stepper* a = f.run("a");
    Stepper* b = f.run("b");
    f.run("c");
    b->hook = [&] { f.node->stopAction(a); };
    // Taking out a moves b and c one place forward in the middle of the walk; a position that is
    // not corrected would pass over c.
    EXPECT_EQ(f.frame(), (Steps{"a", "b", "a:stop", "c"}));
    EXPECT_EQ(f.frame(), (Steps{"b", "c"}));
}

// A node's stopAction gives a running action its stop, as its end would (an animation puts its first frame
// back); an action no longer running is only looked up.
TEST(ActionManager, StoppingARunningActionStopsItThenRemovesIt) {
    Fixture f;
    Stepper* a = f.run("a");
    // The test uses a after its removal, so it holds a reference of its own.
    a->retain();
    f.run("b");
    f.node->stopAction(a);
    EXPECT_EQ(f.journal, (Steps{"a:stop"}));
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_EQ(f.frame(), (Steps{"b"}));
    f.node->stopAction(a);
    EXPECT_EQ(f.frame(), (Steps{"b"})) << "stopped once";
    a->release();
}

TEST(ActionManager, PauseResumeAndPausedAdds) {
    Fixture f;
    f.run("a");
    Stepper* later = Stepper::create("later", &f.journal);
    f.manager->addAction(later, f.node, true);
    EXPECT_EQ(f.frame(), (Steps{"a", "later"})) << "an existing entry keeps its state";
    Node* other = Node::create();
    // This node has no entry yet, so here the paused argument does take effect.
    f.manager->addAction(Stepper::create("other", &f.journal), other, true);
    EXPECT_EQ(f.frame(), (Steps{"a", "later"}));
    // Returns only the targets this call paused. The other node was paused already, so it is not
    // in the list and resumeTargets leaves it paused.
    mirel2d::Vector<Node*> paused = f.manager->pauseAllRunningActions();
    EXPECT_EQ(paused.size(), 1u);
    EXPECT_EQ(f.frame(), Steps{});
    f.manager->resumeTargets(paused);
    EXPECT_EQ(f.frame(), (Steps{"a", "later"}));
    f.manager->resumeTarget(other);
    EXPECT_EQ(f.frame(), (Steps{"a", "later", "other"}));
    f.manager->removeAllActionsFromTarget(other);
}

TEST(ActionManager, AnActionAddedTwiceStepsTwice) {
    Fixture f;
    Stepper* a = f.run("a");
    f.manager->addAction(a, f.node, false);
    EXPECT_EQ(f.frame(), (Steps{"a", "a"}));
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 2);
}

TEST(ActionManager, FinishedActionsStopAndGo) {
    Fixture f;
    // The first step counts as time zero, so an action of 0.1 is not done after one frame of 0.1
    // and ends in the second.
    Stepper* quick = f.run("quick", 0.1f);
    quick->setTag(5);
    EXPECT_EQ(f.node->getActionByTag(5), quick);
    EXPECT_EQ(f.frame(), (Steps{"quick"}));
    EXPECT_EQ(f.frame(), (Steps{"quick", "quick:stop"}));
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(f.node->getActionByTag(5), nullptr);
    CapturedMirelLog log;
    Stepper* never = Stepper::create("never", &f.journal);
    // The action was never added; the original target only gives removeAction a node to look up.
    never->setOriginalTarget(f.node);
    f.manager->removeAction(never);
    EXPECT_TRUE(log.Contains("mirel2d: removeAction: Target not found"));
}

TEST(ActionManager, RemovalByTag) {
    Fixture f;
    for (const char* name : {"a", "b", "c", "d"}) {
        f.run(name)->setTag(name[0] == 'b' || name[0] == 'c' ? 1 : 2);
    }
    // Only the first match goes: b is removed, while c, with the same tag, keeps running until
    // stopAllActionsByTag(1).
    f.node->stopActionByTag(1);
    EXPECT_EQ(f.frame(), (Steps{"a", "c", "d"}));
    f.node->stopAllActionsByTag(2);
    EXPECT_EQ(f.frame(), (Steps{"c"}));
    f.node->stopAllActionsByTag(1);
    EXPECT_EQ(f.node->getNumberOfRunningActions(), 0);
}

// The director takes its manager from the factory when it is made and steps it ahead of every
// other per-frame callback.
TEST(ActionManager, TheDirectorStepsItsManagerFirst) {
    ManagerPool pool;
    // A director left from before would keep the manager it has, so it is destroyed first and the
    // next getInstance asks the factory.
    mirel2d::Director::destroyInstance();
    mirel2d::setActionManagerFactory([] { return ActionManager::create(); });
    auto* director = mirel2d::Director::getInstance();
    ASSERT_NE(dynamic_cast<ActionManager*>(director->getActionManager()), nullptr);
    Node* node = Node::create();
    std::vector<std::string> journal;
    // One step behind the system priority, the closest another callback comes to the manager here.
    director->getScheduler()->schedulePerFrame([&journal](float) { journal.push_back("callback"); }, node,
                                               mirel2d::Scheduler::PRIORITY_SYSTEM + 1, false);
    node->runAction(Stepper::create("a", &journal));
    director->getScheduler()->update(0.1f);
    EXPECT_EQ(journal, (Steps{"callback"})) << "a node that is not running starts its actions paused";
    node->onEnter();
    journal.clear();
    director->getScheduler()->update(0.1f);
    EXPECT_EQ(journal, (Steps{"a", "callback"}));
    // The callback refers to the local journal, so it is taken off the scheduler before the test
    // ends.
    director->getScheduler()->unschedulePerFrame(node);
    node->onExit();
    node->cleanup();
    mirel2d::Director::destroyInstance();
    // The factory outlives the test, so it is reset for whatever creates a director next.
    mirel2d::setActionManagerFactory(nullptr);
}

}  // namespace
