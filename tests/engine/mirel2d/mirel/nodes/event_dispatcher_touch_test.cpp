/*
 * Checks how a touch event travels through one-by-one listeners and then all-at-once listeners,
 * and whether it ends up stopped. The two listener builders write each callback as a line of text
 * into the scene's list. Each call of the dispatch helper sends a fresh event, while the listeners
 * remember their claimed touches between calls, so a began followed by a moved on the same touch
 * objects forms one gesture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "tests/engine/mirel2d/mirel/nodes/event_scene.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using mirel2d::Event;
using mirel2d::EventListenerTouchAllAtOnce;
using mirel2d::EventListenerTouchOneByOne;
using mirel2d::EventTouch;
using mirel2d::Node;
using mirel2d::Touch;
using zubo::testing::EventScene;
using Code = EventTouch::EventCode;

// Three touches whose ids equal their index. Listeners remember claimed touches by pointer, so a
// test has to use the same instance from began to ended.
struct Fingers {
    Fingers() {
        for (int i = 0; i < 3; ++i) {
            touches[i].setTouchInfo(i, 10.0f * i, 0, 0, 0);
        }
    }
    // The pointers lead into this object's own array, so they are valid only while it lives.
    std::vector<Touch*> all() { return {&touches[0], &touches[1], &touches[2]}; }
    Touch touches[3];
};

// Joins the ids without a separator, which stays readable because they are single digits: the
// first and third touch give "02".
std::string names(const std::vector<Touch*>& touches) {
    std::string text;
    for (Touch* touch : touches) {
        text += std::to_string(touch->getId());
    }
    return text;
}

// Answers whether the event was stopped, as the view tells the engine.
bool dispatchTouches(EventScene& scene, Code code, const std::vector<Touch*>& touches) {
    // Built anew for each call, so a stop from an earlier dispatch can't leak into this answer.
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    scene.dispatcher()->dispatchEvent(&event);
    // Checked after every dispatch made through this helper. A depth left above zero would make
    // later additions and removals wait as if a dispatch were still running.
    EXPECT_EQ(scene.dispatcher()->getDispatchDepth(), 0);
    return event.isStopped();
}

// Claims the touches with the given ids and reports what it hears.
EventListenerTouchOneByOne* claimer(EventScene& scene, const std::string& name, const std::string& claims,
                                    bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The name and claims are copied because the callback runs after the builder has returned,
    // when references to its parameters could dangle. The scene is shared by reference.
    listener->onTouchBegan = [&scene, name, claims](Touch* touch, Event* event) {
        scene.heard.push_back(name + " began " + std::to_string(touch->getId()) + " on " +
                              (event->getCurrentTarget() != nullptr ? event->getCurrentTarget()->getName() : "-"));
        // Looks for the id's digit in the claims text, so "02" claims touches 0 and 2 but not 1.
        // This works only for single-digit ids.
        return claims.find(std::to_string(touch->getId())) != std::string::npos;
    };
    // Makes the callback for one phase. The inner lambda copies what it needs since this helper is
    // gone when it runs; the phase word is a string literal and stays valid.
    const auto report = [&scene, name](const char* what) {
        return [&scene, name, what](Touch* touch, Event*) {
            scene.heard.push_back(name + " " + what + " " + std::to_string(touch->getId()));
        };
    };
    listener->onTouchMoved = report("moved");
    listener->onTouchEnded = report("ended");
    listener->onTouchCancelled = report("cancelled");
    return listener;
}

// Logs the touch list exactly as it arrives, so a swallowed touch shows up as a missing digit.
EventListenerTouchAllAtOnce* gatherer(EventScene& scene) {
    auto* listener = EventListenerTouchAllAtOnce::create();
    const auto report = [&scene](const char* what) {
        return [&scene, what](const std::vector<Touch*>& touches, Event*) {
            scene.heard.push_back(std::string("all ") + what + " " + names(touches));
        };
    };
    listener->onTouchesBegan = report("began");
    listener->onTouchesMoved = report("moved");
    listener->onTouchesEnded = report("ended");
    listener->onTouchesCancelled = report("cancelled");
    return listener;
}

// Touch 1 is swallowed by the button, leaving 0 and 2 for the other listener. The event still
// counts as stopped, although the remaining touches were delivered.
TEST(EventDispatchTouches, SwallowingTrimsTheAllAtOnceListAndStopsTheEvent) {
    EventScene scene;
    Fingers fingers;
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(claimer(scene, "button", "1", true),
                                                               scene.addNode("button"));
    scene.dispatcher()->addEventListenerWithFixedPriority(gatherer(scene), 1);
    EXPECT_TRUE(dispatchTouches(scene, Code::BEGAN, fingers.all()));
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"button began 0 on button", "button began 1 on button",
                                                     "button began 2 on button", "all began 02"}));
    scene.heard.clear();
    // On a move the button hears only its claimed touch 1. That touch is again kept from the
    // all-at-once list, and the event is again stopped.
    EXPECT_TRUE(dispatchTouches(scene, Code::MOVED, fingers.all()));
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"button moved 1", "all moved 02"}));
}

TEST(EventDispatchTouches, WithoutASwallowingListenerTheEventGoesOn) {
    EventScene scene;
    Fingers fingers;
    // Claims every touch but doesn't swallow, so the list passes on whole and the event isn't
    // stopped.
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(claimer(scene, "a", "012", false), scene.addNode("a"));
    scene.dispatcher()->addEventListenerWithFixedPriority(gatherer(scene), 1);
    EXPECT_FALSE(dispatchTouches(scene, Code::BEGAN, {&fingers.touches[0], &fingers.touches[1]}));
    EXPECT_EQ(scene.heard.back(), "all began 01");
}

// The stop must not depend on an all-at-once listener being there. The second dispatch holds only
// touch 2, which nobody claims, so it goes on.
TEST(EventDispatchTouches, ASwallowedTouchStopsTheEventWithoutAllAtOnceListeners) {
    EventScene scene;
    Fingers fingers;
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(claimer(scene, "top", "0", true), scene.addNode("top"));
    EXPECT_TRUE(dispatchTouches(scene, Code::BEGAN, fingers.all()));
    EXPECT_FALSE(dispatchTouches(scene, Code::BEGAN, {&fingers.touches[2]}));
}

TEST(EventDispatchTouches, AOneByOneListenerHearsOnlyTheTouchesItClaimed) {
    EventScene scene;
    Fingers fingers;
    auto* listener = claimer(scene, "l", "02", false);
    scene.dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    dispatchTouches(scene, Code::BEGAN, fingers.all());
    // Discards the began lines, which exist for all three touches because each one is offered
    // before any is claimed.
    scene.heard.clear();
    dispatchTouches(scene, Code::MOVED, fingers.all());
    dispatchTouches(scene, Code::ENDED, {&fingers.touches[0], &fingers.touches[1]});
    dispatchTouches(scene, Code::CANCELLED, fingers.all());
    // Touches 0 and 2 are claimed. The end event carries 0 and 1, so only 0 is reported and
    // dropped; the cancel then finds only 2 left.
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"l moved 0", "l moved 2", "l ended 0", "l cancelled 2"}));
    EXPECT_TRUE(listener->getClaimedTouches().empty());
    scene.heard.clear();
    dispatchTouches(scene, Code::MOVED, fingers.all());
    EXPECT_TRUE(scene.heard.empty()) << "an ended touch is no longer claimed";
}

// Leaves the dispatch by each early exit in turn and checks that registration and removal still
// act at once afterwards.
TEST(EventDispatchTouches, EveryPathLeavesTheDepthAtZero) {
    EventScene scene;
    Fingers fingers;
    // No touch listeners at all: the earliest exit.
    EXPECT_FALSE(dispatchTouches(scene, Code::BEGAN, fingers.all()));
    auto* later = claimer(scene, "later", "0", false);
    scene.dispatcher()->addEventListenerWithFixedPriority(later, 1);
    EXPECT_TRUE(scene.dispatcher()->hasListenersForID(EventListenerTouchOneByOne::LISTENER_ID))
        << "a registration after the early exit is not deferred";

    // Stopped by a one-by-one listener, then by an all-at-once one.
    auto* stopper = EventListenerTouchOneByOne::create();
    // Stops the event without claiming the touch. At priority -1 it runs before the listener at 1,
    // so that one hears nothing.
    stopper->onTouchBegan = [](Touch*, Event* event) {
        event->stopPropagation();
        return false;
    };
    scene.dispatcher()->addEventListenerWithFixedPriority(stopper, -1);
    scene.heard.clear();
    EXPECT_TRUE(dispatchTouches(scene, Code::BEGAN, fingers.all()));
    EXPECT_TRUE(scene.heard.empty());
    // Has to go before the next step, or it would stop the event first and the all-at-once exit
    // would not be reached.
    scene.dispatcher()->removeEventListener(stopper);
    auto* allStopper = EventListenerTouchAllAtOnce::create();
    allStopper->onTouchesBegan = [](const std::vector<Touch*>&, Event* event) { event->stopPropagation(); };
    scene.dispatcher()->addEventListenerWithFixedPriority(allStopper, 1);
    // The remaining one-by-one listener claims touch 0 but doesn't swallow, so the stop can come
    // only from the all-at-once callback.
    EXPECT_TRUE(dispatchTouches(scene, Code::BEGAN, fingers.all()));
    scene.dispatcher()->removeEventListener(allStopper);

    // A removal after those exits is carried out at once.
    scene.dispatcher()->removeEventListener(later);
    EXPECT_FALSE(scene.dispatcher()->hasListenersForID(EventListenerTouchOneByOne::LISTENER_ID));
    EXPECT_FALSE(scene.dispatcher()->hasListenersForID(EventListenerTouchAllAtOnce::LISTENER_ID));
}

TEST(EventDispatchTouches, ThePassingLogNamesTheSwallowingNodesPath) {
    EventScene scene;
    Fingers fingers;
    scene.root->setName("root");
    // The inner call runs first, placing the panel under the root and then the button under the
    // panel. This gives the logged path three levels.
    Node* button = scene.addNode("button", 0, scene.addNode("panel"));
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(claimer(scene, "b", "0", true), button);
    zubo::testing::CapturedMirelLog log;
    dispatchTouches(scene, Code::BEGAN, {&fingers.touches[0]});
    EXPECT_FALSE(log.Contains("swallow_node"));
    scene.dispatcher()->setShowPassingLog(true);
    dispatchTouches(scene, Code::BEGAN, {&fingers.touches[1]});
    EXPECT_FALSE(log.Contains("swallow_node")) << "a touch not claimed";
    // The line appears only when the log is switched on and a touch is really swallowed. The path
    // runs from the swallowing node up to the root, with a slash after each name.
    dispatchTouches(scene, Code::BEGAN, {&fingers.touches[0]});
    EXPECT_EQ(log.Count("oneByOneListeners swallow_node=button/panel/root/"), 1U);
}

}  // namespace
