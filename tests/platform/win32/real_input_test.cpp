// Input made by xdotool (through the X server's test extension) reaching a real window as
// Win32 messages.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_windows.h"
#include "tests/platform/win32/recording_window.h"
#include "tests/support/x_display.h"

namespace winapi {
namespace {

using testing::RecordingWindow;
using zubo::testing::ProgramOutput;

class RealInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        title = std::string("real-input-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        window = std::make_unique<RecordingWindow>(title, WS_POPUP | WS_VISIBLE, 200, 150, 320, 240,
                                                   [this](UINT message, WPARAM wParam, LPARAM, LRESULT*) {
                                                       if (message == WM_KEYDOWN && wParam == 'A') {
                                                           shiftAtA = (GetKeyState(VK_LSHIFT) & 0x8000) != 0;
                                                       }
                                                       return false;
                                                   });
        ASSERT_NE(window->handle(), nullptr);
        xid = std::to_string(zubo::testing::FindWindowByTitle(title));
        ProgramOutput({"xdotool", "windowfocus", "--sync", xid});
        ASSERT_TRUE(window->PumpUntil([this] { return window->Saw(WM_SETFOCUS); }));
        window->Clear();
    }

    std::vector<WPARAM> Characters() const {
        std::vector<WPARAM> characters;
        for (const testing::Seen& seen : window->SeenOf(WM_CHAR)) {
            characters.push_back(seen.wParam);
        }
        return characters;
    }

    std::string title;
    std::string xid;
    std::unique_ptr<RecordingWindow> window;
    bool shiftAtA = false;
};

TEST_F(RealInputTest, KeysArriveWithTheirStateAndText) {
    ProgramOutput({"xdotool", "keydown", "shift", "key", "a", "keyup", "shift"});
    ASSERT_TRUE(window->PumpUntil([this] { return window->SeenOf(WM_KEYUP).size() >= 2; }));
    const std::vector<testing::Seen> downs = window->SeenOf(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_SHIFT));
    EXPECT_EQ((downs[0].lParam >> 16) & 0xFF, 0x2A) << "the left shift's scan code";
    EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(downs[1].lParam & KF_REPEAT_BIT, 0);
    EXPECT_TRUE(shiftAtA) << "GetKeyState follows the messages taken";
    const std::vector<testing::Seen> ups = window->SeenOf(WM_KEYUP);
    EXPECT_NE(ups[0].lParam & KF_UP_BIT, 0);
    EXPECT_EQ(Characters(), std::vector<WPARAM>{'A'});
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(RealInputTest, ControlKeysAndAltBecomeTheirMessages) {
    ProgramOutput({"xdotool", "key", "Return", "alt+x"});
    ASSERT_TRUE(window->PumpUntil(
        [this] { return window->SeenOf(WM_SYSKEYUP).size() >= 1 && !window->SeenOf(WM_KEYUP).empty(); }));
    EXPECT_EQ(Characters(), std::vector<WPARAM>{'\r'});
    const std::vector<testing::Seen> system = window->SeenOf(WM_SYSKEYDOWN);
    ASSERT_GE(system.size(), 2u);
    EXPECT_EQ(system[0].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(system[1].wParam, static_cast<WPARAM>('X'));
    EXPECT_NE(system[1].lParam & KF_ALTDOWN_BIT, 0);
}

TEST_F(RealInputTest, ChineseTextArrivesAsGbkBytePairs) {
    // xdotool types a character its keyboard map lacks by mapping a spare key for a moment:
    // the window must read its input while that lasts, so xdotool runs beside the pump.
    const pid_t typist = LaunchProcess({"env", "LC_ALL=C.UTF-8", "xdotool", "type", "--delay", "100", "x\xE4\xBD\xA0"});
    ASSERT_GT(typist, 0);
    window->PumpUntil([this] { return window->SeenOf(WM_CHAR).size() >= 3; });
    waitpid(typist, nullptr, 0);
    EXPECT_EQ(Characters(), (std::vector<WPARAM>{'x', 0xC4, 0xE3}));
}

TEST_F(RealInputTest, CharactersTheCodePageLacksArriveWhole) {
    // "é" is a GBK pair; "ß" and the grinning face are not in GBK and come as their code points.
    const pid_t typist = LaunchProcess(
        {"env", "LC_ALL=C.UTF-8", "xdotool", "type", "--delay", "100", "\xC3\xA9\xC3\x9F\xF0\x9F\x98\x80"});
    ASSERT_GT(typist, 0);
    window->PumpUntil([this] { return window->SeenOf(WM_UNICHAR).size() >= 2; });
    waitpid(typist, nullptr, 0);
    EXPECT_EQ(Characters(), (std::vector<WPARAM>{0xA8, 0xA6}));
    std::vector<WPARAM> whole;
    for (const testing::Seen& seen : window->SeenOf(WM_UNICHAR)) {
        whole.push_back(seen.wParam);
    }
    EXPECT_EQ(whole, (std::vector<WPARAM>{0xDF, 0x1F600}));
}

TEST_F(RealInputTest, PointerMovesButtonsAndWheel) {
    // From the screen's corner: a pointer already on the spot moves nowhere, and the enter
    // event a window made under it gets may have come before the messages were cleared.
    ProgramOutput({"xdotool", "mousemove", "--sync", "0", "0", "mousemove", "--sync", "--window", xid, "30", "40"});
    ASSERT_TRUE(window->PumpUntil([this] {
        for (const testing::Seen& seen : window->SeenOf(WM_MOUSEMOVE)) {
            if (seen.lParam == MAKELPARAM(30, 40)) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_TRUE(window->Saw(WM_SETCURSOR));
    ProgramOutput({"xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl", "click", "4"});
    ASSERT_TRUE(window->PumpUntil([this] { return window->Saw(WM_MOUSEWHEEL); }));
    const std::vector<testing::Seen> downs = window->SeenOf(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(30, 40));
    ASSERT_EQ(window->SeenOf(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(window->SeenOf(WM_LBUTTONUP)[0].wParam & MK_LBUTTON, 0u);
    const testing::Seen wheel = window->SeenOf(WM_MOUSEWHEEL)[0];
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel.wParam), WHEEL_DELTA);
    EXPECT_EQ(GET_X_LPARAM(wheel.lParam), 200 + 30) << "wheel positions are on the screen";
    EXPECT_EQ(GET_Y_LPARAM(wheel.lParam), 150 + 40);
}

TEST_F(RealInputTest, CloseBoxSendsCloseAndDefaultProcessingDestroys) {
    const HWND handle = window->handle();
    zubo::testing::SendCloseRequest(std::stoul(xid));
    ASSERT_TRUE(window->PumpUntil([this] { return window->Saw(WM_DESTROY); }));
    EXPECT_TRUE(window->Saw(WM_CLOSE));
    EXPECT_EQ(IsWindow(handle), 0);
}

TEST_F(RealInputTest, AResizeFromOutsideIsASizeMoveLoop) {
    ProgramOutput({"xdotool", "windowsize", "--sync", xid, "500", "400"});
    ASSERT_TRUE(window->PumpUntil([this] { return window->Saw(WM_EXITSIZEMOVE); }));
    std::vector<UINT> order;
    for (const testing::Seen& seen : window->seen()) {
        if (seen.message == WM_ENTERSIZEMOVE || seen.message == WM_SIZE || seen.message == WM_EXITSIZEMOVE) {
            order.push_back(seen.message);
        }
    }
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.front(), WM_ENTERSIZEMOVE);
    EXPECT_EQ(order.back(), WM_EXITSIZEMOVE);
    EXPECT_EQ(window->SeenOf(WM_SIZE).back().lParam, MAKELPARAM(500, 400));
    RECT client{};
    GetClientRect(window->handle(), &client);
    EXPECT_EQ(client.right, 500);
}

}  // namespace
}  // namespace winapi
