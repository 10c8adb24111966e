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

// The pump's part, for an SDL_SYSWMEVENT: a window of ours the server destroyed is destroyed.
void TranslateX11Event(const SDL_SysWMmsg& message);

}  // namespace winapi::detail
