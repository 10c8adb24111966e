/*
 * Turns SDL's events into window messages and posts each to the queue of the thread that owns the
 * window. PumpSdlEvents drains SDL, and a translator for each kind of event looks up the window
 * record, updates it or the shared button and modifier state, and posts. Mouse and text
 * translation read the state that earlier button and key events left, so events must be translated
 * in the order they arrive. The end of a resize has no event of its own and is found by time after
 * each drain.
 */
#include "platform/win32/sdl_event_pump.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/win32/sdl_video.h"
#include "platform/win32/thread_queue.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/window_picture.h"
#include "platform/win32/window_table.h"
#include "platform/win32/x11_watch.h"

namespace winapi::detail {

namespace {

// A frame drag has ended once the size rested this long with no button held.
constexpr double kSizeMoveRestMs = 250.0;

// Input state shared by all windows. It follows the events translated so far, not the live
// keyboard and mouse, so each message carries the flags that held at its place in the sequence.
struct PumpState {
    WPARAM buttons = 0;  // MK_ button bits as the translated messages left them
    bool shift = false;
    bool control = false;
    bool alt = false;
};

PumpState& State() {
    static PumpState state;
    return state;
}

// Read from the steady clock, so setting the system time cannot upset the resize rest measured
// with it.
double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

DWORD MessageTime() { return static_cast<DWORD>(NowMs()); }

// The message goes to the owner's queue, which need not belong to the thread that runs the pump.
void Post(const std::shared_ptr<WindowRecord>& record, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG posted{record->handle, message, wParam, lParam, MessageTime(), {}};
    PostToQueue(record->owner, posted);
}

std::shared_ptr<WindowRecord> RecordOf(uint32_t sdlId) { return WindowTable::Instance().FindBySdlId(sdlId); }

WPARAM MouseKeyFlags() {
    const PumpState& state = State();
    return state.buttons | (state.shift ? MK_SHIFT : 0) | (state.control ? MK_CONTROL : 0);
}

WPARAM ButtonFlag(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MK_LBUTTON;
        case SDL_BUTTON_RIGHT:
            return MK_RBUTTON;
        case SDL_BUTTON_MIDDLE:
            return MK_MBUTTON;
        default:
            return 0;
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    std::shared_ptr<WindowRecord> record = RecordOf(event.windowID);
    if (record == nullptr) {
        return;
    }
    switch (event.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            DrawPicture(*record);
            break;
        case SDL_WINDOWEVENT_MOVED:
            // A report that only repeats the recorded position posts nothing.
            if (event.data1 != record->clientX || event.data2 != record->clientY) {
                record->clientX = event.data1;
                record->clientY = event.data2;
                Post(record, WM_MOVE, 0, MAKELPARAM(event.data1, event.data2));
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (event.data1 != record->clientWidth || event.data2 != record->clientHeight) {
                // The first change of a drag posts WM_ENTERSIZEMOVE ahead of its WM_SIZE. Later
                // changes only renew the time, and EndRestedSizeMoves posts the matching exit.
                if (!record->inSizeMove) {
                    record->inSizeMove = true;
                    Post(record, WM_ENTERSIZEMOVE, 0, 0);
                }
                record->lastSizeMoveMs = NowMs();
                record->clientWidth = event.data1;
                record->clientHeight = event.data2;
                Post(record, WM_SIZE, SIZE_RESTORED, MAKELPARAM(event.data1, event.data2));
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The recorded client size is left as it was, although the message says 0 x 0.
            Post(record, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: {
            int32_t width = 0;
            int32_t height = 0;
            // These two events carry no size, so SDL is asked. Since the record is updated here, a
            // size change reporting the same numbers posts nothing more.
            SDL_GetWindowSize(record->sdl, &width, &height);
            record->clientWidth = width;
            record->clientHeight = height;
            Post(record, WM_SIZE, event.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 MAKELPARAM(width, height));
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Post(record, WM_ACTIVATEAPP, 1, 0);
            Post(record, WM_ACTIVATE, WA_ACTIVE, 0);
            Post(record, WM_SETFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Post(record, WM_ACTIVATE, WA_INACTIVE, 0);
            Post(record, WM_ACTIVATEAPP, 0, 0);
            Post(record, WM_KILLFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Post(record, WM_CLOSE, 0, 0);
            break;
        default:
            break;
    }
}

void TranslateKey(const SDL_KeyboardEvent& event) {
    std::shared_ptr<WindowRecord> record = RecordOf(event.windowID);
    const KeyCode code = KeyCodeFromScancode(event.keysym.scancode);
    if (record == nullptr || code.virtualKey == 0) {
        return;
    }
    const bool down = event.type == SDL_KEYDOWN;
    if (code.virtualKey == VK_SHIFT) {
        State().shift = down;
    } else if (code.virtualKey == VK_CONTROL) {
        State().control = down;
    } else if (code.virtualKey == VK_MENU) {
        State().alt = down;
    }
    // Alt's own key is tested by code because the modifier bits may no longer hold it when it is
    // released.
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0 || code.virtualKey == VK_MENU;
    // Alt makes a system key unless Ctrl is held too, since that pair types characters on some
    // layouts. F10 is one even alone.
    const bool system = (alt && (event.keysym.mod & KMOD_CTRL) == 0) || code.virtualKey == VK_F10;
    // Bit 0 is a repeat count of 1 and the scan code starts at bit 16, so scan code 0x36 gives
    // 0x00360001. The key table later tells left from right by these bits.
    LPARAM lParam = 1 | (static_cast<LPARAM>(code.scanCode) << 16);
    if (code.extended) {
        lParam |= KF_EXTENDED_BIT;
    }
    if (alt) {
        lParam |= KF_ALTDOWN_BIT;
    }
    // A release always reports the key as previously down, as Windows does.
    if (!down) {
        lParam |= KF_REPEAT_BIT | KF_UP_BIT;
    } else if (event.repeat != 0) {
        lParam |= KF_REPEAT_BIT;
    }
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Post(record, message, static_cast<WPARAM>(code.virtualKey), lParam);
}

// The code point of the UTF-8 character of `length` bytes at `text`; 0 when the bytes are none.
char32_t CodePointOf(const unsigned char* text, size_t length) {
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // The length, 1 to 4, picks how many bits of the lead byte count. For E4 B8 AD the steps are
    // 0x4, 0x138 and 0x4E2D.
    char32_t code = text[0] & kLeadBits[length];
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (text[i] & 0x3F);
    }
    return code;
}

// Text arrives as UTF-8 and leaves as the ANSI code page, one WM_CHAR per byte: a GBK
// character is a lead byte and a trail byte, as an ANSI window receives it. A character GBK
// lacks (an emoji, most accented Latin) would reach the window as '?': it goes whole as
// WM_UNICHAR instead, so nothing the player types is lost.
void TranslateText(const SDL_TextInputEvent& event) {
    std::shared_ptr<WindowRecord> record = RecordOf(event.windowID);
    // With Alt alone held a key is a system key, not text (Ctrl with Alt types characters).
    if (record == nullptr || (State().alt && !State().control)) {
        return;
    }
    const std::string_view text(event.text);
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        // A stray or cut-off byte is skipped alone, so reading resumes at the next valid lead
        // byte.
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        const std::string_view character = text.substr(i, length);
        i += length;
        const std::string ansi = Utf8ToAnsi(character);
        // A lone '?' for some other character is the sign that the code page lacks it; a typed '?'
        // takes the normal path.
        if (ansi == "?" && character != "?") {
            if (const char32_t code = CodePointOf(reinterpret_cast<const unsigned char*>(character.data()), length)) {
                Post(record, WM_UNICHAR, code, 1);
            }
            continue;
        }
        // The unsigned type matters: a lead byte such as 0xD6 must reach wParam as 0xD6, not
        // sign-extended.
        for (unsigned char byte : ansi) {
            Post(record, WM_CHAR, byte, 1);
        }
    }
}

// The window holding the capture gets the pointer's messages, in its own coordinates.
std::shared_ptr<WindowRecord> MouseTarget(uint32_t sdlId, int32_t* x, int32_t* y) {
    std::shared_ptr<WindowRecord> record = RecordOf(sdlId);
    std::shared_ptr<WindowRecord> capture = WindowTable::Instance().Find(GetCapture());
    if (capture != nullptr && capture != record) {
        // Moves the point by the distance between the two client origins: x = 10 in a window at
        // 100 becomes 70 for a capture window at 40. With no record for the event's window there
        // is no origin, and the point stays as it is.
        if (record != nullptr) {
            *x += record->clientX - capture->clientX;
            *y += record->clientY - capture->clientY;
        }
        return capture;
    }
    return record;
}

void TranslateMotion(const SDL_MouseMotionEvent& event) {
    int32_t x = event.x;
    int32_t y = event.y;
    std::shared_ptr<WindowRecord> record = MouseTarget(event.windowID, &x, &y);
    if (record == nullptr) {
        return;
    }
    // WM_SETCURSOR goes first, so the window can choose its pointer before it handles the move.
    // The hit is given as the client area in every case.
    Post(record, WM_SETCURSOR, reinterpret_cast<WPARAM>(record->handle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    Post(record, WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(x, y));
}

void TranslateButton(const SDL_MouseButtonEvent& event) {
    const WPARAM flag = ButtonFlag(event.button);
    if (flag == 0) {
        return;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // The state changes before the window is looked up, so a release over an unknown window still
    // clears its button. It also means that a press message includes its own button in the flags
    // and a release message does not.
    if (down) {
        State().buttons |= flag;
    } else {
        State().buttons &= ~flag;
    }
    int32_t x = event.x;
    int32_t y = event.y;
    std::shared_ptr<WindowRecord> record = MouseTarget(event.windowID, &x, &y);
    if (record == nullptr) {
        return;
    }
    UINT message = 0;
    if (flag == MK_LBUTTON) {
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    } else if (flag == MK_RBUTTON) {
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    } else {
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    Post(record, message, MouseKeyFlags(), MAKELPARAM(x, y));
}

void TranslateWheel(const SDL_MouseWheelEvent& event) {
    // The wheel goes to the window with the keyboard focus; the one under the pointer is only the
    // fallback.
    SDL_Window* focus = SDL_GetKeyboardFocus();
    std::shared_ptr<WindowRecord> record = focus != nullptr ? RecordOf(SDL_GetWindowID(focus)) : nullptr;
    if (record == nullptr) {
        record = RecordOf(event.windowID);
    }
    if (record == nullptr || event.y == 0) {
        return;
    }
    // Two notches give 2 * 120 = 240. SDL marks reversed scrolling as flipped, and negating it
    // restores the usual direction.
    int32_t delta = event.y * WHEEL_DELTA;
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        delta = -delta;
    }
    int screenX = 0;
    int screenY = 0;
    // Wheel messages carry screen coordinates, unlike the other mouse messages here.
    SDL_GetGlobalMouseState(&screenX, &screenY);
    Post(record, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int32_t>(MouseKeyFlags()), delta), MAKELPARAM(screenX, screenY));
}

void Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_TEXTINPUT:
            TranslateText(event.text);
            break;
        case SDL_MOUSEMOTION:
            TranslateMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            TranslateWheel(event.wheel);
            break;
        case SDL_SYSWMEVENT:
            if (event.syswm.msg != nullptr) {
                TranslateX11Event(*event.syswm.msg);
            }
            break;
        default:
            break;
    }
}

void EndRestedSizeMoves() {
    const double now = NowMs();
    // A button held anywhere on the screen may still be dragging the frame, so no resize ends yet,
    // however long the size has rested.
    if (SDL_GetGlobalMouseState(nullptr, nullptr) != 0) {
        return;
    }
    for (const std::shared_ptr<WindowRecord>& record : WindowTable::Instance().All()) {
        // Only windows of the calling thread are ended here. Clearing the flag first makes the
        // exit message go out once per drag.
        if (record->inSizeMove && record->owner == std::this_thread::get_id() &&
            now - record->lastSizeMoveMs >= kSizeMoveRestMs) {
            record->inSizeMove = false;
            Post(record, WM_EXITSIZEMOVE, 0, 0);
        }
    }
}

}  // namespace

void PumpSdlEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Translate(event);
    }
    // Runs even when no event came, because a finished drag shows itself only by silence. The pump
    // must therefore be called again after the rest time for the exit to be posted.
    EndRestedSizeMoves();
}

// With a null event pointer SDL leaves the event in its queue, so the next PumpSdlEvents still
// gets it. Returning on a timeout looks the same to the caller.
void WaitForSdlEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

}  // namespace winapi::detail
