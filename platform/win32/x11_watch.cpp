#include "platform/win32/x11_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/win32/win32_windows.h"
#include "platform/win32/window_table.h"

namespace winapi::detail {

namespace {

std::atomic<bool> g_errorReported{false};

// Xlib's own handler ends the process; the requests that failed already answered with their
// errors, which is all a window that is gone deserves.
int PassOverXError(Display* display, XErrorEvent* error) {
    if (!g_errorReported.exchange(true)) {
        char text[128] = {};
        XGetErrorText(display, error->error_code, text, sizeof(text));
        std::fprintf(stderr, "win32 layer: X error %s (request %u) on resource 0x%lx, passed over\n", text,
                     static_cast<unsigned>(error->request_code), error->resourceid);
    }
    return 0;
}

// Xlib ends the process after this handler in any case, from under the engine, whose static state
// would then be torn down while it still runs: the process ends here instead, at once and with a code.
int EndOnLostDisplay(Display*) {
    static constexpr char kText[] = "win32 layer: the X display connection was lost; the program ends\n";
    (void)!write(STDERR_FILENO, kText, sizeof(kText) - 1);
    _exit(1);
}

bool X11InfoOf(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return window != nullptr && SDL_GetWindowWMInfo(window, info) == SDL_TRUE && info->subsystem == SDL_SYSWM_X11;
}

unsigned long X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11InfoOf(window, &info) ? info.info.x11.window : 0;
}

bool Gone(const SDL_SysWMinfo& info) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0;
}

}  // namespace

void WatchX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) {
        return;
    }
    XSetErrorHandler(&PassOverXError);
    XSetIOErrorHandler(&EndOnLostDisplay);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11WindowGone(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11InfoOf(window, &info) && Gone(info);
}

void EndGoneX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, &info) || !Gone(info)) {
        return;
    }
    // Left in the queue when SDL does not wait for it, it names a window no one knows and is passed over.
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = info.info.x11.display;
    unmapped.xunmap.event = info.info.x11.window;
    unmapped.xunmap.window = info.info.x11.window;
    XPutBackEvent(info.info.x11.display, &unmapped);
}

void TranslateX11Event(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify) {
        return;
    }
    const unsigned long destroyed = message.msg.x11.event.xdestroywindow.window;
    for (const std::shared_ptr<WindowRecord>& record : WindowTable::Instance().All()) {
        if (record->owner == std::this_thread::get_id() && X11WindowOf(record->sdl) == destroyed) {
            DestroyWindow(record->handle);
        }
    }
}

}  // namespace winapi::detail
