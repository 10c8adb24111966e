/*
 * Runs real child processes to check how arguments, file descriptors and addresses reach them. Two
 * tests read a child's output directly; the third swaps the URL opener for a script that writes
 * its argument to a file, then reads that file back.
 */
#include "platform/win32/win32_shell.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/win32_constants.h"
#include "tests/support/x_display.h"

namespace winapi {
namespace {

TEST(ShellTest, ArgumentsReachTheProgramAsTheyAre) {
    std::string output;
    int code = -1;
    // printf repeats its format for each argument left, so every argument shows in its own
    // brackets. A shell in between would have expanded $HOME and split at the semicolon and the
    // bar.
    ASSERT_TRUE(RunProcessForOutput({"printf", "[%s]", "two words", "$HOME", "a\"b;c|d"}, &output, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(output, "[two words][$HOME][a\"b;c|d]");
    // Either a false return or a nonzero exit code counts as failure here.
    EXPECT_FALSE(RunProcessForOutput({"/no/such/program"}, &output, &code) && code == 0);
    EXPECT_TRUE(IsProgramOnPath("printf"));
    EXPECT_FALSE(IsProgramOnPath("no-such-program-here"));
}

TEST(ShellTest, ChildrenInheritOnlyTheStandardStreams) {
    // Both are opened without a close-on-exec flag, so a plain fork and exec would pass them on.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const int file = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(socket, 0);
    ASSERT_GE(file, 0);
    std::string output;
    int code = -1;
    // $$ is the shell's own process, so the descriptor ls opens to read the folder is not listed.
    // The trailing true keeps the shell from replacing itself with ls.
    ASSERT_TRUE(RunProcessForOutput({"sh", "-c", "ls /proc/$$/fd; true"}, &output, &code));
    ::close(socket);
    ::close(file);
    EXPECT_EQ(code, 0);
    std::istringstream listing(output);
    std::vector<int> open;
    for (int fd = 0; listing >> fd;)
        open.push_back(fd);
    EXPECT_EQ(open, (std::vector<int>{0, 1, 2})) << output;
}

TEST(ShellTest, OpenHandsTheAddressToTheOpener) {
    const std::string folder = ::testing::TempDir();
    const std::string script = folder + "opener-recorder.sh";
    const std::string record = folder + "opener-record.txt";
    std::remove(record.c_str());
    {
        // The scope closes the script, and so writes it out, before it is run.
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record << "'\n";
    }
    ASSERT_EQ(system(("chmod +x '" + script + "'").c_str()), 0);
    const std::string previous = GetUrlOpenerProgram();
    EXPECT_EQ(previous, "xdg-open");
    SetUrlOpenerProgram(script);
    const std::string address = "https://example.invalid/a b?c=1&d='x'";
    // ShellExecuteA reports success with a value above 32; the verb "print" is refused.
    EXPECT_GT(
        reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
        32u);
    EXPECT_LE(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, "print", address.c_str(), nullptr, nullptr, 0)), 32u);
    SetUrlOpenerProgram(previous);
    std::string recorded;
    // The opener may still be running when the call returns, so the record is read again until it
    // holds the whole address.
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
