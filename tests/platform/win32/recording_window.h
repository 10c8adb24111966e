#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

namespace winapi::testing {

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A window whose procedure records every message and then answers as DefWindowProcA does,
// unless the test's handler answers first.
class RecordingWindow {
public:
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)>;

    RecordingWindow(const std::string& title, DWORD style, int32_t x, int32_t y, int32_t width, int32_t height,
                    Handler handler = nullptr);
    ~RecordingWindow();

    HWND handle() const { return window; }
    const std::vector<Seen>& seen() const { return messages; }
    std::vector<Seen> SeenOf(UINT message) const;
    bool Saw(UINT message) const { return !SeenOf(message).empty(); }
    void Clear() { messages.clear(); }
    // Takes and dispatches messages until done answers true (ten seconds at most).
    bool PumpUntil(const std::function<bool()>& done);

    static constexpr const char* kClassName = "RecordingWindowClass";

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window = nullptr;
    Handler handler;
    std::vector<Seen> messages;
};

}  // namespace winapi::testing
