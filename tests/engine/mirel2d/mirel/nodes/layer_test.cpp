/*
 * Puts layers and multiplexes under a test window's scene and checks what they register, hear and
 * show. The window feeds in touches, the scene's dispatcher carries keys and acceleration, and a
 * recording script engine turns what a layer forwards into short strings compared in order. The
 * script type decides whether a layer forwards an event, so two tests repeat their whole run for
 * types 0, 1 and 3.
 */
#include "engine/mirel2d/mirel/nodes/layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/layer_multiplex.h"
#include "engine/mirel2d/mirel/nodes/script_event_data.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/recording_script_engine.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::ScopedScriptEngine;
using zubo::testing::UiWindow;
using ListenerType = EventListener::Type;

// The listener a layer registers for each touch mode and swallowing, switched on before or after
// the mode is set; a change while on rebuilds the listener, while off it is only stored.
TEST(MirelLayer, TouchListenerFollowsModeAndSwallowing) {
    UiWindow window;
    struct Case {
        Layer::TouchMode mode;
        bool swallows;
        ListenerType type;
    };
    const Case cases[] = {
        {Layer::TOUCH_DISPATCHMODE_ALL_AT_ONCE, true, ListenerType::TOUCH_ALL_AT_ONCE},
        {Layer::TOUCH_DISPATCHMODE_ALL_AT_ONCE, false, ListenerType::TOUCH_ALL_AT_ONCE},
        {Layer::TOUCH_DISPATCHMODE_ONE_BY_ONE, true, ListenerType::TOUCH_ONE_BY_ONE},
        {Layer::TOUCH_DISPATCHMODE_ONE_BY_ONE, false, ListenerType::TOUCH_ONE_BY_ONE},
    };
    for (const Case& c : cases) {
        for (bool enableFirst : {false, true}) {
            SCOPED_TRACE(std::to_string(c.mode) + (c.swallows ? " swallowing" : "") + (enableFirst ? " on first" : ""));
            Layer* layer = Layer::create();
            window.scene->root->addChild(layer);
            EXPECT_FALSE(layer->isTouchEnabled());
            EXPECT_EQ(layer->getTouchMode(), Layer::TOUCH_DISPATCHMODE_ALL_AT_ONCE);
            EXPECT_TRUE(layer->isSwallowsTouches());
            if (enableFirst) {
                layer->setTouchEnabled(true);
            }
            EventListener* before = layer->getTouchListener();
            layer->setTouchMode(c.mode);
            layer->setSwallowsTouches(c.swallows);
            // A new layer is all at once and swallowing, so the first case changes nothing and
            // must keep the very same listener. The second changes just the swallowing flag, and
            // even there the listener must be replaced although its type stays all at once.
            const bool changed = c.mode != Layer::TOUCH_DISPATCHMODE_ALL_AT_ONCE || !c.swallows;
            if (enableFirst) {
                EXPECT_EQ(layer->getTouchListener() != before, changed);
                if (changed) {
                    EXPECT_FALSE(before != nullptr && before->isRegistered());
                }
            } else {
                EXPECT_EQ(layer->getTouchListener(), nullptr);
                // The listener built here must already carry the mode and swallowing stored above;
                // the shared checks below confirm it for both orders.
                layer->setTouchEnabled(true);
            }
            EventListener* listener = layer->getTouchListener();
            ASSERT_NE(listener, nullptr);
            EXPECT_EQ(listener->getType(), c.type);
            EXPECT_EQ(listener->getAssociatedNode(), layer);
            if (c.type == ListenerType::TOUCH_ONE_BY_ONE) {
                EXPECT_EQ(static_cast<EventListenerTouchOneByOne*>(listener)->isSwallowTouches(), c.swallows);
            }
            // Switching off has to clear the layer's pointer and also unregister the listener,
            // which is why the old pointer is kept and asked.
            layer->setTouchEnabled(false);
            EXPECT_EQ(layer->getTouchListener(), nullptr);
            EXPECT_FALSE(listener->isRegistered());
            layer->removeFromParent();
        }
    }
}

// Keys and readings reach the layer's handlers while their switches are on, and reach the script
// engine for any script type but 0; nothing is heard once switched off.
TEST(MirelLayer, KeyboardAndAccelerationSwitches) {
    // Types 1 and 3 must behave alike here, unlike in the touch test below.
    for (int32_t kind : {0, 1, 3}) {
        SCOPED_TRACE(kind);
        UiWindow window;
        ScopedScriptEngine script(kind);
        std::vector<std::string> records;
        script.engine().inspectEvent = [&records](const ScriptEvent& event) {
            if (event.type == ScriptEventType::kKeypad) {
                auto* data = static_cast<ScriptKeypadEventData*>(event.data);
                records.push_back("key " + std::to_string(data->keyCode));
            } else if (event.type == ScriptEventType::kAccelerometer) {
                auto* data = static_cast<ScriptAccelerationEventData*>(event.data);
                records.push_back("acceleration " + std::to_string(static_cast<int>(data->acceleration->x)));
            }
        };
        Layer* layer = Layer::create();
        window.scene->root->addChild(layer);
        layer->setKeyboardEnabled(true);
        layer->setAccelerometerEnabled(true);
        EXPECT_TRUE(layer->isKeypadEnabled());
        ASSERT_NE(layer->getKeyboardListener(), nullptr);
        ASSERT_NE(layer->getAccelerationListener(), nullptr);
        EXPECT_EQ(layer->getAccelerationListener()->getType(), ListenerType::ACCELERATION);

        EventDispatcher* dispatcher = window.scene->dispatcher();
        // Press and release use different keys, so the code in a record tells which event it came
        // from. Together they yield a single key record, so one of the two is not forwarded.
        EventKeyboard pressed(EventKeyboard::KeyCode::PAUSE, true);
        EventKeyboard released(EventKeyboard::KeyCode::SCROLL_LOCK, false);
        Acceleration reading;
        reading.x = 3.0;
        EventAcceleration acceleration(reading);
        dispatcher->dispatchEvent(&pressed);
        dispatcher->dispatchEvent(&released);
        dispatcher->dispatchEvent(&acceleration);
        const std::vector<std::string> heard =
            kind == 0 ? std::vector<std::string>{} : std::vector<std::string>{"key 2", "acceleration 3"};
        EXPECT_EQ(records, heard);

        // Turns off by the keypad name what was turned on by the keyboard name; both act on the
        // same listener.
        layer->setKeypadEnabled(false);
        layer->setAccelerometerEnabled(false);
        EXPECT_EQ(layer->getKeyboardListener(), nullptr);
        EXPECT_EQ(layer->getAccelerationListener(), nullptr);
        dispatcher->dispatchEvent(&released);
        dispatcher->dispatchEvent(&acceleration);
        EXPECT_EQ(records, heard);
    }
}

// Touch handlers: without script type 1 a began touch is claimed and nothing is sent; with it
// every touch goes to the script engine with its action code, and the engine's answer decides the
// claim.
TEST(MirelLayer, TouchScriptEventsOnlyForScriptTypeOne) {
    for (int32_t kind : {0, 1, 3}) {
        SCOPED_TRACE(kind);
        UiWindow window;
        ScopedScriptEngine script(kind);
        std::vector<std::string> records;
        script.engine().inspectEvent = [&records](const ScriptEvent& event) {
            if (event.type == ScriptEventType::kTouch) {
                records.push_back("touch " +
                                  std::to_string(static_cast<ScriptTouchEventData*>(event.data)->actionType));
            } else if (event.type == ScriptEventType::kTouches) {
                auto* data = static_cast<ScriptTouchesEventData*>(event.data);
                records.push_back("touches " + std::to_string(data->actionType) + " x" +
                                  std::to_string(data->touches->size()));
            }
        };
        Layer* layer = Layer::create();
        window.scene->root->addChild(layer);
        layer->setTouchEnabled(true);
        EXPECT_FALSE(window.began(1, 10, 10));
        window.moved(1, 12, 10);
        window.ended(1, 12, 10);
        window.began(2, 10, 10);
        window.cancelled(2, 10, 10);

        // Changing the mode while on replaces the listener, so touches from here on are recorded
        // as "touch" and no longer as "touches".
        layer->setTouchMode(Layer::TOUCH_DISPATCHMODE_ONE_BY_ONE);
        script.engine().eventAnswer = 0;
        // For type 1 an answer of 0 refuses the touch, so finger 3 leaves a lone "touch 0" and its
        // end is not delivered.
        const bool claimedAtZero = window.began(3, 10, 10);
        window.ended(3, 10, 10);
        // -1 is not 0 and counts as a claim, so finger 4 is followed through its move and cancel.
        script.engine().eventAnswer = -1;
        const bool claimedAtMinusOne = window.began(4, 10, 10);
        window.moved(4, 11, 10);
        window.cancelled(4, 11, 10);
        // Codes follow the calls: 0 began, 1 moved, 2 ended, 3 cancelled. The first five records
        // come from fingers 1 and 2, the sixth from the refused finger 3 and the last three from
        // finger 4.
        if (kind == 1) {
            EXPECT_EQ(records, (std::vector<std::string>{"touches 0 x1", "touches 1 x1", "touches 2 x1", "touches 0 x1",
                                                         "touches 3 x1", "touch 0", "touch 0", "touch 1", "touch 3"}));
            EXPECT_FALSE(claimedAtZero);
        } else {
            // Types 0 and 3 claim the touch even with an answer of 0, because the script engine is
            // not asked.
            EXPECT_TRUE(records.empty());
            EXPECT_TRUE(claimedAtZero);
        }
        EXPECT_TRUE(claimedAtMinusOne);
    }
}

// A multiplex shows one of its layers; an index past the list and a released entry are refused
// with a log line and change nothing.
TEST(MirelLayerMultiplex, SwitchesRefuseMissingLayers) {
    struct Multiplex : LayerMultiplex {};
    UiWindow window;
    CapturedMirelLog log;
    // Made with new, so the test holds its own reference and gives it back at the end.
    auto* multiplex = new Multiplex();
    multiplex->init();
    window.scene->root->addChild(multiplex);
    Layer* layers[3] = {Layer::create(), Layer::create(), Layer::create()};
    for (Layer* layer : layers) {
        multiplex->addLayer(layer);
    }
    multiplex->switchTo(1);
    EXPECT_EQ(multiplex->getChildren().size(), 1u);
    EXPECT_EQ(multiplex->getChildren().at(0), layers[1]);

    // Indices run from 0 to 2, so 3 is the first one past the list.
    multiplex->switchTo(3);
    EXPECT_TRUE(log.Contains("LayerMultiplex: layer 3 out of range (3 layers)"));
    EXPECT_EQ(multiplex->getChildren().at(0), layers[1]);

    // The multiplex gives up layer 1 in the next call; this reference keeps it readable for the
    // checks that follow.
    layers[1]->retain();
    multiplex->switchToAndReleaseMe(2);
    EXPECT_EQ(multiplex->getChildren().at(0), layers[2]);
    // The slot is set to null and not erased, so layers 0 and 2 keep their indices.
    EXPECT_EQ(multiplex->getLayers()[1], nullptr);
    // Ours and the autorelease pool's.
    EXPECT_EQ(layers[1]->getReferenceCount(), 2u);
    EXPECT_EQ(layers[1]->getParent(), nullptr);
    layers[1]->release();

    // Index 1 is still in range but its slot is empty, which is a separate refusal with its own
    // message.
    multiplex->switchTo(1);
    EXPECT_TRUE(log.Contains("LayerMultiplex: layer 1 was released"));
    // Layer 2 is the one showing now. Releasing it while switching to it would leave nothing to
    // show, so it stays both the child and the enabled layer.
    multiplex->switchToAndReleaseMe(2);
    EXPECT_TRUE(log.Contains("LayerMultiplex: layer 2 cannot replace itself when released"));
    ASSERT_EQ(multiplex->getChildren().size(), 1u);
    EXPECT_EQ(multiplex->getChildren().at(0), layers[2]);
    EXPECT_EQ(multiplex->getEnabledLayer(), 2u);

    multiplex->switchTo(0);
    EXPECT_EQ(multiplex->getChildren().at(0), layers[0]);
    multiplex->removeFromParent();
    multiplex->release();
}

}  // namespace
}  // namespace mirel2d
