#pragma once

#include <functional>
#include <string>

#include "platform/win32/win32_types.h"

// Message boxes are SDL2 message boxes. The type's low four bits choose the buttons
// (MB_OK ... MB_RETRYCANCEL), the icon bits the box's kind.
namespace winapi {

struct MessageBoxRequest {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    UINT type;
};

// Answers the button id (IDOK, IDCANCEL, ...) instead of showing a box; an empty hook
// shows boxes again.
using MessageBoxHook = std::function<int32_t(const MessageBoxRequest& request)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Texts in the ANSI code page (GBK). 0 when no box could be shown.
int32_t MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
int32_t MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type);

}  // namespace winapi
