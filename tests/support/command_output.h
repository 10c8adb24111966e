#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace zubo::testing {

// What a shell command wrote to its standard output and how it ended: its exit code, or -1 when it
// did not start or did not exit.
struct CommandResult {
    int status = -1;
    std::string output;
};

// The tests' one way to run a shell command.
inline CommandResult RunShell(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[65536];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The standard output of a shell command; a command that cannot start or ends with a non-zero
// status fails the calling test.
inline std::string CommandOutput(const std::string& command) {
    CommandResult result = RunShell(command);
    EXPECT_EQ(result.status, 0) << command;
    return std::move(result.output);
}

}  // namespace zubo::testing
