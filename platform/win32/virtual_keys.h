#pragma once

#include <cstdint>

namespace winapi::detail {

// A physical key as the Win32 keyboard messages name it.
struct KeyCode {
    int32_t virtualKey;  // 0: a key with no virtual key
    uint8_t scanCode;    // set 1
    bool extended;
};

// By SDL2 scancode, which names keys by their place on a US keyboard, as virtual keys do.
KeyCode KeyCodeFromScancode(int32_t scancode);

}  // namespace winapi::detail
