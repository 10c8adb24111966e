#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace zubo::testing {

// Runs `body` in a new run of this test binary started for the current test alone, so that the
// counters and pools that run for the whole process start afresh there, whatever tests ran before
// in this one. A failure in the body fails the test.
template <typename Body>
void ExpectInFreshProcess(Body body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace zubo::testing
