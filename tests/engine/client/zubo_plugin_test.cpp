/*
 * Checks the engine plug-in's hooks against the client and game of a ClientHarness, first by
 * calling the hooks directly and then from the procedure of a real host window. The plug-in gets
 * two plain functions that hand it the client and the game, so the current harness is reached
 * through a global pointer that must be set before a hook runs. OnPreCreate starts the client,
 * WM_CREATE binds its window and starts the game, and OnIdle then runs frames; a failed start ends
 * in a WM_QUIT message.
 */
#include "engine/client/zubo_plugin.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/client/client2.h"
#include "engine/client/win32_app.h"
#include "engine/client/win32_window.h"
#include "engine/zbwin32/app_desc.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_windows.h"
#include "tests/engine/client/client_harness.h"
#include "tests/support/x_display.h"

namespace zubo::client::testing {
namespace {

ClientHarness* g_pluginHarness = nullptr;

// Makes the client on the first request and returns the same one afterwards, so no client exists
// until a hook asks for it. g_pluginHarness must be set by then.
Client2& HarnessClient() {
    if (g_pluginHarness->client == nullptr) {
        g_pluginHarness->MakeClient();
    }
    return *g_pluginHarness->client;
}

game::Game& HarnessGame() { return *g_pluginHarness->game; }

class ZuboPluginTest : public ::testing::Test {
protected:
    void SetUp() override { g_pluginHarness = &harness; }
    void TearDown() override { g_pluginHarness = nullptr; }

    ClientHarness harness;
    // Declared after the harness, so the plug-in is destroyed first, while the client and game it
    // uses still exist.
    ZuboPlugin plugin{&HarnessClient, &HarnessGame};
    const win32::AppDesc desc = win32::MakeAppDesc(nullptr, nullptr, "--Restart x", 5, 1280, 1024, false);
};

TEST_F(ZuboPluginTest, ThePreCreateHookStartsTheClientAndTakesItsWindowRectangle) {
    EXPECT_STREQ(plugin.GetName(), "Zubo");
    EXPECT_EQ(plugin.App(), nullptr);
    EXPECT_FALSE(plugin.WndProc(desc, nullptr, winapi::WM_CREATE, 0, 0)) << "no client yet";

    winapi::WNDCLASSEXA windowClass{};
    winapi::DWORD style = 0x86CA0000;
    // Values unlike the expected ones, so the checks below show that all four were replaced: the
    // result is 1280 by 720 at 320,180.
    winapi::RECT rect{1, 2, 3, 4};
    plugin.OnPreCreate(desc, &windowClass, &style, &rect);
    ASSERT_NE(plugin.App(), nullptr);
    EXPECT_EQ(plugin.App()->GetArgs(), (std::vector<std::string>{"--Restart", "x"}));
    EXPECT_EQ(plugin.App()->GetListener(), plugin.Listener());
    EXPECT_EQ(plugin.Client(), harness.client.get());
    const Journal& journal = harness.journal;
    EXPECT_NE(std::find(journal.begin(), journal.end(), "game init --Restart x"), journal.end());
    EXPECT_EQ(style, 0x86CA0000u) << "the host's style stays";
    EXPECT_EQ(rect.left, 320);
    EXPECT_EQ(rect.top, 180);
    EXPECT_EQ(rect.right, 1600);
    EXPECT_EQ(rect.bottom, 900);
}

TEST_F(ZuboPluginTest, AClientThatFailsToStartIsShutDownAndTheApplicationQuits) {
    harness.utilsModule.initResult = false;
    winapi::WNDCLASSEXA windowClass{};
    winapi::DWORD style = 0x86CA0000;
    winapi::RECT rect{1, 2, 3, 4};
    plugin.OnPreCreate(desc, &windowClass, &style, &rect);
    EXPECT_EQ(harness.client->GetWindow(), nullptr);
    EXPECT_EQ(rect.right, 3) << "without the client's window the host's rectangle stays";
    winapi::MSG message{};
    // Removed as well as found, so the quit message does not stay in the thread's queue for a
    // later test. The two hooks called after it must cope with a client that has no window.
    ASSERT_NE(winapi::PeekMessageA(&message, nullptr, winapi::WM_QUIT, winapi::WM_QUIT, winapi::PM_REMOVE), 0);
    EXPECT_FALSE(plugin.WndProc(desc, nullptr, winapi::WM_CREATE, 0, 0));
    plugin.OnIdle(desc, nullptr);
}

TEST_F(ZuboPluginTest, TheQuitHookEndsTheProgramThroughTheListener) {
    winapi::WNDCLASSEXA windowClass{};
    winapi::DWORD style = 0x86CA0000;
    winapi::RECT rect{};
    plugin.OnPreCreate(desc, &windowClass, &style, &rect);
    harness.journal.clear();
    plugin.OnQuit(desc, nullptr);
    const std::vector<std::string> expected = {"game exit", "game shutdown"};
    // Other journal entries are skipped; the comparison still fails on a wrong order or a repeated
    // exit or shutdown.
    std::vector<std::string> seen;
    for (const std::string& entry : harness.journal) {
        if (std::find(expected.begin(), expected.end(), entry) != expected.end()) {
            seen.push_back(entry);
        }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(harness.client->GetWindow(), nullptr) << "then the client shuts down";
    EXPECT_EQ(plugin.ExitCode(), 1) << "the game never started";
}

// A host window whose procedure is the engine plug-in's, as the host loop's is.
ZuboPlugin* g_plugin = nullptr;
// Read only while g_plugin is set; with g_plugin null the procedure goes straight to the default
// handling.
const win32::AppDesc* g_desc = nullptr;

winapi::LRESULT PluginProcedure(winapi::HWND window, winapi::UINT message, winapi::WPARAM wParam,
                                winapi::LPARAM lParam) {
    if (g_plugin != nullptr && g_plugin->WndProc(*g_desc, window, message, wParam, lParam)) {
        return 0;
    }
    return winapi::DefWindowProcA(window, message, wParam, lParam);
}

TEST(ZuboPluginHostTest, TheWindowsCreationBindsTheGameWindowAndStartsTheGame) {
    ZUBO_REQUIRE_DISPLAY();
    const win32::AppDesc desc = win32::MakeAppDesc(nullptr, nullptr, "", 5, 1280, 1024, false);
    for (const bool gameStarts : {true, false}) {
        ClientHarness local;
        g_pluginHarness = &local;
        local.tableModule.initResult = gameStarts;
        ZuboPlugin hosted{&HarnessClient, &HarnessGame};
        winapi::WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &PluginProcedure;
        windowClass.lpszClassName = "ZuboPluginTestHost";
        winapi::DWORD style = 0x86CA0000;
        winapi::RECT rect{};
        // Comes before RegisterClassExA, so that changes the hook makes to the class are part of
        // the registration.
        hosted.OnPreCreate(desc, &windowClass, &style, &rect);
        winapi::RegisterClassExA(&windowClass);
        // Both pointers must be in place before CreateWindowExA, which sends WM_CREATE to the
        // procedure before it returns.
        g_plugin = &hosted;
        g_desc = &desc;
        const winapi::HWND window =
            winapi::CreateWindowExA(0, "ZuboPluginTestHost", "plugin-host", style, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
        if (gameStarts) {
            ASSERT_NE(window, nullptr);
            ASSERT_NE(local.client->GetWindow(), nullptr);
            EXPECT_EQ(local.client->GetWindow()->Handle(), window);
            EXPECT_TRUE(local.game->IsInitialised());
            local.journal.clear();
            hosted.OnIdle(desc, window);
            EXPECT_NE(std::find(local.journal.begin(), local.journal.end(), "game update"), local.journal.end())
                << "each idle pass is a frame";
        } else {
            // The game failed on WM_CREATE: the client let its window go, so the creation fails,
            // and the application quits.
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(local.client->GetWindow(), nullptr);
            winapi::MSG message{};
            EXPECT_NE(winapi::PeekMessageA(&message, nullptr, winapi::WM_QUIT, winapi::WM_QUIT, winapi::PM_REMOVE), 0);
            hosted.OnIdle(desc, window);
        }
        // Cleared before DestroyWindow, so the messages of the destruction take the default path
        // and do not reach the plug-in.
        g_plugin = nullptr;
        if (window != nullptr) {
            winapi::DestroyWindow(window);
        }
        // A class can be unregistered only when its windows are gone, and the second pass
        // registers the same name again.
        winapi::UnregisterClassA("ZuboPluginTestHost", nullptr);
        local.client->Shutdown();
        g_pluginHarness = nullptr;
    }
}

}  // namespace
}  // namespace zubo::client::testing
