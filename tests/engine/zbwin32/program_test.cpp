// The real program under the X display: it opens its window and ends when it is closed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win32/win32_shell.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::RunCommand;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramTest, OpensItsCentredWindowAndEndsWhenItIsClosed) {
    ZUBO_REQUIRE_DISPLAY();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "zubo-program-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    const pid_t program = winapi::LaunchProcess(
        {"env", "-C", folder.string(), std::string("LSAN_OPTIONS=suppressions=") + ZUBO_LSAN_SUPPRESSIONS, ZUBO_PROGRAM});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Orvessa");
    ASSERT_NE(window, 0u);

    std::istringstream screen(RunCommand({"xdotool", "getdisplaygeometry"}));
    int screenWidth = 0;
    int screenHeight = 0;
    screen >> screenWidth >> screenHeight;
    const std::string geometry = RunCommand({"xdotool", "getwindowgeometry", std::to_string(window)});
    std::ostringstream expected;
    expected << "Position: " << (screenWidth - 1024) / 2 << "," << (screenHeight - 768) / 2;
    EXPECT_NE(geometry.find(expected.str()), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 1024x768"), std::string::npos) << geometry;

    zubo::testing::SendCloseRequest(window);
    int status = -1;
    const bool ended = zubo::testing::WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; },
                                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = ReadFile((folder / "log.txt").string());
    EXPECT_NE(log.find("zubo started"), std::string::npos) << log;
    EXPECT_NE(log.find("zubo ends with 0"), std::string::npos) << log;
    std::filesystem::remove_all(folder);
}

}  // namespace
