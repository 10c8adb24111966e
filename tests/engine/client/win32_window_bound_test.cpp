// The game window bound to a real window under the X display.
#include "engine/client/win32_window.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/client/running_client_marks.h"
#include "engine/client/win32_web_browser.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_windows.h"
#include "tests/engine/client/game_window_host.h"
#include "tests/engine/client/recording_listeners.h"
#include "tests/support/x_display.h"

namespace zubo::toolkit {
namespace {

using namespace winapi;
using testing::GameWindowHost;
using testing::Journal;

// Puts the game window on a real X window and checks what comes out at both ends. A test fills a
// description, hands it to GameWindowHost, and then calls the window's methods, feeds messages
// into HandleMessage or types through xdotool. Results are read from the shared journal, from
// Win32 calls or from the display itself. Listeners have to be registered before the action under
// test, and effects that travel through the message queue or the display are awaited with
// PumpUntil. The expected sizes rest on the description's limits: a height of at least 200 and an
// aspect from 1.2 to 1.8.
WindowDesc MakeDesc(const char* title, uint32_t flags = 0) {
    WindowDesc desc;
    desc.title = title;
    desc.x = 100;
    desc.y = 100;
    desc.width = 400;
    desc.height = 300;
    desc.flags = flags;
    desc.minHeight = 200;
    desc.minAspect = 1.2f;
    desc.maxAspect = 1.8f;
    return desc;
}

// Runs a test in a folder of its own, for the splash picture under "res".
class ScratchFolder {
public:
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder. The working directory belongs to the whole process, so the old one is remembered
    // before it is changed.
    ScratchFolder() {
        folder = std::filesystem::path(::testing::TempDir()) / ("game-window-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "res");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    ~ScratchFolder() {
        // Goes back first, so that the process does not stand in the folder being removed. Tests
        // declare the ScratchFolder before the host, so the window is destroyed while its folder
        // still exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};

// A width by height picture of one opaque colour, written by FreeImage.
void WriteSplash(int width, int height, BYTE red, BYTE green, BYTE blue) {
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32);
    // RGBQUAD holds its bytes as blue, green, red and a fourth one, so the arguments go in
    // reversed.
    RGBQUAD colour{blue, green, red, 255};
    FreeImage_FillBackground(bitmap, &colour, 0);
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            // A pixel is four bytes wide, so the alpha of x = 2 lies at 4 * 2 + FI_RGBA_ALPHA.
            // Setting it by hand makes the picture opaque whatever the fill left in that byte.
            line[4 * x + FI_RGBA_ALPHA] = 255;
        }
    }
    // The relative path lands in the ScratchFolder, which must therefore be alive. A failed
    // assertion returns from this helper, not from the test that called it.
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, "res/init.png", 0));
    FreeImage_Unload(bitmap);
}

class Win32WindowBoundTest : public ::testing::Test {
protected:
    void SetUp() override { ZUBO_REQUIRE_DISPLAY(); }

    // googletest makes a new fixture object for every test, so the journal starts out empty.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(Win32WindowBoundTest, TheSplashShowsThePictureCentredUntilClosed) {
    ScratchFolder scratch;
    // Must come before the host: the splash is already up when the host's constructor returns, so
    // a later picture would be missed.
    WriteSplash(64, 48, 200, 30, 60);
    GameWindowHost host(MakeDesc("splash-host"));
    const SplashWindow& splash = host.Game().Splash();
    ASSERT_NE(splash.Handle(), nullptr);
    EXPECT_EQ(splash.Width(), 64);
    EXPECT_EQ(splash.Height(), 48);
    const int32_t centreX = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int32_t centreY = GetSystemMetrics(SM_CYSCREEN) / 2;
    uint32_t pixel = 0;
    ASSERT_TRUE(host.PumpUntil([&] {
        // The colour is the one given to WriteSplash, packed as red, green, blue: 200 is C8, 30 is
        // 1E and 60 is 3C. Finding it at the middle of the screen shows that the picture is drawn
        // and covers the centre.
        return zubo::testing::ScreenPixel(centreX, centreY, &pixel) && pixel == 0xC81E3C;
    })) << std::hex
        << pixel;
    // Kept aside because Splash().Handle() is null after closing, and IsWindow needs the old
    // handle to show that the window itself is gone.
    const HWND splashHandle = splash.Handle();
    host.Game().CloseSplash();
    EXPECT_EQ(IsWindow(splashHandle), 0);
    EXPECT_EQ(host.Game().Splash().Handle(), nullptr);
}

TEST_F(Win32WindowBoundTest, WithoutAPictureTheSplashIsTenByTen) {
    // The new folder has an empty "res", so no picture from the usual working directory can be
    // picked up.
    ScratchFolder scratch;
    GameWindowHost host(MakeDesc("splash-empty"));
    EXPECT_NE(host.Game().Splash().Handle(), nullptr);
    EXPECT_EQ(host.Game().Splash().Width(), 10);
}

TEST_F(Win32WindowBoundTest, PostedUserMessagesArriveWithTheirData) {
    GameWindowHost host(MakeDesc("user-messages"));
    testing::ListenToEverything(host.Game(), journal);
    // The post comes from a second thread, which has ended before pumping starts. The text must
    // therefore outlive its sender, and the listener hears it on the pumping thread.
    std::thread other([&] { host.Game().PostUserMessage(16, std::make_shared<std::string>("ready")); });
    other.join();
    ASSERT_TRUE(host.PumpUntil([&] { return std::count(journal->begin(), journal->end(), "user 16 ready") == 1; }));
}

TEST_F(Win32WindowBoundTest, ArrowKeysDriveTheAxesInsteadOfKeyEvents) {
    WindowDesc desc = MakeDesc("arrow-axes", WindowDesc::kArrowAxes);
    // With a step of 0.01, the 100 updates below carry the axis from 0 to 1 and, after the
    // release, back to 0. The sums are floating point, hence the tolerance.
    desc.axisStep = 0.01f;
    GameWindowHost host(desc);
    testing::ListenToEverything(host.Game(), journal);
    Win32Window& game = host.Game();
    game.HandleMessage(WM_KEYDOWN, VK_RIGHT, 1);
    // Pressed while the right arrow is held, so it must leave no trace in the journal. The same
    // key is sent again after the release and is then reported.
    game.HandleMessage(WM_KEYDOWN, 'A', 1);
    for (int frame = 0; frame < 100; ++frame) {
        game.Update();
    }
    EXPECT_NEAR(game.AxisX(), 1.0f, 1e-5f);
    EXPECT_EQ(game.AxisY(), 0.0f);
    game.HandleMessage(WM_KEYUP, VK_RIGHT, 1);
    for (int frame = 0; frame < 100; ++frame) {
        game.Update();
    }
    EXPECT_NEAR(game.AxisX(), 0.0f, 1e-5f);
    EXPECT_TRUE(journal->empty()) << "no key event while an arrow is held, none for the arrows";
    game.HandleMessage(WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(journal->size(), 1u);
}

TEST_F(Win32WindowBoundTest, PositionAndSizeMoveTheClientArea) {
    GameWindowHost host(MakeDesc("position-size"));
    testing::ListenToEverything(host.Game(), journal);
    // Sizes and positions are those of the client area, not of the frame around it. That is why
    // GetClientRect and ClientToScreen on the client origin must give back exactly the numbers
    // passed in.
    ASSERT_TRUE(host.Game().SetSize(480, 360));
    RECT client{};
    GetClientRect(host.Handle(), &client);
    EXPECT_EQ(client.right, 480);
    EXPECT_EQ(client.bottom, 360);
    ASSERT_TRUE(host.Game().SetPosition(50, 60));
    POINT origin{0, 0};
    ClientToScreen(host.Handle(), &origin);
    EXPECT_EQ(origin.x, 50);
    EXPECT_EQ(origin.y, 60);
    EXPECT_EQ(*journal, (Journal{"resize 480 360", "move 50 60"}));
}

TEST_F(Win32WindowBoundTest, APendingResizeIsAppliedOnce) {
    GameWindowHost host(MakeDesc("pending-resize"));
    testing::ListenToEverything(host.Game(), journal);
    Win32Window& game = host.Game();
    // Gives the drag its starting size. From 300x350 to 700x360 the width moves by 400 and the
    // height by 10, so the width is kept and the height follows: 700 / 360 is about 1.94, above
    // 1.8, and 700 / 1.8 is cut to 388.
    game.HandleMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 350));
    game.HandleMessage(WM_ENTERSIZEMOVE, 0, 0);
    game.HandleMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(700, 360));
    game.HandleMessage(WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(game.CurrentSize().width, 700);
    EXPECT_EQ(game.CurrentSize().height, 388) << "700 / 1.8";
    EXPECT_TRUE(game.IsResizePending());
    // The messages above were handed straight to the handler, so the corrected size is so far just
    // recorded. This call brings the real window to it and clears the pending state.
    game.ApplyPendingResize();
    EXPECT_FALSE(game.IsResizePending());
    RECT client{};
    GetClientRect(host.Handle(), &client);
    EXPECT_EQ(client.right, 700);
    EXPECT_EQ(client.bottom, 388);
}

TEST_F(Win32WindowBoundTest, ADragToASquareKeepsTheSmallestAspect) {
    WindowDesc desc = MakeDesc("square-drag");
    desc.minAspect = 1.3f;
    desc.maxAspect = 1.8f;
    GameWindowHost host(desc);
    testing::ListenToEverything(host.Game(), journal);
    Win32Window& game = host.Game();
    // The start of the drag: towards 1000x1000 the width moves by 300 and the height by 50, so the
    // width wins and the height is derived from it. The limit of 1.3 set above matters here, for
    // MakeDesc's 1.2 would give 833.
    game.HandleMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(700, 950));
    game.HandleMessage(WM_ENTERSIZEMOVE, 0, 0);
    game.HandleMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 1000));
    game.HandleMessage(WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(game.CurrentSize().width, 1000);
    EXPECT_EQ(game.CurrentSize().height, 769) << "1000 / 1.3, truncated";
}

TEST_F(Win32WindowBoundTest, TheWheelIsReportedAtItsClientPosition) {
    GameWindowHost host(MakeDesc("wheel"));
    testing::ListenToEverything(host.Game(), journal);
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages. The point is
    // converted to the screen here, and the handler has to turn it back into 10,20.
    POINT screen{10, 20};
    ClientToScreen(host.Handle(), &screen);
    host.Game().HandleMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    ASSERT_FALSE(journal->empty());
    EXPECT_EQ(journal->back(), "mouse wheel 10,20 -120");
}

TEST_F(Win32WindowBoundTest, RealKeysReachTheListenersWithTheirModifiers) {
    GameWindowHost host(MakeDesc("real-keys"));
    testing::ListenToEverything(host.Game(), journal);
    const unsigned long xid = zubo::testing::FindWindowByTitle("real-keys");
    // X sends key events to the focused window, so the focus must be settled before typing. The
    // journal is cleared afterwards because gaining the focus may write entries of its own.
    zubo::testing::ProgramOutput({"xdotool", "windowfocus", "--sync", std::to_string(xid)});
    ASSERT_TRUE(host.PumpUntil([&] { return host.Game().IsForeground(); }));
    journal->clear();
    zubo::testing::ProgramOutput({"xdotool", "keydown", "shift", "key", "a", "keyup", "shift"});
    ASSERT_TRUE(host.PumpUntil([&] { return journal->size() >= 5; }));
    // The lock keys are as the display has them; Shift must be the only key held.
    ASSERT_GE(journal->size(), 5u);
    EXPECT_EQ((*journal)[0].substr(0, 7), "down 16");
    EXPECT_EQ((*journal)[1].substr(0, 7), "down 65");
    // The first 8 characters are "down 65 ", and stoul stops at the first character after the
    // number.
    const uint32_t modifiers = std::stoul((*journal)[1].substr(8));
    EXPECT_EQ(modifiers & ~static_cast<uint32_t>(kModNumLock | kModCapsLock | kModScrollLock),
              static_cast<uint32_t>(kModLeftShift));
    EXPECT_EQ((*journal)[2], "char 65");
}

TEST_F(Win32WindowBoundTest, HidingThePointerAnswersSetCursor) {
    GameWindowHost host(MakeDesc("cursor"));
    host.Game().ShowCursor(false);
    EXPECT_FALSE(Win32Window::IsCursorVisible());
    // Answering 1 says that the message is dealt with, so default handling does not put a cursor
    // back. Once the pointer is shown again, 0 leaves the choice to it.
    EXPECT_EQ(host.Game().HandleMessage(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
    host.Game().ShowCursor(true);
    EXPECT_EQ(host.Game().HandleMessage(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
}

TEST_F(Win32WindowBoundTest, ALimitedClientMarksItselfWhileItRuns) {
    const std::string folder = ::testing::TempDir() + "marks-" + std::to_string(getpid());
    RunningClientMarks::SetFolder(folder);
    {
        // clientLimit stays at its default here, and a window without a limit leaves no mark.
        WindowDesc unlimited = MakeDesc("unlimited");
        GameWindowHost host(unlimited);
        EXPECT_EQ(RunningClientMarks::CountMarked(), 0);
    }
    {
        WindowDesc limited = MakeDesc("limited");
        limited.clientLimit = 3;
        GameWindowHost host(limited);
        EXPECT_EQ(RunningClientMarks::CountMarked(), 1);
        // Destroy is called while the host still lives, so the mark and the handle's link to the
        // game window must go with this call and not wait for a destructor.
        host.Game().Destroy();
        EXPECT_EQ(RunningClientMarks::CountMarked(), 0);
        EXPECT_EQ(Win32Window::FromHandle(host.Handle()), nullptr);
    }
    // The setting is static and would outlast this test, so it is changed before the folder is
    // removed.
    RunningClientMarks::SetFolder("");
    std::filesystem::remove_all(folder);
}

// The page ends before the window it was opened for: its window is gone and its thread joined when the
// game window's destruction returns.
TEST_F(Win32WindowBoundTest, AWebPageEndsWithItsWindow) {
    // A data address needs no server, and as the page's title it lets the window be found.
    const std::string address = "data:text/html,web-page-of-its-window";
    {
        GameWindowHost host(MakeDesc("web-page-host"));
        Win32WebBrowser& browser = Win32WebBrowser::Instance();
        // A browser that has a parent refuses a different one, so this passes only if the shared
        // instance is not still tied to another window.
        ASSERT_TRUE(browser.SetParent(host.Handle()));
        browser.Open(address);
        ASSERT_NE(zubo::testing::FindWindowByTitle(address), 0u);
        host.Game().Destroy();
        EXPECT_FALSE(browser.IsShowing());
        EXPECT_FALSE(zubo::testing::WindowShows(address)) << "the page outlived its window";
    }
}

}  // namespace
}  // namespace zubo::toolkit
