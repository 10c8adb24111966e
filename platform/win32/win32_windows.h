#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

// Window classes and windows. A window with a caption, a frame or neither is a real SDL2
// window on the thread that first used the video system; its size is the client area, and
// the frame the window manager draws is accounted for by the fixed frame metrics below, so
// that AdjustWindowRectEx and CreateWindowExA undo each other exactly.
namespace winapi {

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(const char* className, HINSTANCE instance);

// Sends WM_CREATE before it returns; a window procedure answering -1 makes it fail. Windows
// live on the video thread: a call from another thread fails.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int32_t x, int32_t y,
                     int32_t width, int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter);
// Sends WM_DESTROY, then drops the window and every message still queued for it.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL ShowWindow(HWND window, int32_t command);
BOOL UpdateWindow(HWND window);
// WM_CLOSE destroys the window, WM_SETCURSOR sets the class cursor, WM_NCHITTEST answers
// HTCLIENT, WM_SETICON keeps the icon (the big one shown by the window manager) and answers the
// one before; everything else answers 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Titles are text in the ANSI code page (GBK).
BOOL SetWindowTextA(HWND window, const char* text);
int32_t GetWindowLongA(HWND window, int32_t index);
int32_t SetWindowLongA(HWND window, int32_t index, int32_t value);

// Sends WM_MOVE and WM_SIZE when the client position or size really changed.
BOOL SetWindowPos(HWND window, HWND insertAfter, int32_t x, int32_t y, int32_t width, int32_t height, UINT flags);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
// The window with the keyboard focus, when it is one of ours.
HWND GetForegroundWindow();
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);

// Only the system arrow (IDC_ARROW) is known.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
// Null hides the pointer over our windows; answers the cursor set before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// A layered window's picture: 32-bit pixels, premultiplied blue, green, red, alpha, rows top
// down. The window keeps it and redraws it whenever it is exposed; alpha is composed over
// black and the colour key is drawn as it is (this layer has no see-through windows).
BOOL UpdateLayeredWindow(HWND window, const uint32_t* pixels, int32_t width, int32_t height, DWORD flags,
                         DWORD colorKey);

}  // namespace winapi
