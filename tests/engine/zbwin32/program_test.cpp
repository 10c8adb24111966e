// The real program under the X display: the client opens its window, the sample game's scripts
// see its start and its frames, and closing the window ends the process with code 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"

namespace {

using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

// The sample game as the README's run command starts it, in a copy of its folder.
TEST(ProgramTest, RunsTheSampleGamesFramesInItsCentredWindowAndEndsWhenItIsClosed) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    // The crash reporter keeps its folders under the local data, here the scratch folder's.
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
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
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(WaitForLine(logFile, "sample: frame 1")) << ReadTextFile(logFile);
    // The sample's battle unit walks around the wall to its goal.
    EXPECT_TRUE(WaitForLine(logFile, "sample: unit 1 arrived at")) << ReadTextFile(logFile);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = ReadTextFile(logFile);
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
}

}  // namespace
