#pragma once

#include "platform/win32/win32_types.h"

namespace winapi {

// The one module of the program.
HINSTANCE GetModuleHandleA(const char* name);

// The program's arguments as one line, separated by single spaces, read once from the process.
const char* GetCommandLineA();

// The system folder's path, as Windows names it ("C:\\Windows\\System32"): the characters copied
// without the terminator, or the size needed with it when the buffer is too small.
UINT GetSystemDirectoryA(char* buffer, UINT size);

// Screen size from the primary display (0 without a display); the frame metrics are fixed.
int32_t GetSystemMetrics(int32_t index);
// SPI_GETWORKAREA only: the primary display's usable bounds into a RECT.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni);

HDC GetDC(HWND window);
int32_t ReleaseDC(HWND window, HDC dc);
// LOGPIXELSX, LOGPIXELSY and BITSPIXEL of the screen.
int32_t GetDeviceCaps(HDC dc, int32_t index);

// Bit 0x8000 while the key is down and bit 1 while a lock key is toggled on, as of the last
// keyboard message the calling thread took from its queue.
SHORT GetKeyState(int32_t virtualKey);
BOOL GetCursorPos(POINT* point);

}  // namespace winapi
