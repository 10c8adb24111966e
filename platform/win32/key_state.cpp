/*
 * Keeps a key table for each thread queue and answers GetKeyState from it. The table moves when a
 * keyboard message is taken from the queue, not when the key is struck, so a handler sees the keys
 * as they were at its message. Both entry points seed the lock keys before they touch the table.
 */
#include "platform/win32/key_state.h"

#include <SDL.h>

#include "platform/win32/sdl_video.h"
#include "platform/win32/thread_queue.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_system.h"

namespace winapi {

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;
constexpr uint8_t kRightShiftScanCode = 0x36;

// The lock keys start as the display has them.
void SeedLocks(detail::ThreadQueue& queue) {
    // Done once per queue: the assignments below replace whole bytes and would wipe what later
    // messages have set.
    if (queue.keysSeeded) {
        return;
    }
    queue.keysSeeded = true;
    if (!detail::IsVideoThread()) {
        return;
    }
    const SDL_Keymod mods = SDL_GetModState();
    queue.keys[VK_CAPITAL] = (mods & KMOD_CAPS) != 0 ? kToggled : 0;
    queue.keys[VK_NUMLOCK] = (mods & KMOD_NUM) != 0 ? kToggled : 0;
    queue.keys[VK_SCROLL] = (mods & KMOD_SCROLL) != 0 ? kToggled : 0;
}

void SetKey(detail::ThreadQueue& queue, int32_t key, bool down, bool repeat) {
    BYTE& state = queue.keys[key & 0xFF];
    if (down) {
        // Only a fresh press flips the toggle bit; a held key that repeats must leave it alone.
        if (!repeat && (state & kDown) == 0) {
            state ^= kToggled;
        }
        state |= kDown;
    } else {
        state &= static_cast<BYTE>(~kDown);
    }
}

// The side of a modifier comes from its scan code and extended bit, as on Windows.
int32_t SidedKey(int32_t key, LPARAM lParam) {
    const bool extended = (lParam & KF_EXTENDED_BIT) != 0;
    const uint8_t scan = static_cast<uint8_t>((lParam >> 16) & 0xFF);
    switch (key) {
        case VK_SHIFT:
            return scan == kRightShiftScanCode ? VK_RSHIFT : VK_LSHIFT;
        case VK_CONTROL:
            return extended ? VK_RCONTROL : VK_LCONTROL;
        case VK_MENU:
            return extended ? VK_RMENU : VK_LMENU;
        default:
            return 0;
    }
}

}  // namespace

namespace detail {

void NoteTakenMessage(const MSG& message) {
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    if (!down && !up) {
        return;
    }
    ThreadQueue& queue = CurrentQueue();
    SeedLocks(queue);
    const int32_t key = static_cast<int32_t>(message.wParam & 0xFF);
    // Key-up messages carry the repeat bit as well, so it counts only on a press.
    const bool repeat = (message.lParam & KF_REPEAT_BIT) != 0 && down;
    const int32_t sided = SidedKey(key, message.lParam);
    if (sided != 0) {
        SetKey(queue, sided, down, repeat);
        const int32_t left = sided == VK_RSHIFT || sided == VK_LSHIFT       ? VK_LSHIFT
                             : sided == VK_RCONTROL || sided == VK_LCONTROL ? VK_LCONTROL
                                                                            : VK_LMENU;
        // The right key's code follows the left one's. If both Shift keys are held and the left is
        // released, the right still has kDown, so plain VK_SHIFT stays down.
        const bool eitherDown = ((queue.keys[left] | queue.keys[left + 1]) & kDown) != 0;
        SetKey(queue, key, eitherDown, repeat || (down && (queue.keys[key] & kDown) != 0));
        return;
    }
    SetKey(queue, key, down, repeat);
}

}  // namespace detail

SHORT GetKeyState(int32_t virtualKey) {
    detail::ThreadQueue& queue = detail::CurrentQueue();
    SeedLocks(queue);
    const BYTE state = queue.keys[virtualKey & 0xFF];
    // Bit 15 makes the result negative while the key is down; bit 0 is the toggle.
    return static_cast<SHORT>(((state & kDown) != 0 ? 0x8000 : 0) | (state & kToggled));
}

}  // namespace winapi
