/*
 * Runs the message loop calls over one queue per thread. Posting places a message in the queue of
 * the thread that owns the window; the loop then takes it out, may add a character for a key
 * press, and calls the window's procedure. Sending skips the queue and calls the procedure
 * directly. The video thread also pumps SDL events, so its way of waiting differs from that of
 * other threads. A queue's mutex guards its messages and its quit flag.
 */
#include "platform/win32/win32_messages.h"

#include <chrono>
#include <memory>

#include "platform/win32/key_state.h"
#include "platform/win32/sdl_event_pump.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/thread_queue.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/window_table.h"

namespace winapi {

namespace {

// A video thread waiting for messages still looks at resting frames this often.
constexpr int kVideoWaitSliceMs = 50;

// Both limits are inclusive, so first and last both WM_KEYDOWN let through that message alone. A
// thread message, whose window is null, does not match a window filter.
bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
    if (window != nullptr && message.hwnd != window) {
        return false;
    }
    return (first == 0 && last == 0) || (message.message >= first && message.message <= last);
}

// 0 means the key makes no control character. Ctrl with 'C' gives 67 - 65 + 1 = 3; Ctrl with Tab
// gives none.
char ControlCharacterFor(int32_t key, bool control) {
    switch (key) {
        case VK_RETURN:
            return '\r';
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return control ? 0 : '\t';
        case VK_ESCAPE:
            return 0x1B;
        default:
            break;
    }
    if (control && key >= 'A' && key <= 'Z') {
        return static_cast<char>(key - 'A' + 1);
    }
    return 0;
}

bool TakeMessage(MSG* message, HWND window, UINT first, UINT last, bool remove) {
    detail::ThreadQueue& queue = detail::CurrentQueue();
    std::lock_guard<std::mutex> guard(queue.mutex);
    // The oldest match wins and may come from the middle of the queue; messages passed over keep
    // their order.
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (Matches(*it, window, first, last)) {
            *message = *it;
            if (remove) {
                queue.posted.erase(it);
            }
            return true;
        }
    }
    // Quitting is a flag, not an entry in the queue, so it is reported only when no posted message
    // matches. Quitting twice before it is taken gives one WM_QUIT with the later code. A window
    // filter, or a range without WM_QUIT, leaves the flag set.
    if (queue.quitPosted && window == nullptr && Matches(MSG{nullptr, WM_QUIT, 0, 0, 0, {}}, nullptr, first, last)) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, {}};
        if (remove) {
            queue.quitPosted = false;
        }
        return true;
    }
    return false;
}

}  // namespace

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags) {
    if (message == nullptr) {
        return 0;
    }
    if (detail::IsVideoThread()) {
        // Done before the search, so that input already waiting in SDL can be found by this same
        // call.
        detail::PumpSdlEvents();
    }
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    if (!TakeMessage(message, window, first, last, remove)) {
        return 0;
    }
    // A message only peeked at stays queued and will be met again, so it is noted just once, when
    // it is removed.
    if (remove) {
        detail::NoteTakenMessage(*message);
    }
    return 1;
}

BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last) {
    while (PeekMessageA(message, window, first, last, PM_REMOVE) == 0) {
        WaitMessage();
    }
    return message->message != WM_QUIT ? 1 : 0;
}

BOOL WaitMessage() {
    detail::ThreadQueue& queue = detail::CurrentQueue();
    if (!detail::IsVideoThread()) {
        std::unique_lock<std::mutex> lock(queue.mutex);
        // The condition is tested under the lock before sleeping and after each wake, so a message
        // posted beforehand is not missed and a spurious wake does not end the wait.
        queue.wake.wait(lock, [&queue] { return !queue.posted.empty() || queue.quitPosted; });
        return 1;
    }
    // This thread cannot sleep on the condition variable alone, since SDL input would not wake it.
    // It pumps, checks the queue and waits in slices, with the lock released before each wait.
    for (;;) {
        detail::PumpSdlEvents();
        {
            std::lock_guard<std::mutex> guard(queue.mutex);
            if (!queue.posted.empty() || queue.quitPosted) {
                return 1;
            }
        }
        detail::WaitForSdlEvent(kVideoWaitSliceMs);
    }
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr || (message->message != WM_KEYDOWN)) {
        return 0;
    }
    // The high bit of the key state means the key is down.
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const char character = ControlCharacterFor(static_cast<int32_t>(message->wParam), control);
    if (character == 0) {
        return 0;
    }
    // The character comes next, before any later input.
    detail::ThreadQueue& queue = detail::CurrentQueue();
    std::lock_guard<std::mutex> guard(queue.mutex);
    queue.posted.push_front(
        MSG{message->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)), 1, message->time, {}});
    return 1;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr || message->hwnd == nullptr) {
        return 0;
    }
    // The shared pointer keeps the record alive until the procedure returns, even if the procedure
    // removes its own window from the table.
    std::shared_ptr<detail::WindowRecord> record = detail::WindowTable::Instance().Find(message->hwnd);
    if (record == nullptr || record->owner != std::this_thread::get_id() || record->procedure == nullptr) {
        return 0;
    }
    return record->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace std::chrono;
    // The millisecond count is cut to 32 bits and wraps after about 49.7 days, so only differences
    // between times are meaningful.
    const DWORD time = static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    // Without a window the message goes to the calling thread's own queue, and DispatchMessageA
    // will not deliver it to a procedure.
    if (window == nullptr) {
        detail::PostToQueue(std::this_thread::get_id(), MSG{nullptr, message, wParam, lParam, time, {}});
        return 1;
    }
    std::shared_ptr<detail::WindowRecord> record = detail::WindowTable::Instance().Find(window);
    if (record == nullptr) {
        return 0;
    }
    detail::PostToQueue(record->owner, MSG{window, message, wParam, lParam, time, {}});
    return 1;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<detail::WindowRecord> record = detail::WindowTable::Instance().Find(window);
    // The procedure runs only on the thread that owns the window; 0 is also what a procedure may
    // answer, so the caller cannot tell the two apart.
    if (record == nullptr || record->owner != std::this_thread::get_id() || record->procedure == nullptr) {
        return 0;
    }
    return record->procedure(window, message, wParam, lParam);
}

void PostQuitMessage(int32_t exitCode) {
    detail::ThreadQueue& queue = detail::CurrentQueue();
    {
        std::lock_guard<std::mutex> guard(queue.mutex);
        queue.quitPosted = true;
        queue.quitCode = exitCode;
    }
    queue.wake.notify_all();
}

}  // namespace winapi
