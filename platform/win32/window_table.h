#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_types.h"

struct SDL_Window;

namespace winapi::detail {

struct WindowClassRecord {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
};

// One window. Only the owning thread changes it; other threads read `owner` alone.
struct WindowRecord {
    HWND handle = nullptr;
    std::thread::id owner;
    std::string className;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HCURSOR classCursor = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string title;  // ANSI
    SDL_Window* sdl = nullptr;
    uint32_t sdlId = 0;
    // The client rectangle on the screen as the window procedure last heard of it.
    int32_t clientX = 0;
    int32_t clientY = 0;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    // A size change the program did not ask for is a drag of the window manager's frame.
    bool inSizeMove = false;
    double lastSizeMoveMs = 0.0;
    // A layered window's picture, premultiplied BGRA, rows top down.
    std::vector<uint32_t> picture;
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    // WM_SETICON's icons.
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
};

class WindowTable {
public:
    static WindowTable& Instance();

    // Hands out the window's handle.
    HWND Add(const std::shared_ptr<WindowRecord>& record);
    std::shared_ptr<WindowRecord> Find(HWND window);
    std::shared_ptr<WindowRecord> FindBySdlId(uint32_t id);
    void Remove(HWND window);
    std::vector<std::shared_ptr<WindowRecord>> All();

    // Class names compare without regard to case.
    ATOM AddClass(const WindowClassRecord& windowClass);
    bool FindClass(const char* name, WindowClassRecord* out);
    bool RemoveClass(const char* name);

private:
    WindowTable() = default;

    std::mutex mutex;
    std::map<uintptr_t, std::shared_ptr<WindowRecord>> windows;
    std::map<std::string, WindowClassRecord> classes;
    uintptr_t nextHandle = 0x100;
    ATOM nextAtom = 0xC000;
};

// The fixed frame this layer counts around a client area. Only a window the window manager
// decorates (a caption or a sizing frame) has one: an undecorated window is all client.
inline constexpr int32_t kCaptionHeight = 23;
inline constexpr int32_t kSizeFrame = 4;
inline constexpr int32_t kFixedFrame = 3;
inline constexpr int32_t kBorder = 1;
// The size of a window's big icon (SM_CXICON).
inline constexpr int32_t kIconSize = 32;

struct FrameMetrics {
    int32_t frame;
    int32_t caption;
};
FrameMetrics FrameFor(DWORD style);

}  // namespace winapi::detail
