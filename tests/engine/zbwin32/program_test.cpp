// The real program under the X display: the client opens its window, the sample game's scripts
// see its start and its frames, and closing the window ends the process with code 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/program_run.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ProgramOutput;
using zubo::testing::ReadFile;
using zubo::testing::WaitForLine;

// The sample game as the README's run command starts it, in a copy of its folder.
TEST(ProgramTest, RunsTheSampleGamesFramesInItsCentredWindowAndEndsWhenItIsClosed) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = scratch.Path() / "sample";
    std::filesystem::copy(ZUBO_SAMPLES, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "log");

    // The sample allows one client per user: its running-client marks live under TMPDIR, so this run's
    // marks stay in its own folder and a client running elsewhere does not count against it.
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const zubo::testing::ProgramRun run{scratch.Path(), folder, {}};
    const pid_t program = zubo::testing::StartProgram(run);
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);

    std::istringstream screen(ProgramOutput({"xdotool", "getdisplaygeometry"}));
    int screenWidth = 0;
    int screenHeight = 0;
    screen >> screenWidth >> screenHeight;
    const std::string geometry = ProgramOutput({"xdotool", "getwindowgeometry", std::to_string(window)});
    // The sample's window size from its zubo.xml, centred on the display.
    std::ostringstream expected;
    expected << "Position: " << (screenWidth - 960) / 2 << "," << (screenHeight - 600) / 2;
    EXPECT_NE(geometry.find(expected.str()), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 960x600"), std::string::npos) << geometry;
    // Frames reach the script's per-frame function, whose prints land in the log.
    const std::filesystem::path logFile = folder / "log" / "log.txt";
    EXPECT_TRUE(WaitForLine(logFile, "sample: frame 1")) << ReadFile(logFile);
    // The sample's battle unit walks around the wall to its goal.
    EXPECT_TRUE(WaitForLine(logFile, "sample: unit 1 arrived at")) << ReadFile(logFile);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForEnd(program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = ReadFile(logFile);
    // The game's own trace ("Now Begin The First Frame") lies below the sample's default log level.
    const std::vector<std::string> inOrder = {"Initializing client....",
                                              "Call script init.init().",
                                              "sample: init(",
                                              "Call script init.start().",
                                              "sample: start",
                                              "sample: scene 1 is current",
                                              "sample: unit 1 walks to (480, 480)",
                                              "sample: frame 1",
                                              "sample: unit 1 arrived at",
                                              "Call script game.on_exit().",
                                              "sample: exit after"};
    size_t at = 0;
    for (const std::string& line : inOrder) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << log;
    }
    EXPECT_EQ(log.find("Failed to init engine!"), std::string::npos) << log;
    // The sample ships what the renderer loads at start, and its log level leaves out the per-frame trace.
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("Display()---->Render"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(folder / "log.txt")) << "no failed start";
    EXPECT_EQ(zubo::testing::SanitizerReports(run), std::vector<std::string>{});
}

}  // namespace
