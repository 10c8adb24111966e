#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win32_types.h"

namespace zubo::toolkit {

// An edit line over the top of the game window. Each open runs its dialog on a thread of its
// own, which reports by posting WM_USER + 30 to the parent: WPARAM 1 with the typed text in
// the shared input text, or 0 with that text empty.
class InputBox {
public:
    static constexpr winapi::UINT kFinishedMessage = 0x0400 + 30;

    static InputBox& Instance();

    InputBox() = default;
    InputBox(const InputBox&) = delete;
    InputBox& operator=(const InputBox&) = delete;

    // Replaces any parent; whether the handle is not null.
    bool SetParent(winapi::HWND window);
    winapi::HWND Parent() const { return parent; }
    // Nothing without a parent. The initial text is UTF-8; the flag is carried and not used.
    void Open(const char* initialText, uint8_t flag);

    // The text all dialogs share: UTF-8 once a dialog has finished.
    static std::string Text();

private:
    winapi::HWND parent = nullptr;
};

}  // namespace zubo::toolkit
