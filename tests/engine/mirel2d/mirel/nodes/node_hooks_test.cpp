#include <gtest/gtest.h>

#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/event_dispatcher.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "tests/support/mirel_recording/recording_script_engine.h"

namespace {

using mirel2d::EventDispatcher;
using mirel2d::Node;
using mirel2d::ScriptEventType;

struct HooksPool {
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
    ticker->onEnter();
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(ticker->ticks, 1) << "clean-up unschedules";
    ticker->onExit();
}

TEST(NodeHooks, TheDispatcherHearsOfPausesOrderAndRemoval) {
    HooksPool pool;
    auto* dispatcher = new EventDispatcher();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setEventDispatcher(dispatcher);
    child->onEnter();
    child->setLocalZOrder(3);
    child->onExit();
    child->setEventDispatcher(parent->getEventDispatcher());
    using Request = EventDispatcher::Request;
    using Kind = EventDispatcher::NodeRequest;
    EXPECT_EQ(dispatcher->getRequests(), (std::vector<Request>{{Kind::kResumeListeners, child},
                                                               {Kind::kSetDirty, child},
                                                               {Kind::kPauseListeners, child},
                                                               {Kind::kRemoveListeners, child}}));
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
    EXPECT_EQ(engine.retainedScriptObjects, (std::vector<void*>{&first, &second}));
    EXPECT_EQ(engine.releasedScriptObjects, std::vector<void*>{&first});
}

}  // namespace

namespace {

TEST(NodeHooks, TheDispatchersRecordStaysBounded) {
    HooksPool pool;
    auto* dispatcher = new EventDispatcher();
    Node* node = Node::create();
    for (int i = 0; i < 5000; ++i) {
        dispatcher->setDirtyForNode(nullptr);
    }
    dispatcher->pauseEventListenersForTarget(node);
    EXPECT_LE(dispatcher->getRequests().size(), EventDispatcher::kKeptRequests);
    EXPECT_EQ(dispatcher->getRequests().back(),
              (EventDispatcher::Request{EventDispatcher::NodeRequest::kPauseListeners, node}));
    dispatcher->release();
}

}  // namespace
