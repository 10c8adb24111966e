/*
 * Checks that a thread's kind is kept per thread: a new thread reads 0, and what it writes stays
 * its own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/utils/thread_kind.h"

namespace zubo::common {
namespace {

TEST(ThreadKind, EachThreadKeepsItsOwn) {
    SetThreadKind(104);
    int32_t other = -1;
    std::thread([&other] {
        other = GetThreadKind();
        SetThreadKind(7);
    }).join();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(GetThreadKind(), 104);
    // Later tests may run on this same thread, so it goes back to 0.
    SetThreadKind(0);
}

}  // namespace
}  // namespace zubo::common
