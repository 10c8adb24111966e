// The window's input as the toolkit's: keys and mouse events through the director's event
// dispatcher, touches (and the mouse as touch 0) through the view, characters through the text
// input.
#include <memory>

#include "engine/client/interface/input_events.h"
#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_mouse.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirelui/mirel_ui.h"
#include "engine/mirelui/mirel_ui_keys.h"

namespace zubo::mirelui {
namespace {

// The window's own code for the key, compared before TranslateKey has turned it into the
// toolkit's.
constexpr int32_t kBackspace = 8;
// Passed as the int32_t phase of Touches, where kCancelled has no case of its own and is served by
// the default branch.
enum TouchPhase { kBegan, kMoved, kEnded, kCancelled };

// UTF-16 writes a code point above 0xFFFF as a high half from this range followed by a low half
// from the next; the ranges do not overlap, so one unit is enough to tell which half it is.
bool IsHighSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
bool IsLowSurrogate(char32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }

}  // namespace

// The answer is whether the event came back stopped; a listener that reacts without stopping it
// leaves the answer false.
bool MirelUI::OnKeyUp(int32_t key, uint32_t) {
    if (director == nullptr) {
        return false;
    }
    mirel2d::EventKeyboard event(static_cast<mirel2d::EventKeyboard::KeyCode>(TranslateKey(key)), false);
    director->getEventDispatcher()->dispatchEvent(&event);
    return event.isStopped();
}

bool MirelUI::OnKeyDown(int32_t key, uint32_t, uint8_t repeat) {
    // This stands before the repeat and director checks, so a held backspace sends one deletion
    // per repeat although the repeats dispatch no key event.
    if (key == kBackspace) {
        mirel2d::TextInputDispatcher::getInstance()->sendDeleteBackward();
    }
    if (repeat != 0 || director == nullptr) {
        return false;
    }
    mirel2d::EventKeyboard event(static_cast<mirel2d::EventKeyboard::KeyCode>(TranslateKey(key)), true);
    director->getEventDispatcher()->dispatchEvent(&event);
    return event.isStopped();
}

bool MirelUI::OnChar(const toolkit::CharEvent& event) {
    mirel2d::TextInputDispatcher* dispatcher = mirel2d::TextInputDispatcher::getInstance();
    // A surrogate left without its partner has no UTF-8 form: it goes as an empty insertion.
    const auto sendUnpaired = [dispatcher] { dispatcher->sendInsertText("", 0); };
    char32_t code = event.code;
    // A high half was waiting and something else came, so the stale half is dropped before the new
    // code is handled. With 0xD83D held and 'A' arriving, the empty insertion goes first and 'A'
    // follows as usual.
    if (highSurrogate != 0 && !IsLowSurrogate(code)) {
        highSurrogate = 0;
        sendUnpaired();
    }
    // Nothing can be inserted until the low half arrives, so this call only stores the half and
    // answers whether a delegate is there.
    if (IsHighSurrogate(code)) {
        highSurrogate = static_cast<char16_t>(code);
        return dispatcher->hasDelegates();
    }
    if (IsLowSurrogate(code)) {
        if (highSurrogate == 0) {
            sendUnpaired();
            return dispatcher->hasDelegates();
        }
        // Each half carries ten bits of the code point less 0x10000. For 0xD83D and 0xDE00 that is
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        code = 0x10000 + ((static_cast<char32_t>(highSurrogate) - 0xD800) << 10) + (code - 0xDC00);
    }
    highSurrogate = 0;
    // Codes at and above 0x10000 go as their four bytes, where the toolkit's own rule sends nothing:
    // an emoji typed into a chat box stays in it.
    return dispatcher->insertCharacter(code);
}

// Needs both the director, which dispatches, and the view, which supplies the viewport and scale.
// The window point loses the viewport's origin and is then divided by the scale: x 500 with an
// origin of 100 and a scale of 2 becomes 200. The button must already be in the toolkit's
// numbering, and scrollX is used for scroll events alone.
bool MirelUI::DispatchMouse(int32_t kind, int32_t button, const toolkit::Point& position, float scrollX) {
    if (director == nullptr || view == nullptr) {
        return false;
    }
    mirel2d::EventMouse event(static_cast<mirel2d::EventMouse::MouseEventType>(kind));
    const mirel2d::Rect& viewport = view->getViewPortRect();
    event.setCursorPosition((static_cast<float>(position.x) - viewport.origin.x) / view->getScaleX(),
                            (static_cast<float>(position.y) - viewport.origin.y) / view->getScaleY());
    event.setMouseButton(button);
    if (kind == static_cast<int32_t>(mirel2d::EventMouse::MouseEventType::MOUSE_SCROLL)) {
        event.setScrollData(scrollX, 0.0f);
    }
    director->getEventDispatcher()->dispatchEvent(&event);
    return event.isStopped();
}

// Builds a one-touch list that differs from a fresh Touch only in its position, so a press, its
// moves and its release all carry the same default id.
bool MirelUI::MouseTouch(int32_t phase, const toolkit::Point& position) {
    toolkit::TouchList touches{std::make_shared<toolkit::Touch>()};
    touches.front()->position = position;
    return Touches(phase, touches);
}

bool MirelUI::Touches(int32_t phase, const toolkit::TouchList& touches) {
    if (view == nullptr) {
        return false;
    }
    bool taken = false;
    for (const std::shared_ptr<toolkit::Touch>& touch : touches) {
        if (touch == nullptr) {
            continue;
        }
        const mirel2d::TouchId id = touch->id;
        const float x = static_cast<float>(touch->position.x);
        const float y = static_cast<float>(touch->position.y);
        const double pressure = touch->pressure;
        const double maxPressure = 0.0;
        switch (phase) {
            case kBegan:
                // The view is called on the left of the ||, so a touch already taken does not keep
                // the later ones in the list from being delivered.
                taken = view->touchesBegan(1, &id, &x, &y, &pressure, &maxPressure) || taken;
                break;
            case kMoved:
                taken = view->touchesMoved(1, &id, &x, &y, &pressure, &maxPressure) || taken;
                break;
            case kEnded:
                taken = view->touchesEnded(1, &id, &x, &y, &pressure, &maxPressure) || taken;
                break;
            default:
                taken = view->touchesCancel(1, &id, &x, &y, &pressure, &maxPressure) || taken;
                break;
        }
    }
    return taken;
}

bool MirelUI::OnMouseMove(uint32_t, const toolkit::Point& position) {
    const bool taken =
        DispatchMouse(static_cast<int32_t>(mirel2d::EventMouse::MouseEventType::MOUSE_MOVE), 0, position, 0.0f);
    // A touch move is sent only between a press and its release; plain hovering produces the mouse
    // event alone. Whether the touch was taken does not change the answer.
    if (mouseAsTouch && mouseTouchActive) {
        MouseTouch(kMoved, position);
    }
    return taken;
}

bool MirelUI::OnMouseDrag(int32_t, uint32_t modifiers, const toolkit::Point& position) {
    return OnMouseMove(modifiers, position);
}

bool MirelUI::OnMouseClick(int32_t, uint32_t modifiers, const toolkit::Point& position, int32_t clicks) {
    return clicks >= 2 ? OnMouseMove(modifiers, position) : false;
}

bool MirelUI::OnMouseDown(int32_t button, uint32_t, const toolkit::Point& position) {
    const bool taken = DispatchMouse(static_cast<int32_t>(mirel2d::EventMouse::MouseEventType::MOUSE_DOWN),
                                     TranslateButton(button), position, 0.0f);
    bool touchTaken = false;
    if (mouseAsTouch) {
        mouseTouchActive = true;
        touchTaken = MouseTouch(kBegan, position);
    }
    // The touch counts towards the claim but not towards the return value: when only the touch was
    // taken, this handler answers false while IsInputClaimed answers true.
    inputClaimed = touchTaken || taken;
    return taken;
}

bool MirelUI::OnMouseUp(int32_t button, uint32_t, const toolkit::Point& position) {
    const bool taken = DispatchMouse(static_cast<int32_t>(mirel2d::EventMouse::MouseEventType::MOUSE_UP),
                                     TranslateButton(button), position, 0.0f);
    // The touch ends even if the mouse event was taken, so the touch begun by the press is not
    // left open. inputClaimed is not changed here and keeps the press's result after the release.
    if (mouseAsTouch) {
        mouseTouchActive = false;
        MouseTouch(kEnded, position);
    }
    return taken;
}

bool MirelUI::OnMouseWheel(uint32_t, const toolkit::Point& position, int32_t delta) {
    return DispatchMouse(static_cast<int32_t>(mirel2d::EventMouse::MouseEventType::MOUSE_SCROLL), 0, position,
                         static_cast<float>(delta));
}

bool MirelUI::OnTouchesBegan(const toolkit::TouchList& touches, const toolkit::TouchEvent&) {
    // The claim is overwritten by each new batch of touches, so a batch nobody takes clears an
    // earlier claim; moves, ends and cancels leave it alone.
    inputClaimed = Touches(kBegan, touches);
    return inputClaimed;
}

bool MirelUI::OnTouchesMoved(const toolkit::TouchList& touches, const toolkit::TouchEvent&) {
    return Touches(kMoved, touches);
}

bool MirelUI::OnTouchesEnded(const toolkit::TouchList& touches, const toolkit::TouchEvent&) {
    return Touches(kEnded, touches);
}

bool MirelUI::OnTouchesCancelled(const toolkit::TouchList& touches, const toolkit::TouchEvent&) {
    return Touches(kCancelled, touches);
}

// Goes through the public handlers rather than Touches, so a mock press sets inputClaimed just as
// a real one does.
bool MirelUI::MockTouch(bool began, int32_t x, int32_t y) {
    toolkit::TouchList touches{std::make_shared<toolkit::Touch>()};
    touches.front()->position = {x, y};
    const toolkit::TouchEvent event(began ? toolkit::TouchEvent::kBegan : toolkit::TouchEvent::kEnded);
    return began ? OnTouchesBegan(touches, event) : OnTouchesEnded(touches, event);
}

}  // namespace zubo::mirelui
