// The real program under the X display: the client opens its window, the sample game's scripts
// see its start and its frames, and closing the window ends the process with code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_shell.h"
#include "tests/engine/zbwin32/plain_vehicle.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ProgramOutput;

using zubo::testing::ClientRunningElsewhere;
using zubo::testing::ExpectInOrder;
using zubo::testing::WaitForLine;

std::string ReadFile(const std::string& path) { return zubo::testing::ReadTextFile(path); }

constexpr int kCarReports = 10;

// The sample's car reports where its model stands and how fast it goes: the library's vehicle puts the
// model where the chassis was after its last step, moved on by its velocity for the time since, and the
// speed is the last step's. So each report lies on the plain car's path between two of its steps, with that
// step's speed; and the car crossed the bump, which lifted it.
void ExpectTheCarFollowsThePlainVehicle(const std::string& log) {
    const std::vector<zubo::testing::PlainCarState> plain = zubo::testing::PlainCarRun(1200);
    double flat = 0.0;
    double highest = -1.0e9;
    double last = 0.0;
    for (int report = 1; report <= kCarReports; ++report) {
        const std::string text = "sample: car report " + std::to_string(report) + " at ";
        const size_t at = log.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        double x = 0, y = 0, z = 0, kmh = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + at + text.size(), "(%lf, %lf, %lf), %lf km/h", &x, &y, &z, &kmh), 4);
        size_t k = 0;
        while (k + 1 < plain.size() && plain[k + 1].z <= z)
            ++k;
        ASSERT_LT(k + 1, plain.size()) << "report " << report << " beyond the plain car's path";
        // The three decimals of a report at a step's very place leave the step before it in question.
        const size_t first = k > 0 && z - plain[k].z < 1e-3 ? k - 1 : k;
        size_t best = first;
        for (size_t candidate = first; candidate <= k; ++candidate) {
            if (std::fabs(plain[candidate].kmh - kmh) < std::fabs(plain[best].kmh - kmh))
                best = candidate;
        }
        const zubo::testing::PlainCarState& step = plain[best];
        const double since = step.vz > 0.0 ? (z - step.z) / step.vz : 0.0;
        EXPECT_NEAR(x, step.x + step.vx * since, 2e-3) << "report " << report;
        EXPECT_NEAR(y, step.y + step.vy * since, 2e-3) << "report " << report;
        EXPECT_NEAR(kmh, step.kmh, 0.01) << "report " << report;
        if (report == 1)
            flat = y;
        highest = std::max(highest, y);
        last = z;
    }
    EXPECT_GT(last, 47.0) << "past the bump";
    EXPECT_GT(highest - flat, 0.02) << "the bump lifts the car";
}

// Asks the window to close and waits for the program's end: its exit code, or -1 when it did not
// exit by itself (then it is killed).
int CloseAndWait(unsigned long window, pid_t program) {
    zubo::testing::SendCloseRequest(window);
    int status = -1;
    const bool ended = zubo::testing::WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; },
                                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    const ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    // The user's configuration folder, where the live-streaming client makes its folder, is the run's.
    const pid_t program = winapi::LaunchProcess(
        {"env", "-C", folder.string(), "TMPDIR=" + scratch.Path().string(), "XDG_DATA_HOME=" + scratch.Path().string(),
         "XDG_CONFIG_HOME=" + (scratch.Path() / "config").string(),
         std::string("LSAN_OPTIONS=suppressions=") + ZUBO_LSAN_SUPPRESSIONS, ZUBO_PROGRAM});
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
    EXPECT_TRUE(WaitForLine(logFile, "sample: frame 1")) << ReadFile(logFile);
    // The sample's battle unit walks around the wall to its goal.
    EXPECT_TRUE(WaitForLine(logFile, "sample: unit 1 arrived at")) << ReadFile(logFile);
    // The sample's lamp walks across the scene carrying the second one, turned a quarter about y.
    EXPECT_TRUE(WaitForLine(logFile, "sample: carrier arrived, the carried lamp at (23.0, 12.0, -1.0)"))
        << ReadFile(logFile);
    // The sample's camera looks down on the scene's middle through its own projection: the spot beside it
    // lies where a 50 degree perspective of 960 x 600 puts it.
    EXPECT_TRUE(WaitForLine(logFile, "sample: the spot on the screen at (529, 264)")) << ReadFile(logFile);
    // The sample's character drops onto its floor, lands and walks a metre along x.
    EXPECT_TRUE(WaitForLine(logFile, "sample: the character walked to (-4.0, 0.9, 8.0)")) << ReadFile(logFile);
    // The sample's car drives along its road, and is parked.
    EXPECT_TRUE(WaitForLine(logFile, "sample: the car is parked, physics False")) << ReadFile(logFile);

    EXPECT_EQ(CloseAndWait(window, program), 0);
    const std::string log = ReadFile(logFile);
    // The game's own trace ("Now Begin The First Frame") lies below the sample's default log level.
    const std::vector<std::string> inOrder = {
        "Initializing client....",
        "Call script init.init().",
        "sample: init(",
        "Call script init.start().",
        "sample: start",
        "sample: scene 1 is current",
        "sample: unit 1 walks to (480, 480)",
        "sample: collision map sector [2] rect [4] touching [5]",

        "sample: the ray hit the crate at (1.0, 0.0, 8.0), normal (0.0, 1.0, 0.0), fraction 0.50",
        "sample: a car of 4 wheels, speed 0.0 km/h, forward (0.0, 0.0, -1.0)",
        "sample: the car drives True",
        "sample: frame 1",
        "sample: unit 1 arrived at",
        "Call script game.on_exit().",
        "sample: exit after"};
    ExpectInOrder(log, inOrder);
    ExpectInOrder(
        log, {"sample: start", "sample: the character landed at (-5.0, 0.0, 8.0) on a floor facing (0.0, 1.0, 0.0)",
              "sample: the character walked to (-4.0, 0.9, 8.0)", "sample: exit after"});
    ExpectTheCarFollowsThePlainVehicle(log);
    EXPECT_EQ(log.find("Failed to init engine!"), std::string::npos) << log;
    // Without the platform SDK the channel says so and the script goes on; without the live-streaming
    // library the mini application stays silent.
    EXPECT_NE(log.find("Pluvex instance not created"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: channel ''"), std::string::npos) << log;
    EXPECT_EQ(log.find("sample: login"), std::string::npos) << log;
    EXPECT_EQ(log.find("sample: verivi message"), std::string::npos) << log;
    // The sample ships what the renderer loads at start, and its log level leaves out the per-frame trace.
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("Display()---->Render"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(folder / "log.txt")) << "no failed start";
    // The GL capability record is what the extension names give (the log has them at the verbose level;
    // glxinfo lists them on the same display), as a script of its own derives it.
    const zubo::testing::CommandResult features =
        zubo::testing::RunShell(std::string("python3 " ZUBO_EXPECTED_GL_FEATURES " ") + logFile);
    EXPECT_EQ(features.status, 0) << features.output;
}

// The sample with the platform SDK's fake on the library path and the live-streaming library's fake in
// "verivi_bin" beside the program (a link to it in the run's folder).
TEST(ProgramTest, TheSampleReachesThePlatformSdkAndTheMiniApplication) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-platform-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = scratch.Path() / "sample";
    std::filesystem::copy(ZUBO_SAMPLES, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "log");
    const std::filesystem::path programFolder = scratch.Path() / "program";
    std::filesystem::create_directories(programFolder / "verivi_bin");
    std::error_code linked;
    std::filesystem::create_hard_link(ZUBO_PROGRAM, programFolder / "zubo", linked);
    if (linked) {
        std::filesystem::copy_file(ZUBO_PROGRAM, programFolder / "zubo");
    }
    std::filesystem::copy_file(FAKE_QLIPC_FULL_FOLDER "/qlipc.so", programFolder / "verivi_bin" / "qlipc.so");

    const ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    // The user's configuration folder is there, as the application-data folder always is on Windows.
    const std::filesystem::path config = scratch.Path() / "config";
    std::filesystem::create_directories(config);
    const pid_t program = winapi::LaunchProcess(
        {"env", "-C", folder.string(), "TMPDIR=" + scratch.Path().string(), "XDG_DATA_HOME=" + scratch.Path().string(),
         "XDG_CONFIG_HOME=" + config.string(), std::string("LD_LIBRARY_PATH=") + FAKE_PLUVEX_FOLDER,
         std::string("LSAN_OPTIONS=suppressions=") + ZUBO_LSAN_SUPPRESSIONS, (programFolder / "zubo").string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    // The SDK answers the login and the order with the frames that pump it.
    EXPECT_TRUE(WaitForLine(logFile, "sample: order sample-order-1 2 checked")) << ReadFile(logFile);
    EXPECT_EQ(CloseAndWait(window, program), 0);
    const std::string log = ReadFile(logFile);
    const std::vector<std::string> inOrder = {"sample: start",
                                              "sample: channel 'fake_channel'",
                                              "sample: verivi message {\"event\":\"ready\"}",
                                              "Pluvex log: fake sdk initialised",
                                              "sample: channel initialised 0",
                                              "SdkDelegate onInitFinish : 0",
                                              "sample: login 0",
                                              "sample: order sample-order-1 2 checked"};
    ExpectInOrder(log, inOrder);
    EXPECT_EQ(log.find("Pluvex instance not created"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    const std::string qlLog = ReadFile((programFolder / "verivi_bin" / "QLLib_Log.txt").string());
    EXPECT_NE(qlLog.find("[QLLib] start qlmini ret: 7"), std::string::npos) << qlLog;
    EXPECT_TRUE(std::filesystem::exists(config / "QL" / "qlipc.so"));
}

// The sample with the physics thread on: it steps the sample scene's collision world between each
// frame's display and the next frame, and the program still runs its frames and ends cleanly.
TEST(ProgramTest, TheSampleRunsWithThePhysicsThread) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-physics-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = scratch.Path() / "sample";
    std::filesystem::copy(ZUBO_SAMPLES, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "log");
    std::string config = ReadFile((folder / "zubo.xml").string());
    const std::string anchor = "<python ThreadEnable='True'/>";
    ASSERT_NE(config.find(anchor), std::string::npos);
    config.replace(config.find(anchor), anchor.size(), anchor + "\n\t<world EnablePhysicsThread='True'/>");
    std::ofstream(folder / "zubo.xml") << config;

    const ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program =
        winapi::LaunchProcess({"env", "-C", folder.string(), "TMPDIR=" + scratch.Path().string(),
                               "XDG_CONFIG_HOME=" + (scratch.Path() / "config").string(),
                               std::string("LSAN_OPTIONS=suppressions=") + ZUBO_LSAN_SUPPRESSIONS, ZUBO_PROGRAM});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(WaitForLine(logFile, "sample: unit 1 arrived at")) << ReadFile(logFile);
    EXPECT_TRUE(WaitForLine(logFile, "sample: the character walked to (-4.0, 0.9, 8.0)")) << ReadFile(logFile);
    EXPECT_EQ(CloseAndWait(window, program), 0);
    const std::string log = ReadFile(logFile);
    ExpectInOrder(log, {"Start collision.dll", "[COLLISION] Physics thread started", "sample: scene 1 is current",
                        "sample: the character landed at (-5.0, 0.0, 8.0)", "sample: exit after"});
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
}

// The sanitizer build's program leaves out LeakSanitizer's record of dynamic TLS blocks, on which the scan at
// its end could die (tests/support/lsan_options.cpp), also when its starter's LSAN_OPTIONS, as every program
// test's, says nothing of it. AddressSanitizer's help lists every option with its value in force.
TEST(ProgramTest, TheSanitizerBuildsProgramEndsWithoutTheRecordOfDynamicTlsBlocks) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the record and its scan are AddressSanitizer's";
#else
    const zubo::testing::ScratchFolder scratch("zubo-program-lsan-options");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::CommandRun run = zubo::testing::RunCommand(
        {"env", "-C", scratch.Path().string(), "TMPDIR=" + scratch.Path().string(), "ASAN_OPTIONS=help=1",
         std::string("LSAN_OPTIONS=suppressions=") + ZUBO_LSAN_SUPPRESSIONS, ZUBO_PROGRAM},
        {}, {.out = true, .err = true});
    EXPECT_NE(run.err.find("Intercept __tls_get_addr. (Current Value: false)"), std::string::npos) << run.err;
#endif
}

}  // namespace
