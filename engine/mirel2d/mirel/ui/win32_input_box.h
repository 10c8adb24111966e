#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win32_types.h"

namespace mirel2d::ui {

// The modal text dialog the edit box edits through: a titled box with a prompt, an edit line and
// OK and CANCEL. Texts in and out are UTF-8, and the desktop's dialog takes them as they are.
class Win32InputBox {
public:
    static constexpr winapi::INT_PTR kFailed = 0;
    static constexpr winapi::INT_PTR kOk = 1;
    static constexpr winapi::INT_PTR kCancel = 2;

    // The buffer holds the initial text on entry and the typed text on return (for CANCEL too),
    // at most size - 1 bytes, cut between characters. A null buffer or a size of 0 fails with
    // the invalid-parameter error. The multi-line request is shown as one line here.
    static winapi::INT_PTR InputBox(const char* title, const char* prompt, char* result, uint32_t size, bool multiLine,
                                    winapi::HWND parent);
    // The same dialog with the text whole both ways: the initial text on entry, the typed text on
    // return (empty for CANCEL). Nothing is cut.
    static winapi::INT_PTR InputBox(const char* title, const char* prompt, std::string& text, bool multiLine,
                                    winapi::HWND parent);
};

}  // namespace mirel2d::ui
