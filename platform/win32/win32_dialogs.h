#pragma once

#include <functional>
#include <string>

#include "platform/win32/win32_types.h"

// The program's two file and text dialogs. Tests answer them through a hook; without one they
// are zenity's dialogs when zenity is installed, and answer "cancelled" otherwise.
namespace winapi {

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    // Pairs of description and pattern (patterns separated by ';'), each text ended by a
    // zero byte, the list by a second one.
    const char* lpstrFilter;
    char* lpstrFile;
    DWORD nMaxFile;
    DWORD Flags;
};

// The chosen file is written with '\' separators (the file system's own bytes otherwise);
// false when cancelled or when the path does not fit nMaxFile.
BOOL GetOpenFileNameA(OPENFILENAMEA* request);

// The text-input box: an edit line with OK and Cancel over the top
// of the parent, and the hint above the line when there is one. Texts in the ANSI code page. IDOK
// with the typed text, else IDCANCEL.
INT_PTR TextInputBoxA(HWND parent, const char* initialText, std::string* text, const char* hint = nullptr);

struct DialogRequest {
    enum class Kind { kOpenFile, kTextInput };
    Kind kind;
    std::string filterDescription;  // UTF-8; open-file only
    std::string filterPattern;
    std::string initialText;  // UTF-8; text input only
    std::string hint;         // UTF-8; text input only, shown as the line's prompt
};

struct DialogAnswer {
    bool accepted = false;
    std::string text;  // the chosen file's system path or the typed text, UTF-8
};

// Ends every dialog showing now, or about to show, as if the player cancelled it: the threads
// waiting for them can then be joined (a hook's answer is not cut short).
void CancelShowingDialogs();

// Called on the dialog's own thread; an empty hook restores the real dialogs.
using DialogHook = std::function<DialogAnswer(const DialogRequest& request)>;
void SetDialogHook(DialogHook hook);

}  // namespace winapi
