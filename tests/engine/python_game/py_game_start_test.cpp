/*
 * Starts the script game through the shared fixture and checks what the scripts, the utilities and
 * the device were given. Scripts record each call as the printed form of a Python tuple, and
 * TakeCalls hands the recorded calls over, so a test compares plain strings in order. The failure
 * cases replace init.py before StartGame, because the scripts are loaded during start-up.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/python_game/py_game_ui.h"
#include "tests/engine/python_game/py_game_fixture.h"
#include "tests/support/source_place.h"

namespace zubo::pyclient::testing {
namespace {

using Calls = std::vector<std::string>;
using PyGameStartTest = PyGameFixture;

TEST_F(PyGameStartTest, StartUpCallsInitWithTheGameNameThenStart) {
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(TakeCalls(), (Calls{"('init.init', 'zubo test')", "('init.start',)"}));
    EXPECT_TRUE(Logged(0, "Call script init.init()."));
    EXPECT_TRUE(Logged(0, "Call script init.start()."));
    EXPECT_TRUE(game->IsInitialised());
    EXPECT_NE(game->GetScriptHost(), nullptr);
    EXPECT_STREQ(game->GetScriptRoot(), scriptFolder.c_str());
    EXPECT_EQ(game->GetUIHandler("pygame"), &PyGameUI::Instance());
    // The interpreter's main-thread description went to the utilities before init.init().
    ASSERT_EQ(utils.threadInfos.size(), 1u);
    EXPECT_NE(utils.threadInfos[0], nullptr);
    game->Shutdown();
    // Shutdown reports a second time, now with null, so the utilities no longer hold a pointer
    // into the interpreter.
    ASSERT_EQ(utils.threadInfos.size(), 2u);
    EXPECT_EQ(utils.threadInfos[1], nullptr);
}

TEST_F(PyGameStartTest, AMissingInitFunctionIsNoFailure) {
    // This init.py defines start but no init, so the missing function is skipped and start is
    // still called.
    SetScript("init.py", "import rec\ndef start(): rec.note('init.start')\n");
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(TakeCalls(), (Calls{"('init.start',)"}));
}

TEST_F(PyGameStartTest, TheDeviceCallbackTellsTheRenderScriptsAndGoesAtShutDown) {
    ASSERT_TRUE(StartGame());
    // Drops the start-up calls, so that the comparison below sees the render calls alone.
    TakeCalls();
    ASSERT_EQ(device.callbacks.size(), 1u);
    render::IDeviceCallback* callback = *device.callbacks.begin();
    callback->OnDeviceLost();
    callback->OnDeviceRestored();
    EXPECT_EQ(TakeCalls(), (Calls{"('render.on_device_lost',)", "('render.on_device_restored',)"}));
    game->Shutdown();
    EXPECT_TRUE(device.callbacks.empty());
}

struct StartFailure {
    const char* name;
    const char* initScript;
    const char* message;
};

class PyGameStartFailureTest : public PyGameFixture, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(PyGameStartFailureTest, ThrowsWithTheSourceAndLine) {
    SetScript("init.py", GetParam().initScript);
    try {
        StartGame();
        FAIL() << "start-up went on";
    } catch (const std::runtime_error& error) {
        const std::string text = error.what();
        // The source's path, then its line and the failure; the line is the one that fails with it.
        EXPECT_NE(text.find("engine/python_game/py_game.cpp("), std::string::npos) << text;
        // The "): " closes the line number's bracket, so the message must follow it directly and
        // end the text.
        EXPECT_TRUE(text.ends_with(std::string("): ") + GetParam().message)) << text;
        // The message in its quotes must stand on the very source line that the error names, which
        // catches a wrong line number.
        EXPECT_NE(zubo::testing::NamedSourceLine(text).find(std::string("\"") + GetParam().message + "\""),
                  std::string::npos)
            << text;
    }
    EXPECT_FALSE(game->IsInitialised());
}

// InitTakesNoName fails because init is called with the game name, which a function without
// parameters rejects. The third script raises while the module loads, before init can be looked
// up, and therefore has another message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PyGameStartFailureTest,
    ::testing::Values(
        StartFailure{"InitRaises", "def init(name): raise ValueError(name)\n", "Failed in script init.init()!"},
        StartFailure{"InitTakesNoName", "def init(): pass\n", "Failed in script init.init()!"},
        StartFailure{"InitModuleDoesNotLoad", "raise ImportError('broken')\n", "Failed to init Python module!"}),
    [](const ::testing::TestParamInfo<StartFailure>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zubo::pyclient::testing
