/*
 * Tests the listener kinds one by one, along with the records that touch and mouse events keep of
 * their positions. Two tests walk tables of factories that return base pointers, so the same
 * checks run on every kind through the common interface. The others look at cloning, at how points
 * move from current to previous, and at which callback an event triggers. Callbacks report through
 * the scene's shared list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/event_mouse.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "tests/engine/mirel2d/mirel/nodes/event_scene.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using mirel2d::Event;
using mirel2d::EventListener;
using mirel2d::Touch;
using mirel2d::Vec2;
using zubo::testing::CapturedMirelLog;
using zubo::testing::EventScene;

// Returns the base type so that it fits the factory tables. The flag decides whether the listener
// has the began callback, without which it isn't available.
EventListener* oneByOne(bool withBegan) {
    auto* listener = mirel2d::EventListenerTouchOneByOne::create();
    if (withBegan) {
        listener->onTouchBegan = [](Touch*, Event*) { return true; };
    }
    return listener;
}

TEST(EventListenerKinds, AvailabilityFollowsTheCallbacksEachKindNeeds) {
    EventScene scene;
    // Holds a factory and not a listener, so each object is made only when its own case runs.
    struct Case {
        const char* name;
        std::function<EventListener*()> make;
        bool available;
    };
    // The kinds differ in what they need. One-by-one touch needs the began callback, while a
    // single callback is enough for all-at-once touch and for keyboard. Focus and custom listeners
    // need their only one. Mouse and acceleration are available even with none.
    const Case cases[] = {
        {"one-by-one without began", [] { return oneByOne(false); }, false},
        {"one-by-one with began", [] { return oneByOne(true); }, true},
        {"all-at-once without callbacks", [] { return mirel2d::EventListenerTouchAllAtOnce::create(); }, false},
        {"all-at-once with only cancelled",
         [] {
             auto* listener = mirel2d::EventListenerTouchAllAtOnce::create();
             listener->onTouchesCancelled = [](const std::vector<Touch*>&, Event*) {};
             return listener;
         },
         true},
        {"keyboard without callbacks", [] { return mirel2d::EventListenerKeyboard::create(); }, false},
        {"keyboard with released",
         [] {
             auto* listener = mirel2d::EventListenerKeyboard::create();
             listener->onKeyReleased = [](mirel2d::EventKeyboard::KeyCode, Event*) {};
             return listener;
         },
         true},
        {"mouse without callbacks", [] { return mirel2d::EventListenerMouse::create(); }, true},
        {"acceleration without a callback", [] { return mirel2d::EventListenerAcceleration::create(nullptr); }, true},
        {"focus without a callback", [] { return mirel2d::EventListenerFocus::create(); }, false},
        {"custom with an empty callback", [] { return mirel2d::EventListenerCustom::create("c", nullptr); }, false},
        {"custom with a callback",
         [] { return mirel2d::EventListenerCustom::create("c", [](mirel2d::EventCustom*) {}); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventListener* listener = c.make();
        ASSERT_NE(listener, nullptr);
        EXPECT_EQ(listener->checkAvailable(), c.available);
        EXPECT_TRUE(listener->isPaused()) << "made paused";
        EXPECT_FALSE(listener->isRegistered());
        // Every kind reports the size of the base class, even those that add callbacks of their
        // own.
        EXPECT_EQ(listener->GetMemSize(), sizeof(EventListener));
        // Priority 1 is used because 0 would be refused for another reason and hide the
        // availability check.
        scene.dispatcher()->addEventListenerWithFixedPriority(listener, 1);
        EXPECT_EQ(listener->isRegistered(), c.available) << "an unavailable listener is not registered";
    }
}

// C++ runs the derived destructor before the base one, so a kind that logs its own line must show
// it first.
TEST(EventListenerKinds, DestructorsLogTheirOwnLineBeforeTheBasesLine) {
    struct Case {
        const char* name;
        std::function<EventListener*()> make;
        // Null for a kind whose destructor adds no line; then only the base line is expected.
        const char* own;
    };
    // The texts are compared literally, so the acceleration entry's different word order and its
    // full stop in place of a comma are part of the expectation.
    const Case cases[] = {
        {"one-by-one", [] { return oneByOne(true); }, "In the destructor of EventListenerTouchOneByOne, %p"},
        {"all-at-once", [] { return mirel2d::EventListenerTouchAllAtOnce::create(); },
         "In the destructor of EventListenerTouchAllAtOnce, %p"},
        {"acceleration", [] { return mirel2d::EventListenerAcceleration::create(nullptr); },
         "In the destructor of AccelerationEventListener. %p"},
        {"focus", [] { return mirel2d::EventListenerFocus::create(); }, "In the destructor of EventListenerFocus, %p"},
        {"keyboard", [] { return mirel2d::EventListenerKeyboard::create(); }, nullptr},
        {"mouse", [] { return mirel2d::EventListenerMouse::create(); }, nullptr},
        {"custom", [] { return mirel2d::EventListenerCustom::create("c", nullptr); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventListener* listener = c.make();
        // Retaining and then clearing the pool leaves the test with the only reference, so the
        // release further down is what runs the destructor.
        listener->retain();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        std::vector<std::string> expected;
        if (c.own != nullptr) {
            // The expected text is formatted while the listener still exists, since its address is
            // part of the line.
            expected.push_back(mirel2d::formatText(c.own, static_cast<void*>(listener)));
        }
        expected.push_back(mirel2d::formatText("In the destructor of EventListener. %p", static_cast<void*>(listener)));
        // Capture starts after the pool is cleared, so lines from other objects destroyed there
        // can't mix with the two under test.
        CapturedMirelLog log;
        listener->release();
        EXPECT_EQ(log.Texts(), expected);
    }
}

// A clone takes over callbacks, the swallow setting and claimed touches, but neither the
// registration nor the node.
TEST(EventListenerKinds, ClonesCopyTheCallbacksAndTheOneByOneClaims) {
    EventScene scene;
    auto* listener = mirel2d::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&scene](Touch*, Event*) {
        scene.heard.push_back("began");
        return true;
    };
    listener->onTouchEnded = [&scene](Touch*, Event*) { scene.heard.push_back("ended"); };
    listener->setSwallowTouches(true);
    scene.dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene.addNode("n"));
    Touch touch;
    mirel2d::EventTouch began;
    began.setTouches({&touch});
    // A real dispatch is used so that the original gets its claim in the normal way before it is
    // cloned.
    scene.dispatcher()->dispatchEvent(&began);
    ASSERT_EQ(listener->getClaimedTouches(), std::vector<Touch*>{&touch});

    auto* copy = listener->clone();
    ASSERT_NE(copy, listener);
    EXPECT_EQ(copy->getClaimedTouches(), std::vector<Touch*>{&touch});
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_EQ(copy->getAssociatedNode(), nullptr);
    // Called directly, because the copy isn't registered. The copied callbacks still refer to the
    // same scene, so their lines join the one "began" from the dispatch.
    copy->onTouchBegan(&touch, &began);
    copy->onTouchEnded(&touch, &began);
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"began", "began", "ended"}));

    auto* all = mirel2d::EventListenerTouchAllAtOnce::create();
    all->onTouchesMoved = [&scene](const std::vector<Touch*>& touches, Event*) {
        scene.heard.push_back("moved " + std::to_string(touches.size()));
    };
    all->clone()->onTouchesMoved({&touch}, &began);
    auto* keys = mirel2d::EventListenerKeyboard::create();
    keys->onKeyPressed = [&scene](mirel2d::EventKeyboard::KeyCode, Event*) { scene.heard.push_back("key"); };
    keys->clone()->onKeyPressed(mirel2d::EventKeyboard::KeyCode::A, &began);
    auto* custom = mirel2d::EventListenerCustom::create(
        "named", [&scene](mirel2d::EventCustom*) { scene.heard.push_back("custom"); });
    EventListener* customCopy = custom->clone();
    EXPECT_EQ(customCopy->getListenerID(), "named");
    EXPECT_TRUE(customCopy->checkAvailable());
    // Only the copy is registered, never the original, so the single "custom" at the end must come
    // from the clone.
    scene.dispatcher()->addEventListenerWithFixedPriority(customCopy, 1);
    scene.dispatcher()->dispatchCustomEvent("named");
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"began", "began", "ended", "moved 1", "key", "custom"}));
}

TEST(TouchRecord, TheFirstInfoSetsStartAndPreviousPoints) {
    // The window height is needed to turn view points into toolkit points: a y of 60 in the view
    // becomes 720 - 60 = 660.
    mirel2d::Director::getInstance()->setWinSize(mirel2d::Size(1280, 720));
    mirel2d::Director::getInstance()->setProjection(mirel2d::Director::Projection::_2D);
    Touch touch;
    // There is no earlier point at the first call, so start, previous and current all become (10,
    // 20).
    touch.setTouchInfo(4, 10, 20, 0.5, 1.0);
    EXPECT_EQ(touch.getStartLocationInView(), Vec2(10, 20));
    EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(10, 20));
    EXPECT_EQ(touch.getLocationInView(), Vec2(10, 20));
    touch.setTouchInfo(4, 30, 40, 0.6, 1.0);
    // Each call moves the current point to previous. After the third, previous is (30, 40) and the
    // start is still (10, 20).
    touch.setTouchInfo(4, 35, 60, 0.75, 2.0);
    EXPECT_EQ(touch.getId(), 4);
    EXPECT_EQ(touch.getStartLocationInView(), Vec2(10, 20));
    EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(30, 40));
    EXPECT_EQ(touch.getLocationInView(), Vec2(35, 60));
    EXPECT_EQ(touch.getPressure(), 0.75);
    EXPECT_EQ(touch.getMaxPressure(), 2.0);
    // Window y runs down, the toolkit's up.
    EXPECT_EQ(touch.getLocation(), Vec2(35, 660));
    EXPECT_EQ(touch.getStartLocation(), Vec2(10, 700));
    EXPECT_EQ(touch.getPreviousLocation(), Vec2(30, 680));
    // Computed after the flip: 35 - 30 = 5 and 660 - 680 = -20, so moving down the window gives a
    // negative y.
    EXPECT_EQ(touch.getDelta(), Vec2(5, -20));
    // The director is shared by the whole process, so its size and matrices are reset to keep them
    // from reaching other tests.
    mirel2d::Director::getInstance()->setWinSize(mirel2d::Size());
    mirel2d::Director::getInstance()->resetMatrixStack();
}

TEST(TouchRecord, MouseCursorKeepsItsStartAndPreviousPoints) {
    mirel2d::EventMouse mouse(mirel2d::EventMouse::MouseEventType::MOUSE_MOVE);
    // No button has been set yet, and -1 is what the event reports then.
    EXPECT_EQ(mouse.getMouseButton(), -1);
    mouse.setCursorPosition(1, 2);
    EXPECT_EQ(mouse.getPreviousLocationInView(), Vec2(0, 0)) << "unlike a touch, the first point leaves the previous";
    EXPECT_EQ(mouse.getStartLocationInView(), Vec2(1, 2));
    // The second point pushes (1, 2) into previous and leaves the start alone, from here on just
    // as a touch does.
    mouse.setCursorPosition(5, 7);
    mouse.setScrollData(0.5f, -1.5f);
    EXPECT_EQ(mouse.getStartLocationInView(), Vec2(1, 2));
    EXPECT_EQ(mouse.getPreviousLocationInView(), Vec2(1, 2));
    EXPECT_EQ(mouse.getCursorX(), 5.0f);
    EXPECT_EQ(mouse.getCursorY(), 7.0f);
    EXPECT_EQ(mouse.getScrollX(), 0.5f);
    EXPECT_EQ(mouse.getScrollY(), -1.5f);
}

TEST(EventListenerKinds, EachKindCallsTheCallbackItsEventNames) {
    EventScene scene;
    auto note = [&scene](const std::string& what) { scene.heard.push_back(what); };
    auto* keys = mirel2d::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](mirel2d::EventKeyboard::KeyCode code, Event*) {
        note("pressed " + std::to_string(static_cast<int>(code)));
    };
    keys->onKeyReleased = [&](mirel2d::EventKeyboard::KeyCode code, Event*) {
        note("released " + std::to_string(static_cast<int>(code)));
    };
    auto* mouse = mirel2d::EventListenerMouse::create();
    mouse->onMouseDown = [&](Event*) { note("down"); };
    mouse->onMouseUp = [&](Event*) { note("up"); };
    mouse->onMouseMove = [&](Event*) { note("move"); };
    mouse->onMouseScroll = [&](Event*) { note("scroll"); };
    auto* focus = mirel2d::EventListenerFocus::create();
    // Made-up addresses that serve only as two distinct identities. They are compared and never
    // dereferenced.
    auto* w1 = reinterpret_cast<mirel2d::ui::Widget*>(0x1000);
    auto* w2 = reinterpret_cast<mirel2d::ui::Widget*>(0x2000);
    focus->onFocusChanged = [&](mirel2d::ui::Widget* losing, mirel2d::ui::Widget* getting) {
        note(std::string(losing == w1 ? "W1" : "?") + (getting == w2 ? "W2" : "?"));
    };
    auto* tilt = mirel2d::EventListenerAcceleration::create(
        [&](mirel2d::Acceleration* reading, Event*) { note("tilt " + std::to_string(static_cast<int>(reading->z))); });
    int payload = 0;
    auto* custom = mirel2d::EventListenerCustom::create("custom", [&](mirel2d::EventCustom* event) {
        // Compares addresses, so it passes only if the very pointer given at dispatch reaches the
        // callback.
        note(event->getUserData() == &payload ? "custom data" : "custom ?");
    });
    // The element type is spelled out because the five pointers have different types and a bare
    // list could not be deduced. Equal priorities don't matter here, as each listener waits for a
    // different event.
    for (EventListener* listener : std::vector<EventListener*>{keys, mouse, focus, tilt, custom}) {
        scene.dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    mirel2d::EventKeyboard press(mirel2d::EventKeyboard::KeyCode::ENTER, true);
    mirel2d::EventKeyboard release(mirel2d::EventKeyboard::KeyCode::ESCAPE, false);
    scene.dispatcher()->dispatchEvent(&press);
    scene.dispatcher()->dispatchEvent(&release);
    using Mouse = mirel2d::EventMouse::MouseEventType;
    // The last type has no callback, so it is dispatched to show that it triggers none of the
    // four.
    for (Mouse type : {Mouse::MOUSE_DOWN, Mouse::MOUSE_UP, Mouse::MOUSE_MOVE, Mouse::MOUSE_SCROLL, Mouse::MOUSE_NONE}) {
        mirel2d::EventMouse event(type);
        scene.dispatcher()->dispatchEvent(&event);
    }
    mirel2d::EventFocus changed(w1, w2);
    scene.dispatcher()->dispatchEvent(&changed);
    // The third number is the z reading, which the callback cuts to a whole number and reports as
    // "tilt 9".
    mirel2d::EventAcceleration reading({0.0, 0.0, 9.0, 1.0});
    scene.dispatcher()->dispatchEvent(&reading);
    scene.dispatcher()->dispatchCustomEvent("custom", &payload);
    // Ten dispatches give nine lines, because the mouse event without a type adds nothing.
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"pressed 10", "released 6", "down", "up", "move", "scroll", "W1W2",
                                                     "tilt 9", "custom data"}));
}

}  // namespace
