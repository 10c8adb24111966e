#include "engine/mirel2d/mirel/ui/win32_input_box.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_errors.h"

namespace mirel2d::ui {
namespace {

// The longest start of the text that fits in room bytes without splitting a character.
size_t CharacterBoundary(const std::string& text, size_t room) {
    if (text.size() <= room) {
        return text.size();
    }
    size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    return end;
}

}  // namespace

winapi::INT_PTR Win32InputBox::InputBox(const char* title, const char* prompt, char* result, uint32_t size,
                                        bool multiLine, winapi::HWND parent) {
    if (result == nullptr || size == 0) {
        winapi::SetLastError(winapi::ERROR_INVALID_PARAMETER);
        return kFailed;
    }
    std::string text(result, strnlen(result, size));
    const winapi::INT_PTR answer = InputBox(title, prompt, text, multiLine, parent);
    std::memset(result, 0, size);
    std::memcpy(result, text.data(), CharacterBoundary(text, size - 1));
    return answer;
}

winapi::INT_PTR Win32InputBox::InputBox(const char* title, const char* prompt, std::string& text, bool /*multiLine*/,
                                        winapi::HWND parent) {
    std::string typed;
    const winapi::INT_PTR answer = winapi::TextInputDialogUtf8(parent, title, prompt, text.c_str(), &typed);
    text = std::move(typed);
    return answer == winapi::IDOK ? kOk : kCancel;
}

}  // namespace mirel2d::ui
