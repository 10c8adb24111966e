#include "platform/win32/x11_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"
#include "tests/platform/win32/recording_window.h"
#include "tests/support/x_display.h"

namespace winapi {
namespace {

TEST(X11Window, HandleLeadsToTheXWindowOfThatTitle) {
    ZUBO_REQUIRE_DISPLAY();
    testing::RecordingWindow window("x11-lookup", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30);
    X11WindowRef x11{};
    ASSERT_TRUE(GetX11Window(window.handle(), &x11));
    EXPECT_NE(x11.display, nullptr);
    EXPECT_EQ(x11.window, zubo::testing::FindWindowByTitle("x11-lookup"));
}

// Another client destroys the X window before the program hears of it, and the program shows or hides
// the window meanwhile (a start still loading): nothing waits for the server to map or unmap a window
// that is gone, and the window still ends with WM_DESTROY.
TEST(X11Window, WindowDestroyedFromOutsideEndsWhateverTheProgramDoesMeanwhile) {
    ZUBO_REQUIRE_DISPLAY();
    struct Case {
        DWORD style;
        int32_t command;
    };
    for (const Case& step : {Case{WS_POPUP, SW_SHOW}, Case{WS_POPUP | WS_VISIBLE, SW_SHOW},
                             Case{WS_POPUP | WS_VISIBLE, SW_HIDE}, Case{WS_POPUP, SW_SHOWMAXIMIZED}}) {
        SCOPED_TRACE(std::to_string(step.style) + " " + std::to_string(step.command));
        testing::RecordingWindow window("x11-gone", step.style, 0, 0, 40, 30);
        X11WindowRef x11{};
        ASSERT_TRUE(GetX11Window(window.handle(), &x11));
        zubo::testing::ProgramOutput({"xdotool", "windowclose", std::to_string(x11.window)});
        ShowWindow(window.handle(), step.command);
        const HWND handle = window.handle();
        EXPECT_TRUE(window.PumpUntil([handle] { return IsWindow(handle) == 0; }));
        EXPECT_TRUE(window.Saw(WM_DESTROY));
    }
}

// The full-screen switch changes a shown window's style, which SDL follows by waiting until the server
// shows the window again, and moves and sizes it: none of it waits for a window the server destroyed.
TEST(X11Window, AStyleChangeOrMoveOfAWindowDestroyedFromOutsideWaitsForNothing) {
    ZUBO_REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        void (*change)(HWND window);
    };
    const Case cases[] = {
        {"to full screen", [](HWND window) { SetWindowLongA(window, GWL_STYLE, WS_POPUP | WS_VISIBLE); }},
        {"back to a window",
         [](HWND window) { SetWindowLongA(window, GWL_STYLE, WS_CAPTION | WS_THICKFRAME | WS_VISIBLE); }},
        {"moved and sized", [](HWND window) { SetWindowPos(window, nullptr, 10, 10, 200, 100, SWP_SHOWWINDOW); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::RecordingWindow window("x11-gone-style", WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 0, 0, 40, 30);
        X11WindowRef x11{};
        ASSERT_TRUE(GetX11Window(window.handle(), &x11));
        zubo::testing::ProgramOutput({"xdotool", "windowclose", std::to_string(x11.window)});
        // A wait for the server that never ends ends the test instead.
        alarm(60);
        c.change(window.handle());
        alarm(0);
        const HWND handle = window.handle();
        EXPECT_TRUE(window.PumpUntil([handle] { return IsWindow(handle) == 0; }));
    }
}

TEST(X11Window, UnknownHandleFails) {
    X11WindowRef x11{};
    EXPECT_FALSE(GetX11Window(reinterpret_cast<HWND>(0x4), &x11));
    EXPECT_FALSE(GetX11Window(nullptr, &x11));
}

}  // namespace
}  // namespace winapi
