// What a minute of the sample game leaves in its log at the default settings: the lines a player or
// script writer reads, no line an object or a frame repeats, each line in the log's own form.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

namespace fs = std::filesystem;
using zubo::testing::LinesOf;

size_t CountContaining(const std::vector<std::string>& lines, const std::string& fragment) {
    size_t count = 0;
    for (const std::string& line : lines) {
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
}

// The log up to the line that holds the text, that line included.
std::string LogUpTo(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    return at == std::string::npos ? log : log.substr(0, log.find('\n', at) + 1);
}

// The sample's frame counter logs every 300th frame; at its fixed frame time of 1/60 s the 3600th
// ends a minute of frames.
TEST(DefaultLogProgramTest, AMinuteOfTheSampleLeavesAShortLogWithoutErrors) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-default-log");
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path folder = zubo::testing::CopySample(scratch);
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    // A loaded machine draws fewer frames a second than the game's 60; the minute of frames still comes.
    const std::string logFile = (folder / "log" / "log.txt").string();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (zubo::testing::ReadTextFile(logFile).find("sample: frame 3600") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    ASSERT_NE(log.find("sample: frame 3600"), std::string::npos) << log;
    const std::vector<std::string> lines = LinesOf(LogUpTo(log, "sample: frame 3600"));
    // A technique that takes longer than 10 ms to make is logged with its time: how many do depends on the
    // machine's speed and load, not on the game, so they are not counted.
    EXPECT_LT(lines.size() - CountContaining(lines, " *** time: "), 200u) << log;
    // Error lines, their banners and script errors.
    for (const char* error : {"[ERROR]", "ERROR ****", "SCRIPT ERROR"}) {
        EXPECT_EQ(CountContaining(lines, error), 0u) << error << "\n" << log;
    }
    for (const char* repeated : {"deallocing", "In the destructor of Vector.", "In the copy constructor!",
                                 "Extension GL_", "Supported Compress Format", "real_compile_tech_count"}) {
        EXPECT_EQ(CountContaining(lines, repeated), 0u) << repeated;
    }
    // The toolkit's configuration, a message of many lines, comes a log line at a time.
    size_t dumped = 0;
    for (const std::string& line : lines) {
        if (line.find("\"gl.max_texture_size\": ") != std::string::npos) {
            ++dumped;
            EXPECT_EQ(line.rfind('[', 0), 0u) << line;
            EXPECT_NE(line.find("] M [MIRELUI] \t\"gl.max_texture_size\": "), std::string::npos) << line;
        }
    }
    EXPECT_EQ(dumped, 1u) << log;
}

// A "mirelui" log level below 0 lets the toolkit's life-cycle traces through again.
TEST(DefaultLogProgramTest, ANegativeUiLogLevelBringsTheToolkitsTracesBack) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-trace-log");
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path folder = zubo::testing::CopySample(scratch);
    std::string config = zubo::testing::ReadTextFile((folder / "zubo.xml").string());
    const size_t end = config.rfind("</lmq3d>");
    ASSERT_NE(end, std::string::npos);
    config.insert(end, "\t<mirelui LogLevel='-1'/>\n");
    std::ofstream(folder / "zubo.xml") << config;
    const std::vector<std::string> lines =
        LinesOf(zubo::testing::RunSampleToLine(folder, scratch, "sample: frame 300"));
    EXPECT_GT(CountContaining(lines, "] M [MIRELUI] deallocing Node: "), 0u);
    EXPECT_GT(CountContaining(lines, "] M [MIRELUI] In the destructor of Vector."), 0u);
}

}  // namespace
