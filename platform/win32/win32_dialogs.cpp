#include "platform/win32/win32_dialogs.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_text.h"

namespace winapi {

namespace {

struct HookSlot {
    std::mutex mutex;
    DialogHook hook;
};

HookSlot& Slot() {
    static HookSlot slot;
    return slot;
}

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// zenity's file filter: "Name | *.png *.jpg".
std::string ZenityFilter(const DialogRequest& request) {
    std::string patterns = request.filterPattern;
    std::replace(patterns.begin(), patterns.end(), ';', ' ');
    return request.filterDescription + " | " + patterns;
}

DialogAnswer AskZenity(const DialogRequest& request) {
    DialogAnswer answer;
    if (!IsProgramOnPath("zenity")) {
        return answer;
    }
    std::vector<std::string> arguments = {"zenity"};
    if (request.kind == DialogRequest::Kind::kOpenFile) {
        arguments.push_back("--file-selection");
        if (!request.filterPattern.empty()) {
            arguments.push_back("--file-filter=" + ZenityFilter(request));
        }
    } else {
        arguments.push_back("--entry");
        arguments.push_back("--text=");
        arguments.push_back("--entry-text=" + request.initialText);
    }
    std::string output;
    int exitCode = -1;
    if (RunProcessForOutput(arguments, &output, &exitCode) && exitCode == 0) {
        answer.accepted = true;
        answer.text = WithoutLineEnd(output);
    }
    return answer;
}

DialogAnswer Ask(const DialogRequest& request) {
    DialogHook hook;
    {
        std::lock_guard<std::mutex> guard(Slot().mutex);
        hook = Slot().hook;
    }
    return hook ? hook(request) : AskZenity(request);
}

}  // namespace

void SetDialogHook(DialogHook hook) {
    std::lock_guard<std::mutex> guard(Slot().mutex);
    Slot().hook = std::move(hook);
}

BOOL GetOpenFileNameA(OPENFILENAMEA* request) {
    if (request == nullptr || request->lpstrFile == nullptr || request->nMaxFile == 0) {
        return 0;
    }
    DialogRequest ask{DialogRequest::Kind::kOpenFile, {}, {}, {}};
    if (request->lpstrFilter != nullptr) {
        ask.filterDescription = AnsiToUtf8(request->lpstrFilter);
        ask.filterPattern = AnsiToUtf8(request->lpstrFilter + std::strlen(request->lpstrFilter) + 1);
    }
    const DialogAnswer answer = Ask(ask);
    if (!answer.accepted || answer.text.empty() || answer.text.size() + 1 > request->nMaxFile) {
        return 0;
    }
    std::string path = answer.text;
    std::replace(path.begin(), path.end(), '/', '\\');
    std::memcpy(request->lpstrFile, path.c_str(), path.size() + 1);
    return 1;
}

INT_PTR TextInputBoxA(HWND parent, const char* initialText, std::string* text) {
    const DialogAnswer answer = Ask(
        DialogRequest{DialogRequest::Kind::kTextInput, {}, {}, AnsiToUtf8(initialText != nullptr ? initialText : "")});
    if (!answer.accepted) {
        if (text != nullptr) {
            text->clear();
        }
        return IDCANCEL;
    }
    if (text != nullptr) {
        *text = Utf8ToAnsi(answer.text);
    }
    return IDOK;
}

}  // namespace winapi
