/*
 * Supplies the GL tests with a log sink that keeps its lines, a real window, default context
 * parameters and a pixel reader. Log calls go through one helper that locks and appends, and the
 * readers take the same mutex, so lines may arrive from several threads.
 */
#include "tests/engine/gl/gl_test_support.h"

#include <algorithm>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"

namespace zubo::gl::testing {

namespace {

constexpr const char* kClassName = "GLTestWindowClass";

// Joins kind and text with a space, so "E" and "bad" are stored as "E bad".
void Add(std::mutex& mutex, std::vector<std::string>& lines, const char* kind, const char* text) {
    std::lock_guard<std::mutex> guard(mutex);
    lines.push_back(std::string(kind) + " " + text);
}

}  // namespace

void RecordingGLog::Error(const char* text) { Add(mutex, lines, "E", text); }
void RecordingGLog::Warning(const char* text) { Add(mutex, lines, "W", text); }
// The level is dropped, so tests cannot tell messages of different levels apart.
void RecordingGLog::Message(int level, const char* text) { Add(mutex, lines, "M", text); }

// Returns a copy made under the lock, so the caller can walk it while logging goes on.
std::vector<std::string> RecordingGLog::Lines() {
    std::lock_guard<std::mutex> guard(mutex);
    return lines;
}

// Matches whole lines, prefix included. It must not take the mutex itself, because Count locks it
// and std::mutex is not recursive.
bool RecordingGLog::Contains(const std::string& line) { return Count(line) > 0; }

size_t RecordingGLog::Count(const std::string& line) {
    std::lock_guard<std::mutex> guard(mutex);
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

std::shared_ptr<RecordingGLog> RecordingGLog::Install() {
    auto sink = std::make_shared<RecordingGLog>();
    SetGLogInterface(sink);
    return sink;
}

TestWindow::TestWindow(int width, int height, const char* title) {
    winapi::WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = winapi::DefWindowProcA;
    windowClass.lpszClassName = kClassName;
    // The class name is the same for every window. Registering it again fails without harm, as
    // CreateWindowExA finds the class already registered.
    winapi::RegisterClassExA(&windowClass);
    handle_ =
        reinterpret_cast<uintptr_t>(winapi::CreateWindowExA(0, kClassName, title, winapi::WS_POPUP | winapi::WS_VISIBLE,
                                                            0, 0, width, height, nullptr, nullptr, nullptr, nullptr));
}

TestWindow::~TestWindow() {
    // The handle is 0 when the window could not be created, and then there is nothing to destroy.
    if (handle_ != 0) {
        winapi::DestroyWindow(reinterpret_cast<winapi::HWND>(handle_));
    }
}

GLContextParams DesktopParams(uintptr_t window) {
    // Only the kind and the window are set here; the remaining fields keep the defaults of
    // GLContextParams.
    GLContextParams params;
    params.kind = static_cast<uint32_t>(GLInterfaceKind::Desktop);
    params.window = window;
    return params;
}

uint32_t ReadPixel(int x, int y) {
    uint8_t rgba[4] = {};
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Alpha is read but left out: bytes 16, 32, 48 give 0x102030. The buffer starts at zero, so a
    // read that GL refuses returns 0, the same as black.
    return static_cast<uint32_t>(rgba[0]) << 16 | static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
}

}  // namespace zubo::gl::testing
