#pragma once

#include "platform/win32/win32_types.h"

// Each thread has its own message queue. On the video thread every look at the queue first
// turns the waiting SDL2 events into window messages.
namespace winapi {

// A null window takes messages for any window of the thread; first and last 0 take all.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags);
// Waits for a message; false for WM_QUIT.
BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last);
// Waits until the thread's queue has a message.
BOOL WaitMessage();
// Posts WM_CHAR for the keys that produce control characters (Return, Backspace, Tab,
// Escape, Ctrl with a letter); text itself arrives as WM_CHAR from the text input.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
// Callable from any thread; the message goes to the queue of the window's thread.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Only on the window's own thread: answers 0 from any other.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT comes once the queue holds nothing else.
void PostQuitMessage(int32_t exitCode);

}  // namespace winapi
