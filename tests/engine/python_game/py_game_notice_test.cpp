/*
 * Tests the notices the client sends to the game and the script functions they end in. They are
 * expected to reach the scripts at once, so the calls are read without stepping a frame. Before
 * start-up completes only the desktop notices get through. A close request goes to the script's
 * close_query when there is one and no replay is running, and otherwise to the client's quit
 * callback. The exit notice differs in that it leaves the interpreter lock held.
 */
#include <Python.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/client/interface/input_events.h"
#include "engine/python/python_options.h"
#include "tests/engine/python_game/py_game_fixture.h"

namespace zubo::pyclient::testing {
namespace {

using Calls = std::vector<std::string>;
using PyGameNoticeTest = PyGameFixture;

// Nearly all the values differ, so swapped arguments would show. The fractions are exact in
// binary, so a float prints as 0.5 or -0.25 with no stray digits, and the pressed flag arrives as
// 1.
toolkit::GamepadEvent Gamepad() {
    toolkit::GamepadEvent event;
    event.pad = 1;
    event.kind = 2;
    event.pressed = true;
    event.axisX = 0.5f;
    event.axisY = -0.25f;
    event.button = 7;
    event.value = 255;
    return event;
}

TEST_F(PyGameNoticeTest, EachNoticeCallsItsScriptFunctionWithItsArguments) {
    struct Notice {
        const char* name;
        std::function<void(PyGame&)> send;
        Calls calls;
    };
    // One game receives the rows in order, so a row may depend on those before it: the second
    // resume follows the move to the background. Message 13 passes its value on as a size, and
    // message 14 means activated for 1 and deactivated for 0. Message 15 calls nothing, and the
    // filter answers false for all of them.
    const Notice notices[] = {
        {"push service",
         [](PyGame& g) { g.OnRegisterPushService("token", "apns"); },
         {"('on_register_push_service', 'token', 'apns')"}},
        {"network", [](PyGame& g) { g.OnNetworkChanged(1, 2); }, {"('on_network_changed', 1, 2)"}},
        {"background fetch",
         [](PyGame& g) { g.OnBackgroundFetch("news", "data", true); },
         {"('on_fetch_backgroundDonw', 'news', 'data', 1)"}},
        {"search item", [](PyGame& g) { g.OnSearchItem("sword"); }, {"('search_item_callback', 'sword')"}},
        {"location",
         [](PyGame& g) { g.OnLocation(31.5, 121.25, 1000.0); },
         {"('on_location_updated', [('latitude', 31.5), ('longitude', 121.25), ('timestamp', 1000.0)])"}},
        {"memory warning", [](PyGame& g) { g.OnMemoryWarning(); }, {"('on_memory_warning',)"}},
        {"bridge token", [](PyGame& g) { g.OnBridgeTokenOverdue(); }, {"('on_kobridge_token_overdue',)"}},
        {"web page closing", [](PyGame& g) { g.OnWebPageClosing(); }, {"('on_gm_web_will_close',)"}},
        {"battery", [](PyGame& g) { g.OnBattery(2, 0.5f, 36.25f); }, {"('on_battery_update', 2, 0.5, 36.25)"}},
        {"desktop resized", [](PyGame& g) { g.OnDesktopResized(1920, 1080); }, {"('on_desktop_resized', 1920, 1080)"}},
        {"work area",
         [](PyGame& g) { g.OnDesktopWorkAreaChanged(0, 0, 1920, 1040); },
         {"('on_desktop_work_area_changed', 0, 0, 1920, 1040)"}},
        {"gamepad",
         [](PyGame& g) { g.OnGamepadEvent(Gamepad()); },
         {"('on_gamepad_msg', 1, 2, 1, 0.5, -0.25, 7, 255)"}},
        {"pause", [](PyGame& g) { g.Pause(); }, {"('on_pause',)"}},
        {"resume", [](PyGame& g) { g.Resume(); }, {"('on_resume',)"}},
        {"background", [](PyGame& g) { g.EnterBackground(); }, {"('on_background',)"}},
        {"resume again", [](PyGame& g) { g.Resume(); }, {"('on_resume',)"}},
        {"size message", [](PyGame& g) { EXPECT_FALSE(g.FilterWindowMessage(13, 640)); }, {"('on_wnd_size', 640)"}},
        {"activated", [](PyGame& g) { EXPECT_FALSE(g.FilterWindowMessage(14, 1)); }, {"('on_activated',)"}},
        {"deactivated", [](PyGame& g) { EXPECT_FALSE(g.FilterWindowMessage(14, 0)); }, {"('on_deactivated',)"}},
        {"other message", [](PyGame& g) { EXPECT_FALSE(g.FilterWindowMessage(15, 1)); }, {}},
    };
    ASSERT_TRUE(StartGame());
    TakeCalls();
    for (const Notice& notice : notices) {
        SCOPED_TRACE(notice.name);
        notice.send(*game);
        // Taking the calls also empties the file, so each row is compared with its own calls only.
        EXPECT_EQ(TakeCalls(), notice.calls);
    }
}

TEST_F(PyGameNoticeTest, AQuickActionBecomesTheLaunchText) {
    ASSERT_TRUE(StartGame());
    TakeCalls();
    // Empty at first, so the text seen at the end can only come from the quick action.
    EXPECT_STREQ(game->GetLaunchText(), "");
    game->OnQuickAction("share", 1);
    EXPECT_EQ(TakeCalls(), (Calls{"('on_quick_actions', 'share', 1)"}));
    EXPECT_STREQ(game->GetLaunchText(), "share");
}

TEST_F(PyGameNoticeTest, BeforeStartUpCompletesOnlyTheDesktopNoticesReachTheScripts) {
    // The hook runs inside StartGame, when the game sets the render mode. The expected calls place
    // that moment between init.init and init.start.
    renderer.onSetRenderMode = [this] {
        game->OnMemoryWarning();
        game->OnQuickAction("share", 1);
        game->OnDesktopResized(800, 600);
        game->OnDesktopWorkAreaChanged(0, 0, 800, 560);
        game->OnCloseRequest();
    };
    ASSERT_TRUE(StartGame());
    // The memory warning and the quick action leave no call, and they are not delivered late
    // either: init.start is the last entry.
    EXPECT_EQ(TakeCalls(), (Calls{"('init.init', 'zubo test')", "('on_desktop_resized', 800, 600)",
                                  "('on_desktop_work_area_changed', 0, 0, 800, 560)", "('init.start',)"}));
    // A quick action that comes too early is dropped whole, its launch text included.
    EXPECT_STREQ(game->GetLaunchText(), "");
    // The close request went the default way: the client was asked to quit.
    EXPECT_EQ(quitRequests, 1);
}

// One way to start the game and whether its close_query is then expected to be asked. The script
// text is added to the end of game.py, so it can delete or overwrite the function defined above
// it.
struct CloseCase {
    const char* name;
    int32_t recordMode;
    const char* gameScriptTail;
    bool asksScript;
};

class PyGameCloseTest : public PyGameFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PyGameCloseTest, CloseQueryDecidesUnlessMissingOrReplaying) {
    AppendToGameScript(GetParam().gameScriptTail);
    ASSERT_TRUE(StartGame(GetParam().recordMode));
    TakeCalls();
    game->OnCloseRequest();
    // Exactly one side handles the request. When the script is asked, the quit count stays at 0
    // and the decision is the script's; otherwise the client is asked to quit once and no script
    // call is logged.
    if (GetParam().asksScript) {
        EXPECT_EQ(TakeCalls(), (Calls{"('close_query',)"}));
        EXPECT_TRUE(Logged(0, "Call script game.close_query()."));
        EXPECT_EQ(quitRequests, 0);
    } else {
        EXPECT_EQ(TakeCalls(), Calls{});
        EXPECT_FALSE(Logged(0, "Call script game.close_query()."));
        EXPECT_EQ(quitRequests, 1);
    }
}

// Recording still asks the script, and only replaying skips it although the function exists. A
// close_query set to None counts as missing.
INSTANTIATE_TEST_SUITE_P(Cases, PyGameCloseTest,
                         ::testing::Values(CloseCase{"Asks", 0, "", true}, CloseCase{"Recording", 1, "", true},
                                           CloseCase{"Missing", 0, "del close_query\n", false},
                                           CloseCase{"None", 0, "close_query = None\n", false},
                                           CloseCase{"Replaying", 2, "", false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(PyGameNoticeTest, ExitCallsOnExitThenKeepsTheInterpreterLock) {
    python::ThreadEnableOption().value = true;
    ASSERT_TRUE(StartGame());
    python::ThreadEnableOption().value = false;
    TakeCalls();
    // No thread holds the interpreter lock between calls once thread support is on.
    EXPECT_EQ(_PyThreadState_Current, nullptr);
    game->OnExit();
    EXPECT_EQ(TakeCalls(), (Calls{"('on_exit',)"}));
    EXPECT_TRUE(Logged(0, "Call script game.on_exit()."));
    // An ordinary frame gives the lock back when it ends; after the exit notice a thread state
    // must still be current.
    EXPECT_NE(_PyThreadState_Current, nullptr);
}

}  // namespace
}  // namespace zubo::pyclient::testing
