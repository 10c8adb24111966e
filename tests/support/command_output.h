#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/command_run.h"

namespace zubo::testing {

// What a shell command wrote to its standard output and how it ended: its exit code, or -1 when it
// did not start or did not exit.
struct CommandResult {
    int status = -1;
    std::string output;
};

// The tests' one way to run a shell command; its standard error stays the test's.
inline CommandResult RunShell(const std::string& command) {
    CommandRun run = RunCommand({"/bin/sh", "-c", command}, {}, {.out = true});
    return {run.status < 0 ? -1 : run.status, std::move(run.out)};
}

// The standard output of a shell command; a command that cannot start or ends with a non-zero
// status fails the calling test.
inline std::string CommandOutput(const std::string& command) {
    CommandResult result = RunShell(command);
    EXPECT_EQ(result.status, 0) << command;
    return std::move(result.output);
}

}  // namespace zubo::testing
