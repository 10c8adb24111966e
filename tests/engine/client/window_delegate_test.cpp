/*
 * Checks how the client's window delegate turns window events into game modes, script calls and
 * frames, first by direct calls and then through a real window on an X display. The direct tests
 * call the delegate's handlers and compare the harness's journal, where the game and the script
 * host leave their entries. The bound tests create a system window whose procedure binds it to the
 * client's window during creation, then pump messages until the expected state shows up.
 */
#include "engine/client/window_delegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/client/client2.h"
#include "engine/client/client2_listener.h"
#include "engine/client/win32_window.h"
#include "engine/game/i_game_window.h"
#include "engine/render/interface/i_renderer.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_windows.h"
#include "tests/engine/client/client_harness.h"
#include "tests/support/x_display.h"

namespace zubo::client::testing {
namespace {

bool HasJournalEntry(const Journal& journal, const std::string& entry) {
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

class WindowDelegateTest : public ::testing::Test {
protected:
    // A failed ASSERT here also keeps the test body from running, so the tests use both pointers
    // without checks. The pointers are borrowed from the harness's client. The journal is cleared
    // last, which leaves out what the start itself wrote and lets tests compare the complete
    // journal.
    void SetUp() override {
        ASSERT_TRUE(harness.Start());
        delegate = harness.client->Delegate().get();
        ASSERT_NE(delegate, nullptr);
        window = harness.client->GetWindow();
        harness.journal.clear();
    }

    ClientHarness harness;
    WindowDelegate* delegate = nullptr;
    toolkit::Win32Window* window = nullptr;
};

TEST_F(WindowDelegateTest, IsTheWindowListenerAndGivesWayToTheGamesInputHandler) {
    EXPECT_EQ(window->GetWindowListener().get(), static_cast<toolkit::IWindowEventListener*>(delegate));
    EXPECT_NE(window->GetKeyListener().get(), static_cast<toolkit::IKeyEventListener*>(delegate))
        << "the game's input handler took the keys";
    // The delegate has several interface bases, and each may sit at its own address inside the
    // object. The casts give the address of that one interface, so an id answered with the wrong
    // base can show up as a difference.
    EXPECT_EQ(delegate->QueryType(20001), delegate);
    EXPECT_EQ(delegate->QueryType(6004), static_cast<toolkit::IWindowEventListener*>(delegate));
    EXPECT_EQ(delegate->QueryType(6005), static_cast<toolkit::IKeyEventListener*>(delegate));
    EXPECT_EQ(delegate->QueryType(6006), static_cast<toolkit::IMouseEventListener*>(delegate));
    EXPECT_EQ(delegate->QueryType(6007), static_cast<toolkit::ITouchEventListener*>(delegate));
    EXPECT_EQ(delegate->QueryType(6035), static_cast<toolkit::IVirtualKeyboardListener*>(delegate));
    EXPECT_EQ(delegate->QueryType(6034), static_cast<toolkit::IGestureEventListener*>(delegate));
    EXPECT_EQ(delegate->QueryType(6038), static_cast<toolkit::ICharEventListener*>(delegate));
    EXPECT_NE(delegate->QueryType(1), nullptr);
    EXPECT_EQ(delegate->QueryType(6040), nullptr);
}

TEST_F(WindowDelegateTest, AResizeChangesTheGamesModeAndTellsTheScripts) {
    delegate->OnWindowResize(window, 1024, 768);
    EXPECT_EQ(harness.journal, std::vector<std::string>{"game render mode 1024x768"}) << "no script host: no call";
    EXPECT_EQ(harness.game->GetRenderMode().width, 1024);
    // The back buffer takes the size too: the game switches to the back buffer's size.
    EXPECT_EQ(harness.game->GetRenderMode().backBufferWidth, 1024);
    EXPECT_EQ(harness.game->GetRenderMode().backBufferHeight, 768);
    EXPECT_TRUE(harness.log.Contains("OnWindowResize - 1024, 768"));

    FakeScriptHost scripts(&harness.journal);
    // Registered only after the first resize, so the delegate has to look for the script host
    // again on later events; a remembered miss would leave the script entries out.
    harness.registry.RegisterInterface("IPython_1.15", static_cast<python::IPython*>(&scripts));
    harness.journal.clear();
    delegate->OnWindowResize(window, 800, 600);
    delegate->OnKillFocus(window);
    delegate->OnSetFocus(window);
    EXPECT_EQ(harness.journal,
              (std::vector<std::string>{"game render mode 800x600", "script game.on_window_resize (ii) 800 600",
                                        "script game.on_window_kill_focus ()", "script game.on_window_set_focus ()"}));
}

TEST_F(WindowDelegateTest, MessagesWithoutTheirDataAreDropped) {
    const std::string title = window->Desc().title;
    delegate->OnUserMessage(window, WindowDelegate::kTitleMessage, nullptr);
    delegate->OnUserMessage(window, WindowDelegate::kGameReadyMessage, nullptr);
    // Unlike the null cases this message has its data, but false reports a failed start and must
    // have no effect either. The message after it has data under an id the delegate does not
    // handle.
    delegate->OnUserMessage(window, WindowDelegate::kGameReadyMessage, std::make_shared<bool>(false));
    delegate->OnUserMessage(window, 99, std::make_shared<std::string>("ignored"));
    EXPECT_EQ(window->Desc().title, title);
    EXPECT_EQ(harness.journal, std::vector<std::string>{});
}

TEST_F(WindowDelegateTest, TheFrameStepsTheGameOnlyOnceItHasStarted) {
    delegate->OnUpdate(window);
    EXPECT_FALSE(HasJournalEntry(harness.journal, "game update"));

    // OnWindowCreated is the step that initialises the game; the same OnUpdate call that did
    // nothing before now reaches it.
    Client2Listener listener(*harness.client, *harness.game);
    listener.OnWindowCreated(&harness.app);
    ASSERT_TRUE(harness.game->IsInitialised());
    delegate->OnUpdate(window);
    EXPECT_TRUE(HasJournalEntry(harness.journal, "game update")) << "the first logic frame is due at once";
}

// The client's window bound to a real system window, as the engine plug-in binds it.
class ClientWindowHost {
public:
    // PreCreate fills in the client area's rectangle, and AdjustWindowRectEx then grows it by the
    // frame for this style, because CreateWindowExA takes outer sizes. ShowWindow depends on the
    // binding made in WM_CREATE, since it uses the window's own Handle().
    explicit ClientWindowHost(toolkit::Win32Window& window) {
        using namespace winapi;
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClass;
        RegisterClassExA(&windowClass);
        DWORD style = 0x86CA0000;
        RECT rect{};
        window.PreCreate(&windowClass, &style, &rect);
        AdjustWindowRectEx(&rect, style, 0, 0);
        // CreateWindowExA sends WM_CREATE before it returns, when no handle is bound yet, so this
        // static member carries the window into Procedure. It is reset straight after, so that a
        // window created later is not bound to this one.
        binding = &window;
        CreateWindowExA(0, kClass, "client-window", style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
        binding = nullptr;
        ShowWindow(window.Handle(), SW_SHOW);
    }

    // Dispatches messages and gives the window its frames until done answers true.
    static bool PumpUntil(toolkit::Win32Window& window, const std::function<bool()>& done) {
        // Each pass empties the message queue without blocking, since PeekMessageA returns 0 when
        // nothing is left, then runs one window update. The 5 ms pause keeps the wait from
        // spinning and gives the X server time to act.
        return zubo::testing::WaitFor(done, [&] {
            winapi::MSG message{};
            while (winapi::PeekMessageA(&message, nullptr, 0, 0, winapi::PM_REMOVE) != 0) {
                winapi::TranslateMessage(&message);
                winapi::DispatchMessageA(&message);
            }
            window.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    }

private:
    static constexpr const char* kClass = "ClientWindowTestHost";
    static inline toolkit::Win32Window* binding = nullptr;

    static winapi::LRESULT Procedure(winapi::HWND handle, winapi::UINT message, winapi::WPARAM wParam,
                                     winapi::LPARAM lParam) {
        // Returning 0 from WM_CREATE lets the creation go on. Messages sent earlier, such as
        // WM_NCCREATE, find no bound window and take the default path below.
        if (message == winapi::WM_CREATE && binding != nullptr) {
            binding->Bind(handle);
            return 0;
        }
        toolkit::Win32Window* window = toolkit::Win32Window::FromHandle(handle);
        if (window != nullptr && window->HandleMessage(message, wParam, lParam) != 0) {
            return 0;
        }
        return winapi::DefWindowProcA(handle, message, wParam, lParam);
    }
};

// Whether an X window has this title now.
bool XWindowTitled(const std::string& title) {
    // xdotool reads the name as a regular expression: the anchors demand the whole title, and
    // special characters in it would count as pattern syntax. It prints the ids of the matches, so
    // empty output means no such window.
    return !zubo::testing::ProgramOutput({"xdotool", "search", "--name", "^" + title + "$"}).empty();
}

std::string XGeometry(unsigned long window) {
    return zubo::testing::ProgramOutput({"xdotool", "getwindowgeometry", std::to_string(window)});
}

class BoundClientWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        std::istringstream screen(zubo::testing::ProgramOutput({"xdotool", "getdisplaygeometry"}));
        screen >> screenWidth >> screenHeight;
        // Built here and not as a plain member, because Settings() is virtual and a call during
        // the fixture's construction would not reach a derived override. The real screen size goes
        // in before Start(), so that positions the client computes agree with the screen the tests
        // measure.
        harness = std::make_unique<ClientHarness>(Settings());
        harness->display.current = harness->display.desktop =
            DisplayMode{static_cast<uint32_t>(screenWidth), static_cast<uint32_t>(screenHeight), 32};
        ASSERT_TRUE(harness->Start());
        window = harness->client->GetWindow();
        host = std::make_unique<ClientWindowHost>(*window);
    }

    virtual ConfigFile Settings() {
        ConfigFile settings;
        settings.client["WindowClientWidth"] = "640";
        settings.client["WindowClientHeight"] = "480";
        return settings;
    }

    bool Pump(const std::function<bool()>& done) { return ClientWindowHost::PumpUntil(*window, done); }

    int screenWidth = 0;
    int screenHeight = 0;
    std::unique_ptr<ClientHarness> harness;
    toolkit::Win32Window* window = nullptr;
    std::unique_ptr<ClientWindowHost> host;
};

TEST_F(BoundClientWindowTest, TheGameReadyMessageClosesTheSplashAndCentresTheGamesSize) {
    ASSERT_NE(window->Splash().Handle(), nullptr);
    game::IGameWindow* gameWindow = harness->game->received.window;
    gameWindow->PostUserMessage(game::IGameWindow::kGameReadyMessage, std::make_shared<bool>(false));
    // Messages come in order: once the title has changed, the game-ready message went before.
    gameWindow->PostUserMessage(static_cast<int32_t>(WindowDelegate::kTitleMessage),
                                std::make_shared<std::string>("Not Ready"));
    ASSERT_TRUE(Pump([] { return XWindowTitled("Not Ready"); }));
    EXPECT_NE(window->Splash().Handle(), nullptr) << "a failed start changes nothing";

    // The game's mode is changed first, because the ready message carries only true and the window
    // takes its size from the game. On a 1920x1080 screen 800x600 then lands at x = (1920 - 800) /
    // 2 = 560 and y = (1080 - 600) / 2 = 240.
    render::RenderMode mode = harness->game->GetRenderMode();
    mode.width = 800;
    mode.height = 600;
    harness->game->SetRenderMode(mode);
    gameWindow->PostUserMessage(game::IGameWindow::kGameReadyMessage, std::make_shared<bool>(true));
    ASSERT_TRUE(Pump([&] { return window->CurrentSize().width == 800 && window->CurrentSize().height == 600; }));
    EXPECT_EQ(window->Splash().Handle(), nullptr);
    int32_t x = 0;
    int32_t y = 0;
    harness->client->GetWindowPos(&x, &y);
    EXPECT_EQ(x, (screenWidth - 800) / 2);
    EXPECT_EQ(y, (screenHeight - 600) / 2);
    // Asks the X server itself, so a size kept only in the client's own records would not pass.
    // The title is still the one set by the earlier message.
    const unsigned long xWindow = zubo::testing::FindWindowByTitle("Not Ready");
    ASSERT_NE(xWindow, 0u);
    EXPECT_NE(XGeometry(xWindow).find("Geometry: 800x600"), std::string::npos) << XGeometry(xWindow);
}

TEST_F(BoundClientWindowTest, TheTitleMessageRenamesTheWindow) {
    harness->game->received.window->PostUserMessage(static_cast<int32_t>(WindowDelegate::kTitleMessage),
                                                    std::make_shared<std::string>("Renamed Client"));
    EXPECT_TRUE(Pump([] { return XWindowTitled("Renamed Client"); }));
}

TEST_F(BoundClientWindowTest, TheClientMovesAndSizesItsWindow) {
    IClient& client = *harness->client;
    ASSERT_TRUE(client.SetWindowPos(100, 50));
    int32_t x = 0;
    int32_t y = 0;
    client.GetWindowPos(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // The third argument asks for centring: the position read back is no longer 100,50 but, on a
    // screen 1920 wide, x = (1920 - 400) / 2 = 760.
    ASSERT_TRUE(client.SetWindowSize(400, 300, true));
    ASSERT_TRUE(Pump([&] { return window->CurrentSize().width == 400 && window->CurrentSize().height == 300; }));
    client.GetWindowPos(&x, &y);
    EXPECT_EQ(x, (screenWidth - 400) / 2);
    EXPECT_EQ(y, (screenHeight - 300) / 2);
    winapi::RECT area{};
    ASSERT_TRUE(client.GetDesktopWorkArea(&area));
    EXPECT_GT(area.right - area.left, 0);
    EXPECT_LE(area.right - area.left, screenWidth);
}

class TitledClientWindowTest : public BoundClientWindowTest {
protected:
    ConfigFile Settings() override {
        ConfigFile settings = BoundClientWindowTest::Settings();
        settings.client["Title"] = "Configured Title";
        return settings;
    }
};

TEST_F(TitledClientWindowTest, TheTitleOptionNamesTheWindowOnceItExists) {
    // The host creates the window as "client-window", so finding this title shows that the option
    // replaced it.
    EXPECT_NE(zubo::testing::FindWindowByTitle("Configured Title"), 0u);
}

}  // namespace
}  // namespace zubo::client::testing
