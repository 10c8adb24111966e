#include "platform/win32/win32_shell.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/win32_constants.h"
#include "tests/support/x_display.h"

namespace winapi {
namespace {

TEST(ShellTest, ArgumentsReachTheProgramAsTheyAre) {
    std::string output;
    int code = -1;
    ASSERT_TRUE(RunProcessForOutput({"printf", "[%s]", "two words", "$HOME", "a\"b;c|d"}, &output, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(output, "[two words][$HOME][a\"b;c|d]");
    EXPECT_FALSE(RunProcessForOutput({"/no/such/program"}, &output, &code) && code == 0);
    EXPECT_TRUE(IsProgramOnPath("printf"));
    EXPECT_FALSE(IsProgramOnPath("no-such-program-here"));
}

TEST(ShellTest, OpenHandsTheAddressToTheOpener) {
    const std::string folder = ::testing::TempDir();
    const std::string script = folder + "opener-recorder.sh";
    const std::string record = folder + "opener-record.txt";
    std::remove(record.c_str());
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record << "'\n";
    }
    ASSERT_EQ(system(("chmod +x '" + script + "'").c_str()), 0);
    const std::string previous = GetUrlOpenerProgram();
    EXPECT_EQ(previous, "xdg-open");
    SetUrlOpenerProgram(script);
    const std::string address = "https://example.invalid/a b?c=1&d='x'";
    EXPECT_GT(
        reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
        32u);
    EXPECT_LE(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "print", address.c_str(), nullptr, nullptr, 0)), 32u);
    SetUrlOpenerProgram(previous);
    std::string recorded;
    zubo::testing::WaitFor(
        [&] {
            std::ifstream in(record);
            std::stringstream text;
            text << in.rdbuf();
            recorded = text.str();
            return recorded == address;
        },
        [] { usleep(10000); });
    EXPECT_EQ(recorded, address);
    std::remove(record.c_str());
    std::remove(script.c_str());
}

}  // namespace
}  // namespace winapi
