/*
 * Finds the X display and window id beneath a window handle by looking up its record and asking
 * SDL; the display name is built on the same lookup.
 */
#include "platform/win32/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/win32/window_table.h"

namespace winapi {

bool GetX11Window(HWND window, X11WindowRef* out) {
    const std::shared_ptr<detail::WindowRecord> record = detail::WindowTable::Instance().Find(window);
    if (!record || record->sdl == nullptr) {
        return false;
    }
    SDL_SysWMinfo info;
    // SDL checks the version the caller fills in here and fails the query when it is not set.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(record->sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    out->display = info.info.x11.display;
    out->window = info.info.x11.window;
    return true;
}

std::string GetX11DisplayName(HWND window) {
    X11WindowRef ref{};
    if (!GetX11Window(window, &ref)) {
        return {};
    }
    const char* name = XDisplayString(ref.display);
    return name != nullptr ? name : "";
}

}  // namespace winapi
