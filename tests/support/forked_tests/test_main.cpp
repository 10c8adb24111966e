// The main of the test programs: GoogleTest's own, but a program the launcher starts as a server
// waits before GoogleTest reads its arguments and goes on in a child per test.
#include <gtest/gtest.h>

#include "tests/support/forked_tests/test_server.h"

int main(int argc, char** argv) {
    zubo::testing::forked::ServeForkedTests(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
