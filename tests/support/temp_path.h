#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace zubo::testing {

// A scratch file name of this test process: ctest runs the tests of one program side by side,
// each in its own process, so a fixed name would be shared between them.
inline std::string TempPath(std::string_view name) {
    return ::testing::TempDir() + std::to_string(getpid()) + "-" + std::string(name);
}

}  // namespace zubo::testing
