/*
 * Shows message boxes through SDL, or hands them to an installed hook. Both entry points convert
 * their texts to UTF-8 and meet in Show, which asks the hook first and otherwise builds the
 * buttons and kind from the type bits. The hook lives in one process-wide slot whose mutex covers
 * both setting and reading it.
 */
#include "platform/win32/win32_message_box.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_text.h"

namespace winapi {

namespace {

struct MessageBoxHookSlot {
    std::mutex mutex;
    MessageBoxHook hook;
};

// The static is built on first use, so the slot is ready even when called during the start-up of
// other globals.
MessageBoxHookSlot& MessageBoxSlot() {
    static MessageBoxHookSlot slot;
    return slot;
}

struct Button {
    int32_t id;
    const char* label;
};

// The order matters: Show gives the Return key to the first entry. An unknown button value gets a
// lone OK.
std::vector<Button> ButtonsFor(UINT type) {
    switch (type & 0x0F) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "Yes"}, {IDNO, "No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
        default:
            return {{IDOK, "OK"}};
    }
}

uint32_t KindFor(UINT type) {
    switch (type & 0xF0) {
        case MB_ICONSTOP:
            return SDL_MESSAGEBOX_ERROR;
        case MB_ICONWARNING:
            return SDL_MESSAGEBOX_WARNING;
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

int32_t Show(const MessageBoxRequest& request) {
    MessageBoxHook hook;
    {
        // The hook is copied under the lock and called after its release, so it may replace itself
        // or open another box without a deadlock.
        std::lock_guard<std::mutex> guard(MessageBoxSlot().mutex);
        hook = MessageBoxSlot().hook;
    }
    if (hook) {
        return hook(request);
    }
    const std::vector<Button> buttons = ButtonsFor(request.type);
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        uint32_t flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        // Escape goes to Cancel, or to the only button there is. A lone OK therefore answers both
        // keys, while MB_YESNO has no button for Escape.
        if (buttons[i].id == IDCANCEL || (buttons.size() == 1)) {
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        data.push_back(SDL_MessageBoxButtonData{flags, buttons[i].id, buttons[i].label});
    }
    SDL_MessageBoxData box{};
    box.flags = KindFor(request.type);
    // The box only borrows these pointers; request and data outlive the SDL call, and the labels
    // are string literals.
    box.title = request.caption.c_str();
    box.message = request.text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // Nowhere to show it: the text still reaches whoever watches the program.
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        return 0;
    }
    // SDL gives -1 when the box was closed without a button: a lone OK then answers IDOK, any
    // other set IDCANCEL.
    return pressed >= 0 ? pressed : (buttons.size() == 1 ? IDOK : IDCANCEL);
}

std::string WideToUtf8(const WCHAR* text) {
    if (text == nullptr) {
        return {};
    }
    // A length of -1 reads up to the terminator and counts it, so "ab" gives 3 and the string is
    // cut to 2 after the conversion.
    const int32_t size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return {};
    }
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(size - 1));
    return utf8;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    std::lock_guard<std::mutex> guard(MessageBoxSlot().mutex);
    MessageBoxSlot().hook = std::move(hook);
}

int32_t MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    return Show(MessageBoxRequest{AnsiToUtf8(text != nullptr ? text : ""),
                                  AnsiToUtf8(caption != nullptr ? caption : ""), type});
}

int32_t MessageBoxW(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type) {
    return Show(MessageBoxRequest{WideToUtf8(text), WideToUtf8(caption), type});
}

}  // namespace winapi
