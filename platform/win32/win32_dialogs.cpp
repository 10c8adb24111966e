/*
 * Answers the program's file and text dialogs. GetOpenFileNameA and TextInputBoxA turn their
 * arguments into a DialogRequest and pass it to Ask, which gives it to the installed hook or,
 * without one, to a zenity child process, and waits for the answer. Two shared states, each under
 * its own mutex, tie the threads together: the hook, and the set of running children with a count
 * of cancels. CancelShowingDialogs ends those children from another thread.
 */
#include "platform/win32/win32_dialogs.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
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

// zenity children showing a dialog, held by process descriptors: a signal never reaches another
// process that took over an ended child's number.
struct ShowingDialogs {
    std::mutex mutex;
    std::set<int> processes;
    uint64_t cancels = 0;
};

ShowingDialogs& Showing() {
    // Never destroyed: a dialog thread may still end while the program does.
    static ShowingDialogs* showing = new ShowingDialogs;
    return *showing;
}

void EndDialogProcess(int process) { syscall(SYS_pidfd_send_signal, process, SIGTERM, nullptr, 0); }

// Runs zenity as a dialog the program may cancel; its answer as RunProcessForOutput gives it.
bool RunCancellableDialog(const std::vector<std::string>& arguments, std::string* output, int* exitCode) {
    ShowingDialogs& showing = Showing();
    uint64_t cancelsBefore = 0;
    {
        // A cancel that comes between this reading and the callback finds no descriptor in the set
        // to signal. It still shows in the count: read as 4 here and as 5 in the callback, it
        // makes the new child end at once.
        std::lock_guard<std::mutex> guard(showing.mutex);
        cancelsBefore = showing.cancels;
    }
    int process = -1;
    const bool ran = RunProcessForOutput(arguments, output, exitCode, [&](pid_t child) {
        process = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
        std::lock_guard<std::mutex> guard(showing.mutex);
        if (showing.cancels != cancelsBefore) {
            // Cancelled while it started.
            if (process >= 0) {
                EndDialogProcess(process);
            } else {
                kill(child, SIGTERM);
            }
        } else if (process >= 0) {
            showing.processes.insert(process);
        }
    });
    if (process >= 0) {
        {
            // The descriptor leaves the set before it is closed. In the other order
            // CancelShowingDialogs could use a number that the system had meanwhile given to
            // another open file.
            std::lock_guard<std::mutex> guard(showing.mutex);
            showing.processes.erase(process);
        }
        close(process);
    }
    return ran;
}

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Works byte by byte in one pass, so the ampersand that an entity brings in is not escaped again.
// UTF-8 text passes through whole, since the bytes of its longer characters lie above the ASCII
// range.
std::string EscapeMarkup(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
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
        // Option and text are one argument, so a text that starts with a dash is not taken for an
        // option.
        arguments.push_back("--entry-text=" + request.initialText);
        if (!request.hint.empty()) {
            // zenity reads its prompt as markup: the hint stays plain text.
            arguments.push_back("--text=" + EscapeMarkup(request.hint));
        }
    }
    std::string output;
    int exitCode = -1;
    if (RunCancellableDialog(arguments, &output, &exitCode) && exitCode == 0) {
        answer.accepted = true;
        answer.text = WithoutLineEnd(output);
    }
    return answer;
}

DialogAnswer Ask(const DialogRequest& request) {
    DialogHook hook;
    {
        // The hook is copied under the lock and called after its release: a hook that calls
        // SetDialogHook would otherwise deadlock, and a long dialog would hold up other threads.
        std::lock_guard<std::mutex> guard(Slot().mutex);
        hook = Slot().hook;
    }
    return hook ? hook(request) : AskZenity(request);
}

}  // namespace

void CancelShowingDialogs() {
    ShowingDialogs& showing = Showing();
    std::lock_guard<std::mutex> guard(showing.mutex);
    // The count goes up under the same lock that guards the set, so a child that is starting is
    // either in the set already or sees the new count.
    ++showing.cancels;
    for (const int process : showing.processes) {
        EndDialogProcess(process);
    }
}

void SetDialogHook(DialogHook hook) {
    std::lock_guard<std::mutex> guard(Slot().mutex);
    Slot().hook = std::move(hook);
}

BOOL GetOpenFileNameA(OPENFILENAMEA* request) {
    if (request == nullptr || request->lpstrFile == nullptr || request->nMaxFile == 0) {
        return 0;
    }
    DialogRequest ask{DialogRequest::Kind::kOpenFile, {}, {}, {}, {}};
    if (request->lpstrFilter != nullptr) {
        ask.filterDescription = AnsiToUtf8(request->lpstrFilter);
        // The pattern starts one past the description's zero byte: for "Images", a length of 6
        // puts it at offset 7. Only this first pair is read.
        ask.filterPattern = AnsiToUtf8(request->lpstrFilter + std::strlen(request->lpstrFilter) + 1);
    }
    const DialogAnswer answer = Ask(ask);
    // The buffer needs room for the closing zero: with nMaxFile 260 a path of 259 bytes fits, and
    // one of 260 is refused with lpstrFile left untouched.
    if (!answer.accepted || answer.text.empty() || answer.text.size() + 1 > request->nMaxFile) {
        return 0;
    }
    std::string path = answer.text;
    std::replace(path.begin(), path.end(), '/', '\\');
    std::memcpy(request->lpstrFile, path.c_str(), path.size() + 1);
    return 1;
}

INT_PTR TextInputBoxA(HWND /*parent*/, const char* initialText, std::string* text, const char* hint) {
    const DialogAnswer answer = Ask(DialogRequest{DialogRequest::Kind::kTextInput,
                                                  {},
                                                  {},
                                                  AnsiToUtf8(initialText != nullptr ? initialText : ""),
                                                  AnsiToUtf8(hint != nullptr ? hint : "")});
    // A cancelled box empties the caller's string rather than leaving its old contents; an
    // accepted empty line still gives IDOK.
    if (text != nullptr) {
        *text = answer.accepted ? Utf8ToAnsi(answer.text) : std::string();
    }
    return answer.accepted ? IDOK : IDCANCEL;
}

}  // namespace winapi
