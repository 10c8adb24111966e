#pragma once

#include <string>

#include "platform/win32/win32_types.h"

struct _XDisplay;

// The X11 window under one of this layer's windows, for code that draws into it directly (GLX).
namespace winapi {

struct X11WindowRef {
    _XDisplay* display;    // the video system's connection
    unsigned long window;  // the X window id
};

// False when the handle names no window of ours or its window is not an X11 one.
bool GetX11Window(HWND window, X11WindowRef* out);
// The name of the display a window is on, for a second connection to it; empty as for GetX11Window.
std::string GetX11DisplayName(HWND window);

}  // namespace winapi
