/*
 * Shows text input dialogs, each on its own thread, and keeps the outcome in one text shared by
 * all of them. Open copies its arguments and starts a thread; RunDialog converts them from UTF-8
 * to GBK for the ANSI dialog, converts the typed text back, stores it and posts to the parent
 * window, whose side reads it with Text. The shared text has a mutex of its own, apart from the
 * one guarding the box's threads.
 */
#include "engine/client/input_box.h"

#include <algorithm>

#include "engine/utils/encoding_converter.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_messages.h"

namespace zubo::toolkit {

namespace {

struct SharedText {
    std::mutex mutex;
    std::string text;
};

// Allocated once and not freed, so a dialog thread still running at program exit does not find it
// destroyed.
SharedText& Shared() {
    static SharedText* shared = new SharedText;
    return *shared;
}

void SetText(std::string text) {
    std::lock_guard<std::mutex> guard(Shared().mutex);
    Shared().text = std::move(text);
}

// Empty when the converter is missing or the text does not convert.
std::string Convert(int from, int to, const std::string& text, size_t room) {
    if (text.empty()) {
        return std::string();
    }
    const std::shared_ptr<foundation::EncodingConverter> converter = foundation::EncodingConverter::Create(from, to);
    if (converter == nullptr) {
        return std::string();
    }
    std::string output(room, '\0');
    foundation::ConversionResult result{};
    const size_t written = converter->Convert(text.data(), text.size(), output.data(), output.size(), result);
    if (result.code != foundation::ConversionResult::kSuccess) {
        return std::string();
    }
    output.resize(written);
    return output;
}

struct OpenRequest {
    winapi::HWND parent;
    std::string initialText;
    uint8_t flag;
    std::string hint;
};

void RunDialog(const OpenRequest& request) {
    const std::string ansi = Convert(foundation::kEncodingUtf8, foundation::kEncodingGbk, request.initialText,
                                     2 * request.initialText.size() + 1);
    // While the dialog is open the shared text holds the initial text in GBK, not UTF-8.
    SetText(ansi);
    const std::string hint =
        Convert(foundation::kEncodingUtf8, foundation::kEncodingGbk, request.hint, 2 * request.hint.size() + 1);
    std::string typed;
    if (winapi::TextInputBoxA(request.parent, ansi.c_str(), &typed, hint.c_str()) == winapi::IDOK) {
        // The text is stored before the message is posted, so the parent finds it ready. Four
        // typed bytes holding two double-byte characters get 2 * (4 + 1) - 1 = 9 bytes of room and
        // need 6 in UTF-8.
        SetText(Convert(foundation::kEncodingGbk, foundation::kEncodingUtf8, typed, 2 * (typed.size() + 1) - 1));
        winapi::PostMessageA(request.parent, InputBox::kFinishedMessage, 1, 0);
    } else {
        SetText(std::string());
        winapi::PostMessageA(request.parent, InputBox::kFinishedMessage, 0, 0);
    }
}

}  // namespace

InputBox& InputBox::Instance() {
    static InputBox* box = new InputBox;
    return *box;
}

bool InputBox::SetParent(winapi::HWND window) {
    parent = window;
    return parent != nullptr;
}

void InputBox::Open(const char* initialText, uint8_t flag, const char* hint) {
    if (parent == nullptr) {
        return;
    }
    // The strings are copied because the thread may outlive the caller's pointers.
    OpenRequest request{parent, initialText != nullptr ? initialText : "", flag, hint != nullptr ? hint : ""};
    std::lock_guard<std::mutex> guard(mutex);
    dialogs.Start([request] { RunDialog(request); });
}

InputBox::~InputBox() { CloseAll(); }

void InputBox::CloseAll() {
    std::unique_lock<std::mutex> lock(mutex);
    // The threads are moved out under the lock and joined after it is released, so a concurrent
    // Open is not held up while dialogs close.
    common::OwnedThreads showing(std::move(dialogs));
    parent = nullptr;
    lock.unlock();
    // The cancel call names no particular dialog, so it is skipped when this box has no threads.
    if (showing.Empty()) {
        return;
    }
    winapi::CancelShowingDialogs();
    showing.JoinAll();
}

std::string InputBox::Text() {
    std::lock_guard<std::mutex> guard(Shared().mutex);
    return Shared().text;
}

}  // namespace zubo::toolkit
