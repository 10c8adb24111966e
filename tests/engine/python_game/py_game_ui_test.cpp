/*
 * Feeds input events straight into the PyGameUI layer and compares the script calls that come out,
 * in order and with their printed arguments. Most tests start the game with StartScripts first and
 * use the one shared PyGameUI instance, which also holds the set of tracked touches. Keys, mouse,
 * touches, gestures and the virtual keyboard each have their own message form, and several touch
 * and gesture events add mouse messages. The last test uses a separate layer with no engine behind
 * it.
 */
#include <Python.h>

#include "engine/python_game/py_game_ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/python/python_options.h"
#include "tests/engine/python_game/py_game_fixture.h"

namespace zubo::pyclient::testing {
namespace {

using Calls = std::vector<std::string>;
using toolkit::GestureEvent;
using toolkit::Point;
using toolkit::Touch;
using toolkit::TouchEvent;
using toolkit::TouchList;

// Fields not set here keep their defaults, which the expected tuples show as zeros and False.
std::shared_ptr<Touch> MakeTouch(int32_t id, Point position) {
    auto touch = std::make_shared<Touch>();
    touch->id = id;
    touch->position = position;
    return touch;
}

class PyGameUITest : public PyGameFixture {
protected:
    // Empties the call list after start-up, so each test begins with no recorded calls.
    void StartScripts() {
        ASSERT_TRUE(StartGame());
        TakeCalls();
    }

    PyGameUI& ui = PyGameUI::Instance();
    TouchEvent touchEvent{TouchEvent::kBegan};
};

TEST_F(PyGameUITest, KeysAndTheMouseBecomeScriptMessages) {
    struct Input {
        const char* name;
        std::function<bool(PyGameUI&)> send;
        bool taken;
        Calls calls;
    };
    // The expected lists fix the order: the position goes out before the button message, so a
    // script handling the button already knows where the pointer is. The editor data holds a zero
    // byte and passes its length 4, so 'ab\x00c' arrives whole and is not cut at the zero. The
    // character event is the one input that is not taken and calls nothing.
    const Input inputs[] = {
        {"key down", [](PyGameUI& ui) { return ui.OnKeyDown(65, 0x1, 0); }, true, {"('on_key_msg', 4, 65)"}},
        {"key up", [](PyGameUI& ui) { return ui.OnKeyUp(65, 0x1); }, true, {"('on_key_msg', 5, 65)"}},
        {"editor data",
         [](PyGameUI& ui) { return ui.OnData(7, "ab\0c", 4); },
         true,
         {"('on_editor_msg', 7, 'ab\\x00c')"}},
        {"move",
         [](PyGameUI& ui) {
             return ui.OnMouseMove(0, {3, 4});
         },
         true,
         {"('set_mouse_pos', 3, 4)"}},
        {"double click",
         [](PyGameUI& ui) {
             // The last argument is the click count: 2 gives message 7, while the single click
             // below gives message 8.
             return ui.OnMouseClick(1, 0, {5, 6}, 2);
         },
         true,
         {"('set_mouse_pos', 5, 6)", "('on_mouse_msg', 7, 1)"}},
        {"click",
         [](PyGameUI& ui) {
             return ui.OnMouseClick(2, 0, {5, 6}, 1);
         },
         true,
         {"('set_mouse_pos', 5, 6)", "('on_mouse_msg', 8, 2)"}},
        {"triple click",
         [](PyGameUI& ui) {
             // A count of 3 matches neither click message, so the position alone is sent, yet the
             // event still counts as taken.
             return ui.OnMouseClick(1, 0, {5, 6}, 3);
         },
         true,
         {"('set_mouse_pos', 5, 6)"}},
        {"down",
         [](PyGameUI& ui) {
             return ui.OnMouseDown(2, 0, {7, 8});
         },
         true,
         {"('set_mouse_pos', 7, 8)", "('on_mouse_msg', 1, 2)"}},
        {"up",
         [](PyGameUI& ui) {
             return ui.OnMouseUp(4, 0, {7, 8});
         },
         true,
         {"('set_mouse_pos', 7, 8)", "('on_mouse_msg', 2, 4)"}},
        {"drag",
         [](PyGameUI& ui) {
             return ui.OnMouseDrag(1, 0, {9, 10});
         },
         true,
         {"('set_mouse_pos', 9, 10)"}},
        {"wheel",
         [](PyGameUI& ui) {
             // The wheel sends no position, so {1, 1} appears nowhere in the call. The signed
             // delta -120 passes through unchanged and the flags 0x40 arrive as 64.
             return ui.OnMouseWheel(0x40, {1, 1}, -120);
         },
         true,
         {"('on_mouse_wheel', 3, -120, 64)"}},
        {"drag lost",
         [](PyGameUI& ui) {
             // Losing the drag sends message 10 with the button and leaves the pointer position
             // alone. Lost touches give the same message with button 1.
             return ui.OnMouseDragLost(2, 0, {1, 1});
         },
         true,
         {"('on_mouse_msg', 10, 2)"}},
        {"touches lost",
         [](PyGameUI& ui) { return ui.OnTouchesLost({}, TouchEvent(TouchEvent::kMoved)); },
         true,
         {"('on_mouse_msg', 10, 1)"}},
        {"pointer taken",
         [](PyGameUI& ui) {
             ui.OnPointerTaken({11, 12});
             return true;
         },
         true,
         {"('set_mouse_pos', 11, 12)"}},
        {"character", [](PyGameUI& ui) { return ui.OnChar(toolkit::CharEvent(u'a')); }, false, {}},
    };
    StartScripts();
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        EXPECT_EQ(input.send(ui), input.taken);
        EXPECT_EQ(TakeCalls(), input.calls);
    }
    EXPECT_TRUE(Logged(-10, "[PyGameUI]mouse pos(3, 4)\n"));
    EXPECT_TRUE(Logged(-10, "[PyGameUI]mouse pos(9, 10)\n"));
}

TEST_F(PyGameUITest, TouchesReachTheScriptsOnlyWhileTracked) {
    StartScripts();
    // Sets each field to a value of its own, so that two swapped fields in the tuple would show.
    // The tuple's order is id, position, previous position, tap count, primary, phase, pressure,
    // timestamp; 0.5 and 1.25 are exact as floats and so print without rounding digits.
    auto first = MakeTouch(7, {10, 20});
    first->previous = {1, 2};
    first->tapCount = 1;
    first->primary = true;
    first->phase = 3;
    first->pressure = 0.5f;
    first->timestamp = 1.25f;
    auto second = MakeTouch(9, {30, 40});
    auto stranger = MakeTouch(11, {50, 60});

    EXPECT_TRUE(ui.OnTouchesBegan({first, second}, touchEvent));
    // Both touches go over in one list, but the mouse follows the first one alone: position (10,
    // 20), then message 1 with button 1.
    EXPECT_EQ(TakeCalls(), (Calls{"('on_touches_began', [(7, 10, 20, 1, 2, 1, True, 3, 0.5, 1.25), "
                                  "(9, 30, 40, 0, 0, 0, False, 0, 0.0, 0.0)])",
                                  "('set_mouse_pos', 10, 20)", "('on_mouse_msg', 1, 1)"}));
    EXPECT_EQ(ui.GetTrackedTouches(), (std::set<uint32_t>{7, 9}));

    EXPECT_TRUE(ui.OnTouchesMoved({second}, touchEvent));
    EXPECT_EQ(TakeCalls(),
              (Calls{"('on_touches_moved', [(9, 30, 40, 0, 0, 0, False, 0, 0.0, 0.0)])", "('set_mouse_pos', 30, 40)"}));
    // A touch that never began moves only the pointer.
    EXPECT_TRUE(ui.OnTouchesMoved({stranger, second}, touchEvent));
    // The tracked touch 9 is in this list too, yet no on_touches_moved is sent. The stranger
    // stands first, and the pointer takes its position (50, 60).
    EXPECT_EQ(TakeCalls(), (Calls{"('set_mouse_pos', 50, 60)"}));
    // And its end is nobody's business here.
    EXPECT_FALSE(ui.OnTouchesEnded({stranger}, touchEvent));
    EXPECT_EQ(TakeCalls(), Calls{});

    EXPECT_TRUE(ui.OnTouchesEnded({first}, touchEvent));
    EXPECT_EQ(TakeCalls(), (Calls{"('on_touches_ended', [(7, 10, 20, 1, 2, 1, True, 3, 0.5, 1.25)])",
                                  "('set_mouse_pos', 10, 20)", "('on_mouse_msg', 2, 1)"}));
    // Ending touch 7 removes that id and leaves 9 tracked, so the ids are kept apart and the set
    // is not simply emptied.
    EXPECT_EQ(ui.GetTrackedTouches(), (std::set<uint32_t>{9}));
    // Ended once, the touch is no longer tracked.
    EXPECT_FALSE(ui.OnTouchesEnded({first}, touchEvent));
    EXPECT_EQ(TakeCalls(), Calls{});

    EXPECT_TRUE(ui.OnTouchesCancelled({second}, touchEvent));
    // Unlike an end, a cancel sends neither a position nor a button-up message.
    EXPECT_EQ(TakeCalls(), (Calls{"('on_touches_cancelled', [(9, 30, 40, 0, 0, 0, False, 0, 0.0, 0.0)])"}));
    EXPECT_TRUE(ui.GetTrackedTouches().empty());
    // After the cancel, touch 9 is treated like one that never began: its move is taken and sets
    // the pointer, but the touch scripts hear nothing.
    EXPECT_TRUE(ui.OnTouchesMoved({second}, touchEvent));
    EXPECT_EQ(TakeCalls(), (Calls{"('set_mouse_pos', 30, 40)"}));
}

TEST_F(PyGameUITest, WithThreadSupportTouchesAreHandedOverUnderTheLockAndItIsGivenBack) {
    // The option is needed while start-up runs and is put back at once, so that it does not stay
    // on for later tests.
    python::ThreadEnableOption().value = true;
    StartScripts();
    python::ThreadEnableOption().value = false;
    // Null means that no thread holds the interpreter lock. The touch call must therefore take the
    // lock before it builds Python objects, and the same check afterwards proves that it was
    // released.
    EXPECT_EQ(_PyThreadState_Current, nullptr);
    EXPECT_TRUE(ui.OnTouchesBegan({MakeTouch(1, {2, 3})}, touchEvent));
    EXPECT_EQ(TakeCalls(), (Calls{"('on_touches_began', [(1, 2, 3, 0, 0, 0, False, 0, 0.0, 0.0)])",
                                  "('set_mouse_pos', 2, 3)", "('on_mouse_msg', 1, 1)"}));
    EXPECT_EQ(_PyThreadState_Current, nullptr);
}

TEST_F(PyGameUITest, GesturesGoOverAsTwelveValuesAndTapsAlsoClick) {
    struct Case {
        const char* name;
        int32_t type;
        float x;
        float y;
        const char* position;
        Calls extra;
    };
    // Positions become integers by dropping the fraction: 12.75 gives 12 and -3.5 gives -3, not
    // -4. A value beyond the 32-bit range is held at the limit, so 1e20 gives 2147483647, and NaN
    // gives 0. The pinch adds no mouse message.
    const Case cases[] = {
        {"tap", GestureEvent::kTap, 12.75f, -3.5f, "12, -3", {"('on_mouse_msg', 8, 1)"}},
        {"double tap", GestureEvent::kDoubleTap, 0.0f, 0.0f, "0, 0", {"('on_mouse_msg', 7, 1)"}},
        {"pinch", 0x20, 1e20f, std::numeric_limits<float>::quiet_NaN(), "2147483647, 0", {}},
    };
    StartScripts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureEvent event(GestureEvent::kRecognized);
        event.type = c.type;
        event.state = 2;
        event.touchCount = 1;
        event.x = c.x;
        event.y = c.y;
        event.scale = 1.5f;
        event.rotation = 0.25f;
        event.velocity = 2.0f;
        event.velocityX = 1.0f;
        event.velocityY = -1.0f;
        event.direction = 6;
        // The type is printed in decimal, so 0x20 appears as 32. The leading 3 is the same in all
        // three calls below, because they pass the same event.
        const std::string values =
            "(3, " + std::to_string(c.type) + ", 2, 1, " + c.position + ", 1.5, 0.25, 2.0, 1.0, -1.0, 6)";
        EXPECT_TRUE(ui.OnGestureBegan(event));
        EXPECT_TRUE(ui.OnGesture(event));
        EXPECT_TRUE(ui.OnGestureEnded(event));
        Calls expected = {"('on_gesture_began', " + values + ")", "('on_gesture', " + values + ")"};
        // The click belongs to OnGesture, so it must come after on_gesture and before
        // on_gesture_ended.
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        expected.push_back("('on_gesture_ended', " + values + ")");
        EXPECT_EQ(TakeCalls(), expected);
    }
}

TEST_F(PyGameUITest, TheVirtualKeyboardSendsItsRectangleOrNone) {
    StartScripts();
    EXPECT_TRUE(ui.OnVirtualKeyboardShow("0, 412.5, 1080, 507.25", "ignored"));
    // Text that does not parse still reports a shown keyboard, with a rectangle of four zeros.
    // None is kept for hiding, so scripts can tell the two apart.
    EXPECT_TRUE(ui.OnVirtualKeyboardShow("not a rectangle", ""));
    EXPECT_TRUE(ui.OnVirtualKeyboardHide());
    EXPECT_EQ(TakeCalls(), (Calls{"('on_vkb', (0.0, 412.5, 1080.0, 507.25))", "('on_vkb', (0.0, 0.0, 0.0, 0.0))",
                                  "('on_vkb', None)"}));
}

TEST_F(PyGameUITest, TheGameAddsTheLayerAsNotPassingThrough) {
    StartScripts();
    EXPECT_STREQ(ui.GetName(), "pygame");
    EXPECT_FALSE(ui.IsPassThrough());
    ui.Attach(true);
    EXPECT_TRUE(ui.IsPassThrough());
    // The layer is shared by the whole process, so the setting that the game made is restored.
    ui.Attach(false);
}

// Uses no fixture and clears the engine interfaces, so there is no game to pass messages to. The
// layer must still give its usual answers and keep its touch set right.
TEST(PyGameUIWithoutScriptsTest, AnswersAndTracksTouchesButCallsNothing) {
    ClearEngineInterfaces();
    PyGameUI ui;
    TouchEvent event(TouchEvent::kBegan);
    EXPECT_TRUE(ui.OnKeyDown(65, 0, 0));
    EXPECT_TRUE(ui.OnMouseClick(1, 0, {1, 2}, 2));
    // The null entry in the list is skipped, leaving id 4 as the one tracked touch.
    EXPECT_TRUE(ui.OnTouchesBegan({MakeTouch(4, {1, 2}), nullptr}, event));
    EXPECT_EQ(ui.GetTrackedTouches(), (std::set<uint32_t>{4}));
    EXPECT_TRUE(ui.OnTouchesEnded({MakeTouch(4, {1, 2})}, event));
    EXPECT_TRUE(ui.GetTrackedTouches().empty());
    EXPECT_TRUE(ui.OnGesture(GestureEvent(GestureEvent::kRecognized)));
    EXPECT_TRUE(ui.OnVirtualKeyboardHide());
}

}  // namespace
}  // namespace zubo::pyclient::testing
