/*
 * Checks what a node's lifecycle calls do to the services around it: scheduled timers, listeners
 * held by an event dispatcher, and the script engine. Each test drives the node by hand through
 * onEnter, onExit and cleanup, then reads the effect from the other side: a tick count, a
 * listener's state or the script engine's recorded calls. Nodes are autoreleased, so the pool
 * guard opens each test and outlives the objects declared after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "tests/support/mirel_recording/recording_script_engine.h"

namespace {

using mirel2d::EventDispatcher;
using mirel2d::Node;
using mirel2d::ScriptEventType;

struct HooksPool {
    // Clearing the current pool drops the references that create() left there, so one test's nodes
    // do not stay in the pool for the next.
    ~HooksPool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Counts its timer's calls.
class Ticker : public Node {
public:
    static Ticker* create() {
        auto* ticker = new Ticker();
        ticker->autorelease();
        return ticker;
    }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

TEST(NodeHooks, TimersStartPausedUntilTheNodeRuns) {
    HooksPool pool;
    Ticker* ticker = Ticker::create();
    mirel2d::Scheduler* scheduler = ticker->getScheduler();
    ticker->schedule(mirel2d::toScheduleSelector(&Ticker::tick));
    scheduler->update(0.1f);
    EXPECT_EQ(ticker->ticks, 0);
    ticker->onEnter();
    // A timer's first update starts its clock.
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(ticker->ticks, 1);
    ticker->onExit();
    scheduler->update(0.1f);
    EXPECT_EQ(ticker->ticks, 1);
    ticker->cleanup();
    // Entering again tells removal from a mere pause: a timer that was only paused would resume
    // here, and the two updates could raise the count to 2.
    ticker->onEnter();
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(ticker->ticks, 1) << "clean-up unschedules";
    ticker->onExit();
}

TEST(NodeHooks, TheDispatcherHearsOfPausesOrderAndRemoval) {
    HooksPool pool;
    auto* dispatcher = new EventDispatcher();
    dispatcher->setEnabled(true);
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setEventDispatcher(dispatcher);
    auto* listener = mirel2d::EventListenerCustom::create("hook", [](mirel2d::EventCustom*) {});
    dispatcher->addEventListenerWithSceneGraphPriority(listener, child);
    EXPECT_TRUE(listener->isPaused()) << "until the node runs";
    child->onEnter();
    EXPECT_FALSE(listener->isPaused());
    mirel2d::Director::getInstance()->setRunningScene(parent);
    dispatcher->dispatchCustomEvent("hook");
    EXPECT_EQ(dispatcher->getDirtyFlags("hook"), 0U);
    child->setLocalZOrder(3);
    // Another event reads the changed node but leaves the listener's own sort to its next event.
    dispatcher->dispatchCustomEvent("elsewhere");
    EXPECT_EQ(dispatcher->getDirtyFlags("hook"), 2U);
    // The running scene belongs to the shared director, so it is set back to null before the pool
    // lets go of the parent.
    mirel2d::Director::getInstance()->setRunningScene(nullptr);
    child->onExit();
    EXPECT_TRUE(listener->isPaused());
    // Giving the child a different dispatcher takes its listeners out of the old one, which then
    // knows no listener for "hook".
    child->setEventDispatcher(parent->getEventDispatcher());
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_FALSE(dispatcher->hasListenersForID("hook"));
    dispatcher->release();
}

TEST(NodeHooks, CleanUpAndScriptDataReachTheScriptEngine) {
    HooksPool pool;
    zubo::testing::ScopedScriptEngine scoped;
    auto& engine = scoped.engine();
    Node* node = Node::create();
    int first = 1;
    int second = 2;
    node->setScriptData(&first);
    node->setScriptData(&second);
    EXPECT_EQ(node->getScriptData(), &second);
    node->cleanup();
    EXPECT_EQ(engine.events, std::vector<ScriptEventType>{ScriptEventType::kNodeEvent});
    // Both pointers were retained, but only the replaced one was released: the node still holds
    // the second, as it lives until the pool is cleared.
    EXPECT_EQ(engine.retainedScriptObjects, (std::vector<void*>{&first, &second}));
    EXPECT_EQ(engine.releasedScriptObjects, std::vector<void*>{&first});
}

}  // namespace

namespace {

TEST(NodeHooks, NodesWithoutListenersLeaveTheDispatcherAsItWas) {
    HooksPool pool;
    auto* dispatcher = new EventDispatcher();
    Node* node = Node::create();
    // Repeated marking, for null as well as for a node without listeners, must leave nothing
    // behind that upsets the three calls after the loop.
    for (int i = 0; i < 5000; ++i) {
        dispatcher->setDirtyForNode(nullptr);
        dispatcher->setDirtyForNode(node);
    }
    dispatcher->pauseEventListenersForTarget(node, true);
    dispatcher->resumeEventListenersForTarget(node, true);
    dispatcher->removeEventListenersForTarget(node, true);
    EXPECT_FALSE(dispatcher->hasListenersForID("__cc_touch_one_by_one"));
    dispatcher->release();
}

}  // namespace
