#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

namespace mirel2d::ui {

// The modal text dialog the edit box edits through, laid out by its built-in dialog template: a
// titled box with a prompt, an edit line and OK and CANCEL. Texts in and out are UTF-8 and pass whole.
class Win32InputBox {
public:
    static constexpr winapi::INT_PTR kFailed = 0;
    static constexpr winapi::INT_PTR kOk = 1;
    static constexpr winapi::INT_PTR kCancel = 2;

    // The buffer holds the initial text on entry and the typed text on return (for CANCEL too), at most
    // size - 1 bytes, cut between characters. A null buffer or a size of 0 fails with the
    // invalid-parameter error; a dialog that cannot show (no display) fails with the buffer unchanged.
    static winapi::INT_PTR InputBox(const char* title, const char* prompt, char* result, uint32_t size, bool multiLine,
                                    winapi::HWND parent);
};

}  // namespace mirel2d::ui
