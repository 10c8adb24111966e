#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zubo::testing {

// The standard output of a shell command; a command that cannot start or ends with a non-zero
// status fails the calling test.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        out.append(buffer, n);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

}  // namespace zubo::testing
