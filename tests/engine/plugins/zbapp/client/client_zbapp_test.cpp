// The running client on a copy of the sample game whose script (client/zbapp_check.py) asks zbapp for the
// portrait orientation, under openbox as the window manager, which may refuse or change the sizes a program
// asks for as a player's desktop does: the window's client area as xwininfo reads it, the orientation
// changes the script hears and the sizes the game's on_window_resize gets, for a turn the program makes and
// one the window manager makes (xdotool), and the refusal under the sample's own aspect limits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::testing {
namespace {

// A copy of the sample without its game, whose window may be as narrow as half its height (or keeps the
// sample's limits), with the check script started once the scene is current.
std::filesystem::path PrepareSample(const ScratchFolder& scratch, bool portraitAllowed) {
    const std::filesystem::path folder = CopySample(scratch);
    const std::filesystem::path pipeline =
        std::filesystem::path(ZUBO_SAMPLES) / "res" / "common" / "pipeline" / "pipeline.xml";
    if (!AddCheckScript(folder, pipeline, ZUBO_ZBAPP_CHECK)) {
        return {};
    }
    if (portraitAllowed) {
        std::string config = ReadTextFile((folder / "zubo.xml").string());
        const std::string ratio = "WindowClientMinRatio='1.2'";
        const size_t at = config.find(ratio);
        if (at == std::string::npos) {
            return {};
        }
        config.replace(at, ratio.size(), "WindowClientMinRatio='0.5'");
        std::ofstream(folder / "zubo.xml") << config;
    }
    return folder;
}

bool WaitForSize(unsigned long window, const std::string& size) {
    return WaitFor([&] { return WindowInnerSize(window) == size; },
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
}

class ClientZBAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        manager = std::make_unique<WindowManager>();
        ASSERT_TRUE(manager->Runs()) << "no window manager";
        ASSERT_FALSE(scratch.Path().empty());
    }

    // The client on the prepared sample until the check has asked for portrait, which answered as given.
    void StartUntilAsked(bool portraitAllowed, const char* answer) {
        folder = PrepareSample(scratch, portraitAllowed);
        ASSERT_FALSE(folder.empty());
        log = (folder / "log" / "log.txt").string();
        guard.program = LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
        ASSERT_GT(guard.program, 0);
        window = FindWindowByTitle("Zubo Sample");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitForLine(log, std::string("zbapp check: portrait asked, ") + answer)) << ReadTextFile(log);
    }

    // Closes the window; the run ended cleanly, with no script error, and left this log.
    std::string Close() {
        SendCloseRequest(window);
        EXPECT_EQ(WaitForProgram(guard.program), 0);
        const std::string text = ReadTextFile(log);
        EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
        return text;
    }

    const ScratchFolder scratch{"zubo-client-zbapp"};
    std::unique_ptr<WindowManager> manager;
    std::filesystem::path folder;
    std::string log;
    ProgramGuard guard{0};
    unsigned long window = 0;
};

TEST_F(ClientZBAppTest, TheScriptTurnsTheWindowToPortraitAndHearsTheWindowManagerTurnItBack) {
    ASSERT_NO_FATAL_FAILURE(StartUntilAsked(true, "True"));
    EXPECT_TRUE(WaitForSize(window, "600x960")) << WindowInnerSize(window);
    EXPECT_TRUE(WaitForLine(log, "zbapp check: orientation (1, False)")) << ReadTextFile(log);
    EXPECT_TRUE(WaitForLine(log, "sample: window 600x960")) << ReadTextFile(log);

    // The window manager resizes the window as a player's drag would.
    ProgramOutput({"xdotool", "windowsize", std::to_string(window), "960", "600"});
    EXPECT_TRUE(WaitForSize(window, "960x600")) << WindowInnerSize(window);
    EXPECT_TRUE(WaitForLine(log, "zbapp check: orientation (0, False)")) << ReadTextFile(log);
    // The game hears of a size the window manager made once the resize has come to rest.
    EXPECT_TRUE(WaitForMoreLines(log, "sample: window 960x600", 1)) << ReadTextFile(log);
    const std::string text = Close();
    // The program's own resize reaches the game before the request returns; the plug-in's event waits for
    // the next frame.
    ExpectInOrder(
        text, {"zbapp check: started in (0, False)", "sample: window 600x960", "zbapp check: portrait asked, True",
               "zbapp check: orientation (1, False)", "zbapp check: orientation (0, False)", "sample: window 960x600"});
    EXPECT_EQ(CountLines(text, "zbapp check: orientation"), 2u) << text;
    EXPECT_EQ(CountLines(text, "Process App Event 0"), 2u) << text;
}

// The sample's own limits keep the window at least 1.2 times as wide as high: the request is refused and
// the window keeps its size.
TEST_F(ClientZBAppTest, UnderTheSamplesAspectLimitsNoPortraitIsAsked) {
    ASSERT_NO_FATAL_FAILURE(StartUntilAsked(false, "False"));
    ASSERT_TRUE(WaitForLine(log, "zbapp check: 30 frames after the request")) << ReadTextFile(log);
    EXPECT_EQ(WindowInnerSize(window), "960x600");
    const std::string text = Close();
    EXPECT_EQ(text.find("zbapp check: orientation"), std::string::npos) << text;
    EXPECT_EQ(text.find("sample: window 600x960"), std::string::npos) << text;
}

}  // namespace
}  // namespace zubo::testing
