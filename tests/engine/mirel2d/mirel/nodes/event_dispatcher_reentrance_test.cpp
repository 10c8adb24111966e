/*
 * Exercises an event dispatcher whose listener lists change while it is walking them, then its
 * removal, refusal and teardown rules. Listeners built by the recorder helper push a name into the
 * scene's shared list when they are called, so comparing that list shows both who was heard and in
 * what order. Reference counts show whether the dispatcher still holds a listener. For those
 * counts to mean anything, a test retains the listener and clears the autorelease pool before it
 * reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "tests/engine/mirel2d/mirel/nodes/event_scene.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using mirel2d::EventCustom;
using mirel2d::EventListener;
using mirel2d::EventListenerCustom;
using mirel2d::Node;
using zubo::testing::CapturedMirelLog;
using zubo::testing::EventScene;

// The callback copies the name but refers to the scene, so the scene has to outlive each call. The
// listener comes back unregistered and held only by the autorelease pool, so a test that clears
// the pool must first register or retain it.
EventListenerCustom* recorder(EventScene& scene, const std::string& event, const std::string& name) {
    return EventListenerCustom::create(event, [&scene, name](EventCustom*) { scene.heard.push_back(name); });
}

TEST(EventDispatchReentrance, ListenersRemovedDuringADispatchAreSkippedAndErasedAtTheOutermostEnd) {
    EventScene scene;
    auto* victim = recorder(scene, "e", "victim");
    // This extra reference keeps the victim readable after the dispatcher lets go of it. Without
    // it the count check at the end would read a destroyed object.
    victim->retain();
    scene.dispatcher()->addCustomEventListener("e", [&](EventCustom*) {
        scene.heard.push_back("remover");
        scene.dispatcher()->removeEventListener(victim);
        EXPECT_FALSE(victim->isRegistered());
        EXPECT_EQ(victim->getReferenceCount(), 2U) << "the array keeps it until the dispatch ends";
    });
    // Priority 2 places the victim behind the remover, so it is still unvisited when it is
    // removed. Had it run first, the list would start with "victim".
    scene.dispatcher()->addEventListenerWithFixedPriority(victim, 2);
    // Drops the reference from creation. Two remain, the test's own and the dispatcher's, which is
    // the 2 seen inside the callback and the 1 seen after the dispatch.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    scene.dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(scene.heard, std::vector<std::string>{"remover"});
    EXPECT_EQ(victim->getReferenceCount(), 1U) << "erased and released when the dispatch ended";
    victim->release();
}

// Three listeners are added from inside a callback. None may be heard in the running dispatch, and
// the two that are kept must take their sorted places in the next one.
TEST(EventDispatchReentrance, ListenersAddedDuringADispatchWaitForTheNextOne) {
    EventScene scene;
    Node* node = scene.addNode("node");
    int adds = 0;
    scene.dispatcher()->addCustomEventListener("e", [&](EventCustom*) {
        scene.heard.push_back("adder");
        // Only the first run adds listeners. The second dispatch runs this callback again, and
        // without the guard it would register another set.
        if (adds++ == 0) {
            scene.dispatcher()->addEventListenerWithFixedPriority(recorder(scene, "e", "fixed"), -3);
            scene.dispatcher()->addEventListenerWithSceneGraphPriority(recorder(scene, "e", "on node"), node);
            // Added and removed within the same dispatch, so the removal has to find a listener
            // that is still waiting to be added. If it were missed, "dropped" would turn up in the
            // second dispatch.
            auto* dropped = recorder(scene, "e", "dropped");
            scene.dispatcher()->addEventListenerWithFixedPriority(dropped, 5);
            scene.dispatcher()->removeEventListener(dropped);
            EXPECT_FALSE(dropped->isRegistered());
        }
    });
    scene.dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(scene.heard, std::vector<std::string>{"adder"});
    scene.heard.clear();
    scene.dispatcher()->dispatchCustomEvent("e");
    // Negative fixed priorities come first, then listeners on nodes, then positive fixed
    // priorities. So -3 precedes the node's listener, and the adder comes last although it was
    // registered first.
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"fixed", "on node", "adder"}));
}

// Additions and removals made inside an outer callback must stay pending through the nested
// dispatches and take effect when the outer one returns.
TEST(EventDispatchReentrance, NestedDispatchesCleanUpOnlyAtTheOutermostEnd) {
    EventScene scene;
    auto* inner = recorder(scene, "inner", "inner");
    inner->retain();
    scene.dispatcher()->addEventListenerWithFixedPriority(inner, 1);
    int depthSeen = 0;
    scene.dispatcher()->addCustomEventListener("outer", [&](EventCustom*) {
        scene.heard.push_back("outer");
        // This callback outlives the outer one that creates it. Its references stay valid because
        // they name locals of the test body, not of the outer callback.
        scene.dispatcher()->addCustomEventListener("inner", [&](EventCustom*) {
            depthSeen = scene.dispatcher()->getDispatchDepth();
            scene.heard.push_back("inner added");
        });
        // The first nested dispatch reaches only the old listener, since the new one is still
        // waiting. The second reaches neither, because the old one is removed by then and the new
        // one still waits. That gives "outer", "inner" and nothing more.
        scene.dispatcher()->dispatchCustomEvent("inner");
        scene.dispatcher()->removeEventListener(inner);
        scene.dispatcher()->dispatchCustomEvent("inner");
        EXPECT_EQ(inner->getReferenceCount(), 2U) << "a nested dispatch erases nothing";
    });
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    scene.dispatcher()->dispatchCustomEvent("outer");
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"outer", "inner"}));
    // Only the test's own reference is left, so the dispatcher gave up its reference between the
    // check inside the callback and the end of the outer dispatch.
    EXPECT_EQ(inner->getReferenceCount(), 1U);
    inner->release();
    scene.heard.clear();
    scene.dispatcher()->dispatchCustomEvent("inner");
    EXPECT_EQ(scene.heard, std::vector<std::string>{"inner added"});
    // The variable starts at 0 and is written only by the added listener, so 1 shows both that it
    // ran and that an outermost dispatch counts as depth 1.
    EXPECT_EQ(depthSeen, 1);
}

// The harshest case: the running callback destroys the node its listener belongs to and then
// unregisters all the others. The listener must survive until its callback returns, because the
// captured references that the callback uses live inside it.
TEST(EventDispatchReentrance, ACallbackMayRemoveEverythingAndDestroyItsOwnNode) {
    EventScene scene;
    Node* doomed = scene.addNode("doomed");
    auto* self = mirel2d::EventListenerTouchOneByOne::create();
    self->setSwallowTouches(true);
    self->onTouchBegan = [&](mirel2d::Touch*, mirel2d::Event*) {
        scene.heard.push_back("self");
        // After the pool is cleared the parent holds the last reference, so this destroys the
        // node. The pointer must not be used after this line.
        doomed->removeFromParent();
        scene.dispatcher()->removeAllEventListeners();
        return true;
    };
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(self, doomed);
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(recorder(scene, "__cc_touch_one_by_one", "custom"),
                                                               scene.addNode("beside", -1));
    auto* all = mirel2d::EventListenerTouchAllAtOnce::create();
    // This listener is removed before its turn comes, so "all" must be missing from the list.
    all->onTouchesBegan = [&](const std::vector<mirel2d::Touch*>&, mirel2d::Event*) { scene.heard.push_back("all"); };
    scene.dispatcher()->addEventListenerWithFixedPriority(all, 1);
    // Only its parent holds the node now: the callback's removal destroys it mid-dispatch.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    mirel2d::Touch touch;
    mirel2d::EventTouch began;
    // The same touch is listed twice on purpose. If the removed listener were still consulted for
    // the second entry, "self" would be recorded twice.
    began.setTouches({&touch, &touch});
    scene.dispatcher()->dispatchEvent(&began);
    EXPECT_EQ(scene.heard, std::vector<std::string>{"self"}) << "nothing removed is heard again";
    EXPECT_FALSE(began.isStopped()) << "the swallowing listener was removed before it could swallow";
    EXPECT_FALSE(scene.dispatcher()->hasListenersForID(mirel2d::EventListenerTouchOneByOne::LISTENER_ID));
    EXPECT_FALSE(scene.dispatcher()->hasListenersForID(mirel2d::EventListenerTouchAllAtOnce::LISTENER_ID));
}

// Removing everything spares the three engine events named here, while an ordinary custom event
// and a keyboard listener on a node are dropped.
TEST(EventDispatchReentrance, RemoveAllKeepsTheInternalEvents) {
    EventScene scene;
    for (const char* id :
         {"event_come_to_foreground", "event_come_to_background", "event_renderer_recreated", "mine"}) {
        // The event id doubles as the recorded name, so the list directly shows which ids still
        // have a listener.
        scene.dispatcher()->addEventListenerWithFixedPriority(recorder(scene, id, id), 1);
    }
    auto* keys = mirel2d::EventListenerKeyboard::create();
    // The empty callback matters: a keyboard listener with no callback at all is refused at
    // registration, and the checks below would then prove nothing.
    keys->onKeyPressed = [](mirel2d::EventKeyboard::KeyCode, mirel2d::Event*) {};
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(keys, scene.addNode("n"));
    scene.dispatcher()->removeAllEventListeners();
    EXPECT_FALSE(keys->isRegistered());
    EXPECT_EQ(keys->getAssociatedNode(), nullptr);
    for (const char* id :
         {"event_come_to_foreground", "event_come_to_background", "event_renderer_recreated", "mine"}) {
        scene.dispatcher()->dispatchCustomEvent(id);
    }
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"event_come_to_foreground", "event_come_to_background",
                                                     "event_renderer_recreated"}));
}

// Pending sorts are tracked for each listener id. Dropping one id's bookkeeping must not clear the
// flag of another, or that list would be dispatched unsorted.
TEST(EventDispatchReentrance, RemovingTheLastListenerOfOneIDLeavesOtherIDsPendingSorts) {
    EventScene scene;
    auto* lone = recorder(scene, "lone", "lone");
    scene.dispatcher()->addEventListenerWithFixedPriority(lone, 1);
    // Added in the wrong order, 4 before 2, so "kept" needs a sort before its next dispatch. If
    // its flag were lost, the result would be "late", "early".
    scene.dispatcher()->addEventListenerWithFixedPriority(recorder(scene, "kept", "late"), 4);
    scene.dispatcher()->addEventListenerWithFixedPriority(recorder(scene, "kept", "early"), 2);
    EXPECT_EQ(scene.dispatcher()->getDirtyFlags("kept"), 1U);
    scene.dispatcher()->removeEventListener(lone);
    EXPECT_FALSE(scene.dispatcher()->hasListenersForID("lone"));
    EXPECT_EQ(scene.dispatcher()->getDirtyFlags("lone"), 0U);
    EXPECT_EQ(scene.dispatcher()->getDirtyFlags("kept"), 1U);
    scene.dispatcher()->dispatchCustomEvent("kept");
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"early", "late"}));
}

// Each wrong call must leave the dispatcher as it was: a second registration, fixed priority 0, a
// missing node and a null listener.
TEST(EventDispatchReentrance, MisuseIsRefusedWithALogLine) {
    EventScene scene;
    CapturedMirelLog log;
    auto* twice = recorder(scene, "e", "twice");
    scene.dispatcher()->addEventListenerWithFixedPriority(twice, 1);
    scene.dispatcher()->addEventListenerWithFixedPriority(twice, 2);
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(twice, scene.addNode("n"));
    // One line for the second fixed-priority attempt and one for the attempt on a node. The first
    // registration stands, so at the end the listener is heard once and still has priority 1.
    EXPECT_EQ(log.Count("is registered already"), 2U);
    auto* zero = recorder(scene, "e", "zero");
    // Zero is refused as a fixed priority; listeners on nodes occupy the place between the
    // negative and the positive ones.
    scene.dispatcher()->addEventListenerWithFixedPriority(zero, 0);
    EXPECT_TRUE(log.Contains("fixed priority 0"));
    auto* nodeless = recorder(scene, "e", "nodeless");
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(nodeless, nullptr);
    EXPECT_TRUE(log.Contains("has no node"));
    // Null is accepted by both calls without a crash and changes nothing that the checks below
    // look at.
    scene.dispatcher()->addEventListenerWithFixedPriority(nullptr, 1);
    scene.dispatcher()->removeEventListener(nullptr);
    EXPECT_FALSE(zero->isRegistered());
    EXPECT_FALSE(nodeless->isRegistered());
    scene.dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(scene.heard, std::vector<std::string>{"twice"});
    EXPECT_EQ(twice->getFixedPriority(), 1);
}

// Goes through the bulk removals by node, by listener type and by custom event name, checking what
// each one leaves registered.
TEST(EventDispatchReentrance, RemovalByKindNameAndNode) {
    EventScene scene;
    Node* parent = scene.addNode("parent");
    Node* child = scene.addNode("child", 0, parent);
    auto* onParent = recorder(scene, "e", "parent");
    auto* onChild = recorder(scene, "e", "child");
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(onParent, parent);
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(onChild, child);
    scene.dispatcher()->removeEventListenersForTarget(parent);
    EXPECT_FALSE(onParent->isRegistered());
    EXPECT_TRUE(onChild->isRegistered()) << "not recursive";
    // The parent's own listener is already gone, so this call shows that the recursive form still
    // descends to the child.
    scene.dispatcher()->removeEventListenersForTarget(parent, true);
    EXPECT_FALSE(onChild->isRegistered());

    auto* keys = mirel2d::EventListenerKeyboard::create();
    keys->onKeyPressed = [](mirel2d::EventKeyboard::KeyCode, mirel2d::Event*) {};
    scene.dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    auto* focus = mirel2d::EventListenerFocus::create();
    focus->onFocusChanged = [](mirel2d::ui::Widget*, mirel2d::ui::Widget*) {};
    scene.dispatcher()->addEventListenerWithFixedPriority(focus, 1);
    scene.dispatcher()->removeEventListenersForType(EventListener::Type::FOCUS);
    EXPECT_TRUE(focus->isRegistered()) << "focus listeners go only one by one";
    scene.dispatcher()->removeEventListenersForType(EventListener::Type::KEYBOARD);
    EXPECT_FALSE(keys->isRegistered());

    auto* named = recorder(scene, "named", "named");
    scene.dispatcher()->addEventListenerWithFixedPriority(named, 1);
    scene.dispatcher()->removeCustomEventListeners("named");
    EXPECT_FALSE(named->isRegistered());
    scene.dispatcher()->dispatchCustomEvent("e");
    scene.dispatcher()->dispatchCustomEvent("named");
    // Both event names are dispatched once more, so an empty list shows that the removed listeners
    // are unreachable as well as marked unregistered.
    EXPECT_TRUE(scene.heard.empty());
}

TEST(EventDispatchReentrance, ADestroyedNodeTakesItsListenersAlong) {
    EventScene scene;
    // Created directly and not through the scene, so no parent holds it. After the pool is cleared
    // the test has the only reference, and the release below destroys the node.
    Node* node = Node::create();
    node->retain();
    auto* listener = recorder(scene, "e", "gone");
    listener->retain();
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    node->release();
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    // Only the test's reference is left: destroying the node also made the dispatcher release the
    // listener, with no explicit removal.
    EXPECT_EQ(listener->getReferenceCount(), 1U);
    scene.dispatcher()->dispatchCustomEvent("e");
    EXPECT_TRUE(scene.heard.empty());
    listener->release();
}

TEST(EventDispatchReentrance, AnEndingDispatcherReleasesEveryListener) {
    // Made on the heap without a scene, so the test itself decides when the dispatcher ends.
    auto* dispatcher = new mirel2d::EventDispatcher();
    // Uses one of the ids that survive removing all listeners, so this also shows that teardown
    // lets go of those.
    auto* listener = EventListenerCustom::create("event_renderer_recreated", [](EventCustom*) {});
    listener->retain();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    dispatcher->release();
    // Before the release there were three references: the test's, the pool's and the dispatcher's.
    // Two are left here, and clearing the pool leaves one.
    EXPECT_EQ(listener->getReferenceCount(), 2U) << "still in the pool";
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(listener->getReferenceCount(), 1U);
    listener->release();
}

}  // namespace
