#pragma once

#include <cstddef>

#include "platform/win32/win32_types.h"

// The clipboard over SDL2's, which holds UTF-8 text. CF_UNICODETEXT is UTF-16; CF_TEXT is
// the ANSI code page (GBK), made from the clipboard's text, or the clipboard's bytes as they
// are when they are not UTF-8 (text another program left in its own code page).
namespace winapi {

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
size_t GlobalSize(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);

// One thread at a time has the clipboard open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// Takes the memory over, also on failure.
HGLOBAL SetClipboardData(UINT format, HGLOBAL memory);
// The memory stays the clipboard's: valid until the clipboard is closed.
HGLOBAL GetClipboardData(UINT format);

}  // namespace winapi
