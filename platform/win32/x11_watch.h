#pragma once

#include <SDL.h>

// The X server may destroy one of this layer's windows (another client, or a window manager, asked
// it to), and it answers later requests about such a window with errors. Neither ends the program:
// the window is destroyed here too, which sends it WM_DESTROY as Windows does, and X errors are
// passed over (the first is written to standard error). A connection the server closed (a window
// manager that kills the client) ends the process at once with exit code 1.
namespace winapi::detail {

// Once, after the video system started, on its thread: X errors stop ending the process, and the
// pump hears of the server's window events.
void WatchX11();

// Whether the server destroyed the window's X window (false for other video drivers). SDL, asked to
// show or hide such a window, reads its state from a request that failed and may wait for ever for
// the server to map or unmap it.
bool X11WindowGone(SDL_Window* window);

// Before SDL_DestroyWindow: SDL hides a window it believes shown and waits for the server's
// UnmapNotify, which never comes for a window already gone; one is queued for it here.
void EndGoneX11Window(SDL_Window* window);

// The pump's part, for an SDL_SYSWMEVENT: a window of ours the server destroyed is destroyed.
void TranslateX11Event(const SDL_SysWMmsg& message);

}  // namespace winapi::detail
