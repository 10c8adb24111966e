/*
 * Records the names of listeners as an event reaches them and compares that list with the expected
 * order. Listeners have a fixed priority or belong to a node; small helpers register either kind,
 * and dispatchOnce() returns who heard one event. Negative priorities come first, then nodes from
 * the topmost down, then positive priorities. The order is brought up to date at dispatch, so
 * several tests change a node or a priority, look at the dirty flags and dispatch again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "tests/engine/mirel2d/mirel/nodes/event_scene.h"

namespace {

using mirel2d::EventListenerCustom;
using mirel2d::Node;
using zubo::testing::EventScene;

constexpr const char* kEvent = "order";

// The name is captured by copy because callers pass temporaries; the scene is captured by
// reference and must still exist whenever the listener is called. The listener is not registered
// yet, so the caller picks the kind of priority.
EventListenerCustom* recorder(EventScene& scene, const std::string& name) {
    return EventListenerCustom::create(kEvent, [&scene, name](mirel2d::EventCustom*) { scene.heard.push_back(name); });
}

void addFixed(EventScene& scene, const std::string& name, int32_t priority) {
    scene.dispatcher()->addEventListenerWithFixedPriority(recorder(scene, name), priority);
}

void addToNode(EventScene& scene, const std::string& name, Node* node) {
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(recorder(scene, name), node);
}

std::vector<std::string> dispatchOnce(EventScene& scene) {
    // Cleared first, so the answer holds this dispatch alone.
    scene.heard.clear();
    scene.dispatcher()->dispatchCustomEvent(kEvent);
    return scene.heard;
}

// Answers b, drawn over a.
Node* twoNodesHeardBThenA(EventScene& scene) {
    addToNode(scene, "a", scene.addNode("a"));
    Node* b = scene.addNode("b");
    addToNode(scene, "b", b);
    // This dispatch also settles the order, so a test that starts here sees only the dirty flags
    // its own changes cause.
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"b", "a"}));
    return b;
}

TEST(EventDispatchOrder, NegativeFixedThenNodesTopFirstThenPositiveFixed) {
    EventScene scene;
    Node* below = scene.addNode("below");
    Node* onTop = scene.addNode("on top");
    // Added out of order, so that the order of adding cannot give the expected list by chance.
    addFixed(scene, "3", 3);
    addToNode(scene, "below", below);
    addFixed(scene, "-1", -1);
    addFixed(scene, "1", 1);
    addToNode(scene, "on top", onTop);
    addFixed(scene, "-5", -5);
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"-5", "-1", "on top", "below", "1", "3"}));
}

// What is drawn later lies on top and hears first. A child at 0 or 5 is drawn after its parent and
// hears before it; at -1 it is drawn earlier and hears second.
TEST(EventDispatchOrder, ChildrenBelowZeroAreDrawnBeforeTheirParent) {
    struct Case {
        int32_t childZ;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {"child", "parent"}},
        {5, {"child", "parent"}},
        {-1, {"parent", "child"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.childZ);
        EventScene scene;
        Node* parent = scene.addNode("parent");
        Node* child = scene.addNode("child", c.childZ, parent);
        addToNode(scene, "child", child);
        addToNode(scene, "parent", parent);
        EXPECT_EQ(dispatchOnce(scene), c.expected);
    }
}

TEST(EventDispatchOrder, GlobalZDecidesBeforeTheTree) {
    EventScene scene;
    // By local Z this node would come last, at -10 inside a holder at -10; its global Z of 2 puts
    // it before middle with 1 and late, which sets none.
    Node* deep = scene.addNode("deep", -10, scene.addNode("holder", -10));
    Node* late = scene.addNode("late", 10);
    Node* middle = scene.addNode("middle", 0);
    deep->setGlobalZOrder(2.0f);
    middle->setGlobalZOrder(1.0f);
    addToNode(scene, "deep", deep);
    addToNode(scene, "late", late);
    addToNode(scene, "middle", middle);
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"deep", "middle", "late"}));
    // A changed Z order is read at the next dispatch.
    deep->setGlobalZOrder(0.0f);
    // With no global Z left to part them, late and deep are compared in the tree, where late's 10
    // is above the holder's -10.
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"middle", "late", "deep"}));
    // At -20 late falls below the holder at -10, so deep now hears before it.
    late->setLocalZOrder(-20);
    middle->setGlobalZOrder(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"middle", "deep", "late"})) << "NaN counts as highest";
}

TEST(EventDispatchOrder, EqualPrioritiesAreAllHeardInSomeOrder) {
    EventScene scene;
    Node* node = scene.addNode("node");
    addFixed(scene, "a", 2);
    addFixed(scene, "b", 2);
    addToNode(scene, "c", node);
    addToNode(scene, "d", node);
    std::vector<std::string> heard = dispatchOnce(scene);
    ASSERT_EQ(heard.size(), 4U);
    // Each half is sorted by itself: equal priorities may come in either order, but both node
    // listeners must precede both fixed ones. A mix such as a, c, b, d would still fail.
    std::sort(heard.begin(), heard.begin() + 2);
    std::sort(heard.begin() + 2, heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"c", "d", "a", "b"}));
}

TEST(EventDispatchOrder, StoppedDisabledAndPausedListenersAreNotHeard) {
    EventScene scene;
    Node* node = scene.addNode("node");
    addFixed(scene, "first", -1);
    auto* stopper = EventListenerCustom::create(kEvent, [&scene](mirel2d::EventCustom* event) {
        scene.heard.push_back("stopper");
        event->stopPropagation();
    });
    scene.dispatcher()->addEventListenerWithFixedPriority(stopper, 1);
    addFixed(scene, "after the stop", 2);
    auto* onNode = recorder(scene, "on node");
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(onNode, node);
    // The stop at priority 1 cuts off only what follows: -1 and the node have already been heard,
    // 2 has not.
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"first", "on node", "stopper"}));
    stopper->setEnabled(false);
    // Pausing from the root with true reaches the node below it; fixed listeners belong to no node
    // and are still heard.
    scene.dispatcher()->pauseEventListenersForTarget(scene.root, true);
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"first", "after the stop"}));
    scene.dispatcher()->resumeEventListenersForTarget(scene.root, true);
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"first", "on node", "after the stop"}));
}

TEST(EventDispatchOrder, ADisabledDispatcherIgnoresEverything) {
    EventScene scene;
    Node* b = twoNodesHeardBThenA(scene);
    scene.dispatcher()->setEnabled(false);
    // This moves b under a, so the order due is now a, b, as the dispatch after enabling shows.
    b->setLocalZOrder(-1);
    EXPECT_TRUE(dispatchOnce(scene).empty());
    EXPECT_EQ(scene.dispatcher()->getDirtyFlags(kEvent), 0U) << "the changed node waits for an enabled dispatch";
    scene.dispatcher()->setEnabled(true);
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"a", "b"}));
}

TEST(EventDispatchOrder, WithoutARunningSceneTheOrderStaysStale) {
    EventScene scene;
    Node* b = twoNodesHeardBThenA(scene);
    mirel2d::Director::getInstance()->setRunningScene(nullptr);
    b->setLocalZOrder(-1);
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"b", "a"}));
    // The mark for node order is 2, while a changed fixed priority gives 1. It stays set after the
    // dispatch, so the sorting is put off and not lost, and the next dispatch with a running scene
    // makes up for it.
    EXPECT_EQ(scene.dispatcher()->getDirtyFlags(kEvent), 2U);
    mirel2d::Director::getInstance()->setRunningScene(scene.root);
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(scene.dispatcher()->getDirtyFlags(kEvent), 0U);
}

TEST(EventDispatchOrder, SetPriorityMarksOnlyAChange) {
    EventScene scene;
    auto* low = recorder(scene, "low");
    scene.dispatcher()->addEventListenerWithFixedPriority(low, 1);
    addFixed(scene, "high", 5);
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"low", "high"}));
    // The same value and a null listener must both leave the flags at 0.
    scene.dispatcher()->setPriority(low, 1);
    scene.dispatcher()->setPriority(nullptr, 3);
    EXPECT_EQ(scene.dispatcher()->getDirtyFlags(kEvent), 0U);
    // 9 lies past high's 5, so low moves behind it once the next dispatch has sorted.
    scene.dispatcher()->setPriority(low, 9);
    EXPECT_EQ(scene.dispatcher()->getDirtyFlags(kEvent), 1U);
    EXPECT_EQ(dispatchOnce(scene), (std::vector<std::string>{"high", "low"}));
    auto* onNode = recorder(scene, "node");
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(onNode, scene.addNode("n"));
    dispatchOnce(scene);
    scene.dispatcher()->setPriority(onNode, 4);
    EXPECT_EQ(onNode->getFixedPriority(), 0) << "listeners on nodes keep their place";
}

// A custom event may carry the name of a built-in ID: neither kind reads the other's event.
TEST(EventDispatchOrder, ACustomNameEqualToABuiltInIDReachesOnlyCustomListeners) {
    EventScene scene;
    auto* keys = mirel2d::EventListenerKeyboard::create();
    keys->onKeyPressed = [&scene](mirel2d::EventKeyboard::KeyCode, mirel2d::Event*) { scene.heard.push_back("key"); };
    scene.dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    scene.dispatcher()->addCustomEventListener(mirel2d::EventListenerKeyboard::LISTENER_ID,
                                               [&scene](mirel2d::EventCustom*) { scene.heard.push_back("custom"); });
    mirel2d::EventKeyboard press(mirel2d::EventKeyboard::KeyCode::A, true);
    scene.dispatcher()->dispatchEvent(&press);
    scene.dispatcher()->dispatchCustomEvent(mirel2d::EventListenerKeyboard::LISTENER_ID);
    // The list is not cleared between the two dispatches, so two entries mean that each event
    // reached one listener; a crossing would add a third.
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"key", "custom"}));
}

}  // namespace
