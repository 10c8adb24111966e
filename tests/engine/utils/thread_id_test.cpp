#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "engine/utils/thread.h"

namespace zubo::common {
namespace {

uint32_t KernelThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

// The id is asked of the kernel once per thread; each thread and a forked child still get their own.
TEST(ThreadIdTest, EachThreadAndAForkedChildSeeTheirOwnId) {
    EXPECT_EQ(GetCurrentThreadId(), KernelThreadId());
    EXPECT_EQ(GetCurrentThreadId(), KernelThreadId());
    uint32_t other = 0;
    uint32_t otherKernel = 0;
    std::thread([&] {
        other = GetCurrentThreadId();
        otherKernel = KernelThreadId();
    }).join();
    EXPECT_EQ(other, otherKernel);
    EXPECT_NE(other, GetCurrentThreadId());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(GetCurrentThreadId() == static_cast<uint32_t>(getpid()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child answered its parent's id";
}

}  // namespace
}  // namespace zubo::common
