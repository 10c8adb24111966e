#include "tests/platform/win32/recording_window.h"

#include <chrono>
#include <map>
#include <thread>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_windows.h"
#include "tests/support/x_display.h"

namespace winapi::testing {

namespace {

// Windows being made have no handle yet: their messages go to the one under construction.
RecordingWindow* g_creating = nullptr;
std::map<HWND, RecordingWindow*> g_windows;

}  // namespace

RecordingWindow::RecordingWindow(const std::string& title, DWORD style, int32_t x, int32_t y, int32_t width,
                                 int32_t height, Handler handler)
    : handler(std::move(handler)) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);
    g_creating = this;
    window =
        CreateWindowExA(0, kClassName, title.c_str(), style, x, y, width, height, nullptr, nullptr, nullptr, nullptr);
    g_creating = nullptr;
    if (window != nullptr) {
        g_windows[window] = this;
    }
}

RecordingWindow::~RecordingWindow() {
    if (window != nullptr && IsWindow(window)) {
        DestroyWindow(window);
    }
    g_windows.erase(window);
}

std::vector<Seen> RecordingWindow::SeenOf(UINT message) const {
    std::vector<Seen> found;
    for (const Seen& seen : messages) {
        if (seen.message == message) {
            found.push_back(seen);
        }
    }
    return found;
}

bool RecordingWindow::PumpUntil(const std::function<bool()>& done) {
    return zubo::testing::WaitFor(done, [] {
        MSG message{};
        bool any = false;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
            any = true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (!any) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

LRESULT RecordingWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto found = g_windows.find(window);
    RecordingWindow* self = found != g_windows.end() ? found->second : g_creating;
    if (self != nullptr) {
        self->messages.push_back(Seen{message, wParam, lParam});
        LRESULT result = 0;
        if (self->handler && self->handler(message, wParam, lParam, &result)) {
            return result;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace winapi::testing
