/*
 * Sends input through a stack of three recording layers and checks who hears it, in which order,
 * and what the InputHandler2 remembers. An event goes from the top layer down until one takes it
 * without letting it through. For moves, wheels, drags and touches the handler also tells other
 * layers that they lost the pointer, using the drag owner, touch owner and first touch id it keeps
 * between calls. The layers write into one shared journal, so a single comparison covers both the
 * calls and their order. Keyboard notices and game-pad events follow their own routes.
 */
#include "engine/game/input_handler2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/recording_log.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/game.h"
#include "engine/game/interface_mgr.h"
#include "recording_layer.h"

namespace zubo::game {
namespace {

using testing::RecordingLayer;
using Journal = std::vector<std::string>;

// Three layers from the top: the UI ("mirelui"), "middle" and "bottom"; none takes anything
// until a test says so.
class InputHandler2Test : public ::testing::Test {
protected:
    // The order of the AddLayer calls is the order from the top, and the owner indexes in the
    // tests follow it: 0 is the UI, 1 the middle, 2 the bottom. The journal is emptied so that a
    // test starts from its own events.
    InputHandler2Test() {
        handler.AddLayer(&ui, false);
        handler.AddLayer(&middle, false);
        handler.AddLayer(&bottom, false);
        journal.clear();
    }
    // Both flags are needed: a layer that takes an event but is pass-through does not keep it from
    // the layers below.
    void Stop(RecordingLayer& layer) {
        layer.takes = true;
        layer.passThrough = false;
    }
    toolkit::TouchList One(int32_t id, int32_t x, int32_t y) {
        auto touch = std::make_shared<toolkit::Touch>();
        touch->id = id;
        touch->position = {x, y};
        return {touch};
    }
    bool Logged(const std::string& text) { return log.Has(-10, text); }

    zubo::testing::EngineWideLog log;
    // Declared before the layers, which hold its address and write to it.
    Journal journal;
    RecordingLayer ui{"mirelui", &journal};
    RecordingLayer middle{"middle", &journal};
    RecordingLayer bottom{"bottom", &journal};
    // Declared after the layers it points to, so it is destroyed before them.
    InputHandler2 handler;
    toolkit::TouchEvent touchEvent{toolkit::TouchEvent::kBegan};
    toolkit::GestureEvent gestureEvent{toolkit::GestureEvent::kBegan};
    toolkit::CharEvent charEvent{u'a'};
};

TEST_F(InputHandler2Test, AddingALayerAttachesItWithTheValueOnce) {
    InputHandler2 fresh;
    fresh.AddLayer(nullptr, true);
    fresh.AddLayer(&ui, true);
    fresh.AddLayer(&middle, false);
    fresh.AddLayer(&ui, false);
    EXPECT_EQ(fresh.GetLayers(), (std::vector<ICustomUI*>{&ui, &middle}));
    // One attach comes from the fixture and two from the calls above. The repeated AddLayer
    // attaches the layer again with the new value but does not list it twice, and the null layer
    // is skipped.
    EXPECT_EQ(ui.attached, 3);
    EXPECT_FALSE(ui.passThrough);
}

// Pairs a handler call with the name the layers write for it. The name must match the journal text
// exactly, since the expected entries are built from it.
struct Delivery {
    const char* operation;
    std::function<void(InputHandler2&, const toolkit::TouchEvent&, const toolkit::GestureEvent&,
                       const toolkit::CharEvent&)>
        send;
};

// Holds the events that leave no trace in the lower layers once they are stopped. Moves, wheels,
// drags and touches are tested on their own, because there the layers below can hear that the
// pointer was taken. The table is built on the first call and shared afterwards.
const std::vector<Delivery>& Deliveries() {
    static const std::vector<Delivery> deliveries = {
        {"OnKeyUp", [](InputHandler2& h, auto&, auto&, auto&) { h.OnKeyUp(65, 0); }},
        {"OnKeyDown", [](InputHandler2& h, auto&, auto&, auto&) { h.OnKeyDown(65, 0, 0); }},
        {"OnData", [](InputHandler2& h, auto&, auto&, auto&) { h.OnData(0x4A, "x", 1); }},
        {"OnMouseClick",
         [](InputHandler2& h, auto&, auto&, auto&) {
             h.OnMouseClick(1, 0, {1, 2}, 1);
         }},
        {"OnMouseDown",
         [](InputHandler2& h, auto&, auto&, auto&) {
             h.OnMouseDown(1, 0, {1, 2});
         }},
        {"OnMouseUp",
         [](InputHandler2& h, auto&, auto&, auto&) {
             h.OnMouseUp(1, 0, {1, 2});
         }},
        {"OnGestureBegan", [](InputHandler2& h, auto&, auto& g, auto&) { h.OnGestureBegan(g); }},
        {"OnGestureEnded", [](InputHandler2& h, auto&, auto& g, auto&) { h.OnGestureEnded(g); }},
        {"OnGesture", [](InputHandler2& h, auto&, auto& g, auto&) { h.OnGesture(g); }},
        {"OnChar", [](InputHandler2& h, auto&, auto&, auto& c) { h.OnChar(c); }},
    };
    return deliveries;
}

TEST_F(InputHandler2Test, AnEventGoesDownUntilALayerTakesItWithoutLettingItThrough) {
    struct Case {
        bool takes;
        bool passThrough;
        Journal seenBy;
    };
    // Only the last row stops the event. In the second the UI takes it but lets it through, and
    // the result is the same as if it had not taken it.
    const std::vector<Case> cases = {
        {false, false, {"mirelui", "middle", "bottom"}},
        {true, true, {"mirelui", "middle", "bottom"}},
        {true, false, {"mirelui"}},
    };
    for (const Delivery& delivery : Deliveries()) {
        for (const Case& c : cases) {
            // Both flags are set anew for every case, as the UI layer is shared by the whole loop.
            ui.takes = c.takes;
            ui.passThrough = c.passThrough;
            journal.clear();
            delivery.send(handler, touchEvent, gestureEvent, charEvent);
            Journal expected;
            for (const std::string& layer : c.seenBy)
                expected.push_back(layer + " " + delivery.operation);
            EXPECT_EQ(journal, expected) << delivery.operation << " takes " << c.takes << " pass " << c.passThrough;
        }
    }
}

TEST_F(InputHandler2Test, EachAttemptIsLoggedWithTheLayersNameAndAnswer) {
    Stop(middle);
    handler.OnKeyDown(65, 0, 0);
    EXPECT_TRUE(Logged("InputHandler::OnKeyDown() name: mirelui, handle: 0.\n"));
    EXPECT_TRUE(Logged("InputHandler::OnKeyDown() name: middle, handle: 1.\n"));
    // The middle layer stopped the key, so the bottom one was not asked and has no line in the
    // log.
    EXPECT_FALSE(Logged("InputHandler::OnKeyDown() name: bottom, handle: 0.\n"));
    handler.OnTouchesCancelled(One(1, 0, 0), touchEvent);
    EXPECT_TRUE(Logged("InputHandler::OnTouchesCancelled() name: middle, handle: 1.\n"));
}

TEST_F(InputHandler2Test, AStoppedMoveOrWheelTakesThePointerFromTheLayersBelow) {
    Stop(ui);
    handler.OnMouseMove(0, {5, 6});
    // The layers below the one that stopped the move get the position instead of the move itself,
    // so they can drop whatever they had under the pointer.
    EXPECT_EQ(journal, (Journal{"mirelui OnMouseMove", "middle OnPointerTaken 5,6", "bottom OnPointerTaken 5,6"}));
    journal.clear();
    ui.takes = false;
    Stop(middle);
    handler.OnMouseWheel(0, {7, 8}, 120);
    // The UI was asked first and declined, so it is not told that the pointer was taken; that
    // notice goes downward only.
    EXPECT_EQ(journal, (Journal{"mirelui OnMouseWheel", "middle OnMouseWheel", "bottom OnPointerTaken 7,8"}));
    journal.clear();
    // Its passThrough is still false, but a layer that does not take the event cannot stop it.
    middle.takes = false;
    handler.OnMouseMove(0, {9, 9});
    EXPECT_EQ(journal, (Journal{"mirelui OnMouseMove", "middle OnMouseMove", "bottom OnMouseMove"}));
}

TEST_F(InputHandler2Test, ALayerThatStopsADragTakesItFromThePreviousOwner) {
    Stop(middle);
    handler.OnMouseDrag(1, 0, {1, 1});
    EXPECT_EQ(handler.GetDragOwner(), 1);
    EXPECT_EQ(journal, (Journal{"mirelui OnMouseDrag", "middle OnMouseDrag", "bottom OnPointerTaken 1,1"}));
    journal.clear();
    // The owner has not changed, so nobody hears of a lost drag; the bottom layer is told of the
    // pointer again on each stopped drag.
    handler.OnMouseDrag(1, 0, {2, 2});
    EXPECT_EQ(journal, (Journal{"mirelui OnMouseDrag", "middle OnMouseDrag", "bottom OnPointerTaken 2,2"}));
    journal.clear();
    Stop(ui);
    handler.OnMouseDrag(1, 0, {3, 3});
    EXPECT_EQ(handler.GetDragOwner(), 0);
    // The middle layer owned the drag and hears first that it lost it, then that the pointer was
    // taken. It gets no OnMouseDrag, because the UI stopped the event above it. The bottom layer
    // never owned the drag and gets only the pointer notice.
    EXPECT_EQ(journal, (Journal{"mirelui OnMouseDrag", "middle OnMouseDragLost 3,3", "middle OnPointerTaken 3,3",
                                "bottom OnPointerTaken 3,3"}));
    // A drag nobody stops leaves the owner as it was.
    journal.clear();
    ui.takes = false;
    middle.takes = false;
    handler.OnMouseDrag(1, 0, {4, 4});
    EXPECT_EQ(handler.GetDragOwner(), 0);
    EXPECT_EQ(journal, (Journal{"mirelui OnMouseDrag", "middle OnMouseDrag", "bottom OnMouseDrag"}));
}

TEST_F(InputHandler2Test, ALoneTouchStoppedByTheUiIsCapturedAndTakenFromTheLayersBelow) {
    Stop(ui);
    handler.OnTouchesBegan(One(4, 10, 20), touchEvent);
    // A touch that begins alone is remembered by its id, and later calls compare against it to
    // decide whether the touch acts as the pointer.
    EXPECT_EQ(handler.GetFirstTouchId(), 4);
    EXPECT_TRUE(handler.IsUiCaptured());
    EXPECT_EQ(journal,
              (Journal{"mirelui OnTouchesBegan", "middle OnPointerTaken 10,20", "bottom OnPointerTaken 10,20"}));
    journal.clear();
    // The UI still stops events here, so it is the layer that ends the touch, and this releases
    // the capture along with the remembered id.
    handler.OnTouchesEnded(One(4, 10, 20), touchEvent);
    EXPECT_FALSE(handler.GetFirstTouchId().has_value());
    EXPECT_FALSE(handler.IsUiCaptured());
}

TEST_F(InputHandler2Test, TouchesBeganTogetherTakeNoPointer) {
    Stop(middle);
    toolkit::TouchList two = One(1, 10, 10);
    two.push_back(One(2, 30, 30).front());
    handler.OnTouchesBegan(two, touchEvent);
    // Two touches in one call leave no first touch, so there is no pointer to take away: the
    // bottom layer hears nothing although the middle one stopped the event.
    EXPECT_FALSE(handler.GetFirstTouchId().has_value());
    EXPECT_FALSE(handler.IsUiCaptured());
    EXPECT_EQ(journal, (Journal{"mirelui OnTouchesBegan", "middle OnTouchesBegan"}));
}

TEST_F(InputHandler2Test, ALayerThatStopsMovedTouchesTakesThemFromThePreviousOwner) {
    // Nobody stops this touch, yet its id is kept; otherwise the move below could not send the
    // bottom layer a pointer notice.
    handler.OnTouchesBegan(One(4, 10, 20), touchEvent);
    Stop(middle);
    journal.clear();
    handler.OnTouchesMoved(One(4, 11, 21), touchEvent);
    EXPECT_EQ(handler.GetTouchOwner(), 1);
    EXPECT_EQ(journal, (Journal{"mirelui OnTouchesMoved", "middle OnTouchesMoved", "bottom OnPointerTaken 11,21"}));
    journal.clear();
    Stop(ui);
    // The change of owner does not depend on the touch id: the middle layer loses the touches even
    // though touch 5 is a different one.
    handler.OnTouchesMoved(One(5, 12, 22), touchEvent);
    EXPECT_EQ(handler.GetTouchOwner(), 0);
    // Touch 5 is not the first touch: nobody hears the pointer was taken.
    EXPECT_EQ(journal, (Journal{"mirelui OnTouchesMoved", "middle OnTouchesLost"}));
}

TEST_F(InputHandler2Test, CancelledTouchesForgetTheFirstTouchAndReleaseTheUi) {
    Stop(ui);
    handler.OnTouchesBegan(One(4, 10, 20), touchEvent);
    ASSERT_TRUE(handler.IsUiCaptured());
    // Cancelling clears the same state as a normal end, so no stale touch id or capture carries
    // over into the next touch.
    handler.OnTouchesCancelled(One(4, 10, 20), touchEvent);
    EXPECT_FALSE(handler.GetFirstTouchId().has_value());
    EXPECT_FALSE(handler.IsUiCaptured());
}

TEST_F(InputHandler2Test, AnotherLayerEndingTheTouchLeavesTheUiCaptured) {
    Stop(ui);
    handler.OnTouchesBegan(One(4, 10, 20), touchEvent);
    // From here on the UI lets events go by and the middle layer stops them, so the end of the
    // touch is taken by a layer other than the one that captured it.
    ui.takes = false;
    Stop(middle);
    handler.OnTouchesEnded(One(4, 10, 20), touchEvent);
    // The capture is released when the UI itself stops the end of the touch, not merely because
    // the finger was lifted.
    EXPECT_TRUE(handler.IsUiCaptured());
}

TEST_F(InputHandler2Test, EveryLayerHearsOfTheVirtualKeyboard) {
    Stop(ui);
    Stop(middle);
    // Two layers are set to stop events, but keyboard notices are not offered for taking: they go
    // to the three layers in order from the top.
    handler.OnVirtualKeyboardShow("a", "b");
    handler.OnVirtualKeyboardHide();
    EXPECT_EQ(journal, (Journal{"mirelui OnVirtualKeyboardShow a,b", "middle OnVirtualKeyboardShow a,b",
                                "bottom OnVirtualKeyboardShow a,b", "mirelui OnVirtualKeyboardHide",
                                "middle OnVirtualKeyboardHide", "bottom OnVirtualKeyboardHide"}));
}

// Notes the game-pad events the game hears.
class GamepadGame final : public Game {
public:
    using Game::Game;
    // Keeps only the address, so the event must outlive the comparison; the test holds it in a
    // shared pointer until the end.
    void OnGamepadEvent(const toolkit::GamepadEvent& event) override { heard.push_back(&event); }
    std::vector<const toolkit::GamepadEvent*> heard;
};

TEST_F(InputHandler2Test, GamepadEventsGoToTheGameAndNoLayer) {
    auto event = std::make_shared<toolkit::GamepadEvent>();
    // Without a game nothing happens.
    handler.OnGamepadEvent(event);

    // The registry must exist before the game that is built on it, and as a local declared earlier
    // it is also destroyed later.
    InterfaceMgr registry;
    // The handler is never handed this object. Constructing the game is enough for the next event
    // to reach it.
    GamepadGame game(registry);
    handler.OnGamepadEvent(event);
    handler.OnGamepadEvent(nullptr);

    // Three events were sent and one was heard: the first came before there was a game, and the
    // null one was dropped.
    EXPECT_EQ(game.heard, (std::vector<const toolkit::GamepadEvent*>{event.get()}));
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputHandler2Test, EveryListenerFaceAnswersItsTypeId) {
    EXPECT_EQ(handler.GetTypeId(), 20101);
    EXPECT_STREQ(handler.GetTypeName(), "InputHandler2");
    EXPECT_EQ(handler.QueryType(20101), &handler);
    // Each listener interface is a separate base of the handler and may sit at a different address
    // inside it. Comparing with the static_cast result shows that the query returns the pointer
    // adjusted for that interface.
    EXPECT_EQ(foundation::QueryFace<toolkit::IKeyEventListener>(&static_cast<toolkit::IKeyEventListener&>(handler)),
              static_cast<toolkit::IKeyEventListener*>(&handler));
    // The remaining queries start from the plain base, as a caller would that knows nothing of the
    // concrete type.
    auto* base = static_cast<foundation::IBase*>(handler.QueryType(foundation::IBase::kTypeId));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(foundation::QueryFace<toolkit::IMouseEventListener>(base),
              static_cast<toolkit::IMouseEventListener*>(&handler));
    EXPECT_EQ(foundation::QueryFace<toolkit::ITouchEventListener>(base),
              static_cast<toolkit::ITouchEventListener*>(&handler));
    EXPECT_EQ(foundation::QueryFace<toolkit::IGestureEventListener>(base),
              static_cast<toolkit::IGestureEventListener*>(&handler));
    EXPECT_EQ(foundation::QueryFace<toolkit::IVirtualKeyboardListener>(base),
              static_cast<toolkit::IVirtualKeyboardListener*>(&handler));
    EXPECT_EQ(foundation::QueryFace<toolkit::ICharEventListener>(base),
              static_cast<toolkit::ICharEventListener*>(&handler));
    EXPECT_EQ(foundation::QueryFace<toolkit::IGamepadEventListener>(base),
              static_cast<toolkit::IGamepadEventListener*>(&handler));
    // An id the handler does not implement gives null, so callers have to check the result before
    // using it.
    EXPECT_EQ(handler.QueryType(6004), nullptr);
}

}  // namespace
}  // namespace zubo::game
