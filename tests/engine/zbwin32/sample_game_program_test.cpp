// The real program on the sample game as a player meets it: the terrain's nine chunks with their soil path and
// baked light map where numpy's content functions put them, the stage with its outlined crate, the hero led by
// the battle, the spark fountain and the HUD with its video panel and its table of events show where numpy
// projects them from the starting camera; the HUD's button plays the chime, a click on the ground sends the hero
// there, the gate answers the loopback ping, the R key drops a ragdoll that comes to rest on the ground where numpy
// finds the fallen figure, a click on a crate flashes it brighter, the space key has the hero's animation tree
// play its one-shot wave, the crates rest as rigid bodies and the hero sent through one pushes it, the table
// lists each kind of event, closing the window ends the game with code 0, no error line in the log and no
// sanitizer report, and a second run of the same fixed frames grabs frame 100 pixel for pixel the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

namespace fs = std::filesystem;
using zubo::testing::ReadTextFile;

// Where the battle's goal (480, 480) lies on the stage: a map unit is 1/32 of a world unit, the map's
// centre at (0, 0, 10).
constexpr char kHeroAtGoal[] = "15 25";

void Click(unsigned long window, int x, int y) {
    zubo::testing::ProgramOutput({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                                  std::to_string(y), "click", "1"});
}

// The two numbers (x and z) the line with the prefix logs after it, as "(x, y, z)".
bool LoggedGroundPlace(const std::string& log, const std::string& prefix, float* x, float* z) {
    const size_t at = log.find(prefix);
    float y = 0.0f;
    return at != std::string::npos && std::sscanf(log.c_str() + at + prefix.size(), "(%f, %f, %f)", x, &y, z) == 3;
}

// One grab of the window checked by numpy's regions with the arguments given; the grab is taken again until they
// pass or the wait ends.
zubo::testing::CommandResult GrabAndCheck(unsigned long window, const std::string& shot, const std::string& rgb,
                                          const std::string& arguments) {
    zubo::testing::CommandResult regions;
    zubo::testing::WaitFor(
        [&] {
            zubo::testing::ProgramOutput({"import", "-window", std::to_string(window), shot});
            zubo::testing::ProgramOutput({"convert", shot, "-depth", "8", "rgb:" + rgb});
            regions = zubo::testing::RunShell(
                std::string(ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES "/sample_game_regions.py ") + rgb + " " +
                arguments);
            return regions.status == 0;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    return regions;
}

// The mean brightness numpy finds in the middle of the crate standing at the place the line with the prefix logs
// as "(x, z)", in one grab of the window; -1 without the line.
float CrateBrightness(unsigned long window, const std::string& shot, const std::string& rgb, const std::string& log,
                      const std::string& prefix) {
    const size_t at = log.find(prefix);
    float x = 0.0f, z = 0.0f;
    if (at == std::string::npos || std::sscanf(log.c_str() + at + prefix.size(), "(%f, %f)", &x, &z) != 2)
        return -1.0f;
    zubo::testing::ProgramOutput({"import", "-window", std::to_string(window), shot});
    zubo::testing::ProgramOutput({"convert", shot, "-depth", "8", "rgb:" + rgb});
    const std::string mean = zubo::testing::CommandOutput(
        std::string(ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES "/sample_game_regions.py ") + rgb + " --crate " +
        std::to_string(x) + " " + std::to_string(z));
    return std::strtof(mean.c_str(), nullptr);
}

// A repeatable run: the client's own screenshot of logic frame 100, every logic frame and UI step a fixed sixtieth
// of a second, whatever the machine's clock says, and every logic frame drawn. False when the settings could not
// be written.
bool MakeRepeatable(const fs::path& game) {
    std::string settings = ReadTextFile((game / "zubo.xml").string());
    const size_t client = settings.find("<client");
    const size_t end = settings.rfind("</lmq3d>");
    if (client == std::string::npos || end == std::string::npos)
        return false;
    settings.insert(end, "\t<mirelui FixedFrameStep='0.0166666667'/>\n");
    settings.insert(client + 7,
                    " CaptureStart='100' CaptureInterval='1' CaptureCount='1' FixedFrameTime='16.6666667'"
                    " ForcedDisplay='True'");
    std::ofstream out(game / "zubo.xml");
    out << settings;
    return static_cast<bool>(out);
}

// The sample run again to its screenshot of frame 100, closed then; the screenshot's path, empty without one.
fs::path GrabAgain(const zubo::testing::ScratchFolder& scratch) {
    const fs::path game = scratch.Path() / "again";
    std::filesystem::copy(ZUBO_SAMPLES, game, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(game / "log");
    if (!MakeRepeatable(game))
        return {};
    const zubo::testing::ProgramRun run{scratch.Path(), game, {}};
    const pid_t program = zubo::testing::StartProgram(run);
    if (program <= 0)
        return {};
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    const std::string logFile = (game / "log" / "log.txt").string();
    const bool captured = zubo::testing::WaitForLine(logFile, "sample: captured at frame ");
    if (window != 0)
        zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(zubo::testing::SanitizerReports(run), std::vector<std::string>{}) << ReadTextFile(run.StandardError());
    return captured ? game / "snap0000.bmp" : fs::path();
}

TEST(SampleGameProgramTest, ShowsTheStageHeroEffectAndHudAndAnswersTheButtonAndTheGround) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-sample-game");
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path game = zubo::testing::CopySample(scratch);
    // Logic frame 100 of a repeatable run: the hero on his way beside the wall, which his shadow darkens where
    // numpy puts it, wherever the log says he stood, as does the shadow of the crate standing before it.
    ASSERT_TRUE(MakeRepeatable(game));
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const zubo::testing::ProgramRun run{scratch.Path(), game, {}};
    const pid_t program = zubo::testing::StartProgram(run);
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (game / "log" / "log.txt").string();

    const std::string captured = "sample: captured at frame ";
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, captured)) << ReadTextFile(logFile);
    {
        const std::string text = ReadTextFile(logFile);
        const size_t at = text.find(captured);
        int frame = 0;
        float x = 0.0f, z = 0.0f;
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(std::sscanf(text.c_str() + at + captured.size(), "%d, the hero at (%f, %f)", &frame, &x, &z), 3)
            << text;
        EXPECT_EQ(frame, 100);
        const std::string snap = (scratch.Path() / "snap.rgb").string();
        zubo::testing::ProgramOutput({"convert", (game / "snap0000.bmp").string(), "-depth", "8", "rgb:" + snap});
        const zubo::testing::CommandResult regions = zubo::testing::RunShell(
            std::string(ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES "/sample_game_regions.py ") + snap + " " +
            std::to_string(x) + " " + std::to_string(z) + " --wall-shadow");
        EXPECT_EQ(regions.status, 0) << regions.output;
        RecordProperty("captured regions", regions.output);
    }
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: unit 1 arrived at (480, 480)")) << ReadTextFile(logFile);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: the gate answered the ping")) << ReadTextFile(logFile);
    const std::string shot = (scratch.Path() / "shot.png").string();
    const std::string rgb = (scratch.Path() / "shot.rgb").string();
    zubo::testing::CommandResult regions = GrabAndCheck(window, shot, rgb, kHeroAtGoal);
    EXPECT_EQ(regions.status, 0) << regions.output;
    RecordProperty("regions", regions.output);

    // The button at the bottom right, then the open ground left of the middle.
    Click(window, 880, 542);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: the chime plays True")) << ReadTextFile(logFile);
    Click(window, 300, 450);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: the click found the ground at")) << ReadTextFile(logFile);
    zubo::testing::ProgramOutput({"xdotool", "key", "--window", std::to_string(window), "r"});
    const std::string rests = "sample: the ragdoll rests, its centre at ";
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, rests)) << ReadTextFile(logFile);
    float x = 0.0f, z = 0.0f;
    if (LoggedGroundPlace(ReadTextFile(logFile), rests, &x, &z)) {
        const zubo::testing::CommandResult fallen = GrabAndCheck(
            window, shot, rgb, std::string(kHeroAtGoal) + " " + std::to_string(x) + " " + std::to_string(z));
        EXPECT_EQ(fallen.status, 0) << fallen.output;
    } else {
        ADD_FAILURE() << ReadTextFile(logFile);
    }
    // A click on the crate at (-10, 20), behind the wall, flashes its material white for two seconds: brighter than
    // after the flash, where numpy projects the crate.
    Click(window, 252, 218);
    const std::string flashes = "sample: the crate at ";
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "flashes")) << ReadTextFile(logFile);
    // Grabs until the flash ends: on a loaded machine its first frames can come late in its two seconds.
    float flashing = -1.0f;
    for (int grab = 0; grab < 20; ++grab) {
        const bool ended = ReadTextFile(logFile).find("stops flashing") != std::string::npos;
        flashing = std::max(flashing, CrateBrightness(window, shot, rgb, ReadTextFile(logFile), flashes));
        if (ended)
            break;
    }
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "stops flashing")) << ReadTextFile(logFile);
    const float after = CrateBrightness(window, shot, rgb, ReadTextFile(logFile), flashes);
    EXPECT_GT(after, 30.0f) << "the crate in its own colour";
    EXPECT_GT(flashing, after * 1.3f) << ReadTextFile(logFile);
    // Back where the click sent him, the hero is sent on through the outlined crate, which he pushes.
    EXPECT_TRUE(zubo::testing::WaitFor(
        [&] { return zubo::testing::CountLines(ReadTextFile(logFile), "sample: unit 1 arrived at") >= 2; },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }))
        << ReadTextFile(logFile);
    // Standing there, he waves once through his animation tree, whose one-shot state tells its end.
    zubo::testing::ProgramOutput({"xdotool", "key", "--window", std::to_string(window), "space"});
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: the hero waved through the animation tree"))
        << ReadTextFile(logFile);
    Click(window, 107, 350);
    EXPECT_TRUE(zubo::testing::WaitForLine(logFile, "sample: the events table lists its first push"))
        << ReadTextFile(logFile);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string log = ReadTextFile(logFile);
    zubo::testing::ExpectInOrder(log, {"sample: the gate listens on 127.0.0.1", "sample: connected to the gate",
                                       "sample: the gate answered the ping"});
    zubo::testing::ExpectInOrder(
        log, {"sample: a crate outlined", "sample: stage of 5 models, the fountain placed",
              "sample: the hero's clips blend through the animation tree character/walker_tree.xml",
              "sample: the sun casts the shadows of the hero and the crates",
              "sample: the hero blends from Idle to Walk", "sample: the video panel plays 128x80 at 5 frames a second",
              "sample: unit 1 arrived at (480, 480)", "sample: the hero blends from Walk to Idle",
              "sample: the chime plays True", "sample: the click found the ground at", "sample: unit 1 walks to",
              "sample: a ragdoll falls from", "sample: the ragdoll rests", "sample: the crate at (-10.0, 20.0) flashes",
              "sample: the crate at (-10.0, 20.0) stops flashing", "sample: the hero waves",
              "sample: the hero waved through the animation tree", "sample: exit after"});
    EXPECT_NE(log.find("sample: 4 crates rest on the ground as bodies of 20 kg"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: the terrain is loaded, 9 chunks, the ground at height 0.00 in the middle"),
              std::string::npos)
        << log;
    // The table fills as the events come: each kind is logged once, the first row once. The ragdoll comes
    // to rest and the hero bumps a crate on timelines of their own, so each only after the first click.
    for (const char* late :
         {"sample: the events table lists its first ragdoll", "sample: the events table lists its first push"}) {
        zubo::testing::ExpectInOrder(
            log, {"sample: the events table lists its first ping", "sample: the HUD table shows",
                  "sample: the events table lists its first arrival", "sample: the events table lists its first click",
                  late});
    }
    EXPECT_EQ(zubo::testing::CountLines(log, "sample: the events table lists its first ping"), 1u) << log;
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_EQ(zubo::testing::SanitizerReports(run), std::vector<std::string>{}) << ReadTextFile(run.StandardError());

    // A second run of the same frames grabs the same picture of frame 100, pixel for pixel.
    const fs::path again = GrabAgain(scratch);
    ASSERT_FALSE(again.empty());
    const std::string first = (scratch.Path() / "snap.rgb").string();
    const std::string second = (scratch.Path() / "again.rgb").string();
    zubo::testing::ProgramOutput({"convert", again.string(), "-depth", "8", "rgb:" + second});
    const zubo::testing::CommandResult same =
        zubo::testing::RunShell(std::string(ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES "/sample_game_regions.py ") +
                                first + " --same " + second);
    EXPECT_EQ(same.status, 0) << same.output;
    RecordProperty("second run", same.output);
}

}  // namespace
