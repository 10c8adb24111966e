/*
 * Drives the window functions against a live X display and compares the outcome with the messages
 * a RecordingWindow saw and, for geometry, titles and screen size, with what xdotool reports.
 * Messages that are sent, such as WM_CREATE or WM_CLOSE, reach the recorder during the call
 * itself, so most tests check right after it without pumping. Tests that count messages from a
 * later call clear the record first, since creation leaves its own entries there.
 */
#include "platform/win32/win32_windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_system.h"
#include "tests/platform/win32/recording_window.h"
#include "tests/support/x_display.h"

namespace winapi {
namespace {

using testing::RecordingWindow;

constexpr DWORD kCaptionStyle = 0x86CA0000;
constexpr DWORD kResizableStyle = 0x86CF0000;
constexpr DWORD kPopupStyle = WS_POPUP;

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override { ZUBO_REQUIRE_DISPLAY(); }
};

// The X server's own account of a window: "x y width height".
std::string XGeometry(const std::string& title) {
    // Asks xdotool instead of the library under test, so an error in the library's own bookkeeping
    // cannot hide itself.
    const unsigned long id = zubo::testing::FindWindowByTitle(title);
    const std::string output =
        zubo::testing::ProgramOutput({"xdotool", "getwindowgeometry", "--shell", std::to_string(id)});
    std::istringstream lines(output);
    std::string line;
    std::string x, y, width, height;
    // The --shell form prints NAME=value lines, and names other than these four are skipped. A
    // value that never comes stays empty, which makes the caller's comparison fail.
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "X")
            x = value;
        if (key == "Y")
            y = value;
        if (key == "WIDTH")
            width = value;
        if (key == "HEIGHT")
            height = value;
    }
    return x + " " + y + " " + width + " " + height;
}

TEST_F(WindowsTest, CreateSendsCreateFirstWithTheCreationValues) {
    CREATESTRUCTA create{};
    std::string name;
    // The handler runs inside the constructor, during creation, so the variables it captures have
    // to exist before the window.
    RecordingWindow window("create-values", kCaptionStyle, 10, 20, 300, 200,
                           [&](UINT message, WPARAM, LPARAM lParam, LRESULT*) {
                               if (message == WM_CREATE) {
                                   // The structure is copied because lParam is good just for the
                                   // length of the message; the title gets a string of its own, as
                                   // the copy still holds a mere pointer.
                                   create = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
                                   name = create.lpszName;
                               }
                               // False lets the default answer stand, and creation goes on.
                               return false;
                           });
    ASSERT_NE(window.handle(), nullptr);
    ASSERT_FALSE(window.seen().empty());
    EXPECT_EQ(window.seen().front().message, WM_CREATE);
    EXPECT_EQ(create.cx, 300);
    EXPECT_EQ(create.cy, 200);
    EXPECT_EQ(create.x, 10);
    EXPECT_EQ(static_cast<DWORD>(create.style), kCaptionStyle);
    EXPECT_EQ(name, "create-values");
    ASSERT_EQ(window.SeenOf(WM_SIZE).size(), 1u);
    RECT client{};
    ASSERT_EQ(GetClientRect(window.handle(), &client), 1);
    // WM_SIZE carries the client area, width in the low word and height in the high word, not the
    // 300 by 200 asked for the whole window.
    EXPECT_EQ(window.SeenOf(WM_SIZE)[0].lParam, MAKELPARAM(client.right, client.bottom));
}

TEST_F(WindowsTest, CreateAnsweredWithMinusOneFails) {
    RecordingWindow window("refused", kCaptionStyle, 0, 0, 100, 100,
                           [&](UINT message, WPARAM, LPARAM, LRESULT* result) {
                               if (message == WM_CREATE) {
                                   *result = -1;
                                   // True makes the -1 above the procedure's answer to WM_CREATE,
                                   // which cancels creation: the handle stays null, yet the window
                                   // still gets WM_DESTROY.
                                   return true;
                               }
                               return false;
                           });
    EXPECT_EQ(window.handle(), nullptr);
    EXPECT_TRUE(window.Saw(WM_DESTROY));
}

TEST_F(WindowsTest, AdjustedRectanglesGiveTheRequestedClientArea) {
    struct Case {
        DWORD style;
        const char* title;
    };
    const Case cases[] = {
        {kCaptionStyle, "client-caption"}, {kResizableStyle, "client-resizable"}, {kPopupStyle, "client-popup"}};
    for (const Case& c : cases) {
        // The wanted client area, 640 by 480 at (100, 120). AdjustWindowRectEx grows it by the
        // frame, the window is created with the grown rectangle, and the client area must come out
        // as it was here.
        RECT rect{100, 120, 100 + 640, 120 + 480};
        ASSERT_EQ(AdjustWindowRectEx(&rect, c.style, 0, 0), 1);
        // A plain popup has no frame, so its edges need not move.
        if (c.style != kPopupStyle) {
            EXPECT_LT(rect.left, 100);
            EXPECT_LT(rect.top, 120);
        }
        RecordingWindow window(c.title, c.style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        ASSERT_NE(window.handle(), nullptr);
        ShowWindow(window.handle(), SW_SHOW);
        RECT client{};
        GetClientRect(window.handle(), &client);
        EXPECT_EQ(client.right, 640) << c.title;
        EXPECT_EQ(client.bottom, 480) << c.title;
        POINT origin{0, 0};
        ClientToScreen(window.handle(), &origin);
        EXPECT_EQ(origin.x, 100);
        EXPECT_EQ(origin.y, 120);
        // The X server's window is the client area, without the frame: its corner is at (100,
        // 120), not at the outer rectangle's.
        EXPECT_EQ(XGeometry(c.title), "100 120 640 480") << c.title;
        RECT outer{};
        GetWindowRect(window.handle(), &outer);
        EXPECT_EQ(outer.left, rect.left);
        EXPECT_EQ(outer.bottom, rect.bottom);
    }
}

TEST_F(WindowsTest, SetWindowPosReportsOnlyWhatChanged) {
    RecordingWindow window("set-pos", kPopupStyle, 50, 50, 200, 100);
    ASSERT_NE(window.handle(), nullptr);
    window.Clear();
    // Same place and same size, so neither message may come.
    EXPECT_EQ(SetWindowPos(window.handle(), nullptr, 50, 50, 200, 100, SWP_NOZORDER), 1);
    EXPECT_FALSE(window.Saw(WM_SIZE));
    EXPECT_FALSE(window.Saw(WM_MOVE));
    // SWP_NOMOVE makes the call ignore the position 0, 0; otherwise the window would leave (50,
    // 50) and WM_MOVE would be seen.
    EXPECT_EQ(SetWindowPos(window.handle(), nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER), 1);
    ASSERT_EQ(window.SeenOf(WM_SIZE).size(), 1u);
    EXPECT_EQ(window.SeenOf(WM_SIZE)[0].lParam, MAKELPARAM(320, 240));
    EXPECT_FALSE(window.Saw(WM_MOVE));
    window.Clear();
    // Here SWP_NOSIZE makes the zero width and height count for nothing.
    EXPECT_EQ(SetWindowPos(window.handle(), HWND_NOTOPMOST, 70, 80, 0, 0, SWP_NOSIZE), 1);
    ASSERT_EQ(window.SeenOf(WM_MOVE).size(), 1u);
    EXPECT_EQ(window.SeenOf(WM_MOVE)[0].lParam, MAKELPARAM(70, 80));
    EXPECT_FALSE(window.Saw(WM_SIZE));
}

TEST_F(WindowsTest, DestroySendsDestroyAndDropsQueuedMessages) {
    RecordingWindow window("destroyed", kPopupStyle, 0, 0, 50, 50);
    const HWND handle = window.handle();
    ASSERT_NE(handle, nullptr);
    // Stays in the queue, as nothing pumps before the window is destroyed. The PeekMessageA below
    // must not hand it out for a dead handle.
    PostMessageA(handle, WM_USER + 1, 0, 0);
    ASSERT_EQ(DestroyWindow(handle), 1);
    EXPECT_TRUE(window.Saw(WM_DESTROY));
    EXPECT_EQ(IsWindow(handle), 0);
    MSG message{};
    EXPECT_EQ(PeekMessageA(&message, handle, 0, 0, PM_REMOVE), 0);
    // A destroyed handle is refused, for posting and for a second destroy alike.
    EXPECT_EQ(PostMessageA(handle, WM_USER, 0, 0), 0);
    EXPECT_EQ(DestroyWindow(handle), 0);
}

TEST_F(WindowsTest, DefaultProcessingOfCloseDestroysTheWindow) {
    RecordingWindow window("closed", kPopupStyle, 0, 0, 50, 50);
    const HWND handle = window.handle();
    // No handler was given, so WM_CLOSE falls through to the default processing. The send returns
    // after the procedure has run, so the window is gone by the next line.
    SendMessageA(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(IsWindow(handle), 0);
    EXPECT_TRUE(window.Saw(WM_DESTROY));
}

TEST_F(WindowsTest, PostsFromOtherThreadsWakeTheWindowThread) {
    RecordingWindow window("cross-thread", kPopupStyle, 0, 0, 50, 50);
    const HWND handle = window.handle();
    // Starts at a value other than the expected 0, so the check at the end proves that the send
    // returned and what it answered.
    std::atomic<LRESULT> sent{-5};
    std::thread other([&] {
        sent = SendMessageA(handle, WM_USER + 2, 0, 0);
        // Gives the main thread time to block in GetMessageA, so that the post has to wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PostMessageA(handle, WM_USER + 7, 3, 4);
    });
    MSG message{};
    // Skips whatever else is queued, such as messages left from creation. Nothing is dispatched
    // here, so the window's record holds what was sent to it and not what the loop takes.
    do {
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
    } while (message.message != WM_USER + 7);
    other.join();
    EXPECT_EQ(message.hwnd, handle);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_EQ(sent.load(), 0) << "sending from another thread is refused";
    EXPECT_FALSE(window.Saw(WM_USER + 2));
}

TEST_F(WindowsTest, TitlesAreAnsiInsideAndUtf8OnTheScreen) {
    RecordingWindow window("title-before", kCaptionStyle, 0, 0, 120, 80);
    ShowWindow(window.handle(), SW_SHOW);
    // Titles go in as GBK bytes. The second has a different ending, so a match on that ending
    // shows that a later change reaches the screen too.
    ASSERT_EQ(SetWindowTextA(window.handle(), "\xC4\xE3\xBA\xC3-title"), 1);
    ASSERT_EQ(SetWindowTextA(window.handle(), "\xC4\xE3\xBA\xC3-utf8-title-check"), 1);
    // xdotool matches names as ASCII patterns: the window is found by its ASCII tail.
    const std::string id = zubo::testing::ProgramOutput({"xdotool", "search", "--sync", "--name", "utf8-title-check$"});
    ASSERT_FALSE(id.empty());
    // The search may print several ids, one a line, and the first is used. The expected name is
    // the same two characters in UTF-8, with the newline xdotool adds.
    EXPECT_EQ(zubo::testing::ProgramOutput({"xdotool", "getwindowname", id.substr(0, id.find('\n'))}),
              "\xE4\xBD\xA0\xE5\xA5\xBD-utf8-title-check\n");
}

TEST_F(WindowsTest, ClassesAreFoundByNameUntilUnregistered) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.lpszClassName = "ShortLivedClass";
    EXPECT_NE(RegisterClassExA(&windowClass), 0);
    EXPECT_EQ(RegisterClassExA(&windowClass), 0) << "a name is registered once";
    const HWND window =
        CreateWindowExA(0, "shortlivedclass", "", kPopupStyle, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr) << "class names ignore case";
    // The window goes first, because Windows does not unregister a class that still has windows.
    DestroyWindow(window);
    EXPECT_EQ(UnregisterClassA("ShortLivedClass", nullptr), 1);
    EXPECT_EQ(CreateWindowExA(0, "ShortLivedClass", "", kPopupStyle, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(WindowsTest, ScreenFactsComeFromTheDisplay) {
    const std::string output = zubo::testing::ProgramOutput({"xdotool", "getdisplaygeometry"});
    std::istringstream size(output);
    int32_t width = 0;
    int32_t height = 0;
    size >> width >> height;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
    RECT work{};
    ASSERT_EQ(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0), 1);
    // Panels may take part of the screen, so the work area can be narrower but not wider.
    EXPECT_LE(work.right - work.left, width);
    // Depth and resolution differ between displays, so any positive value passes.
    EXPECT_GT(GetDeviceCaps(GetDC(nullptr), BITSPIXEL), 0);
    EXPECT_GT(GetDeviceCaps(GetDC(nullptr), LOGPIXELSX), 0);
}

}  // namespace
}  // namespace winapi
