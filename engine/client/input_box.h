#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/utils/owned_threads.h"
#include "platform/win32/win32_types.h"

namespace zubo::toolkit {

// An edit line over the top of the game window. Each open runs its dialog on a thread of its
// own, which reports by posting WM_USER + 30 to the parent: WPARAM 1 with the typed text in
// the shared input text, or 0 with that text empty. The box keeps the threads, so that none
// outlives the parent window.
class InputBox {
public:
    static constexpr winapi::UINT kFinishedMessage = 0x0400 + 30;

    static InputBox& Instance();

    InputBox() = default;
    ~InputBox();
    InputBox(const InputBox&) = delete;
    InputBox& operator=(const InputBox&) = delete;

    // Replaces any parent; whether the handle is not null.
    bool SetParent(winapi::HWND window);
    winapi::HWND Parent() const { return parent; }
    // Nothing without a parent. The texts are UTF-8, the hint shown as the line's prompt; the flag is
    // carried and not used.
    void Open(const char* initialText, uint8_t flag, const char* hint = nullptr);
    // The parent window is going: cancels the dialogs still showing, waits for their threads (none
    // posts to it afterwards) and forgets it.
    void CloseAll();

    // The text all dialogs share: UTF-8 once a dialog has finished.
    static std::string Text();

private:
    winapi::HWND parent = nullptr;
    std::mutex mutex;
    common::OwnedThreads dialogs;
};

}  // namespace zubo::toolkit
