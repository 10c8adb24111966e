#include "platform/win32/x11_window.h"

#include <gtest/gtest.h>

#include "platform/win32/win32_constants.h"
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

TEST(X11Window, UnknownHandleFails) {
    X11WindowRef x11{};
    EXPECT_FALSE(GetX11Window(reinterpret_cast<HWND>(0x4), &x11));
    EXPECT_FALSE(GetX11Window(nullptr, &x11));
}

}  // namespace
}  // namespace winapi
