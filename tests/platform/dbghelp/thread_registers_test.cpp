// The helper that reads the threads' registers leaves every thread as it found it: running, with the
// signals it was stopped for still coming.
#include "platform/dbghelp/thread_registers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace dbghelp {
namespace {

std::atomic<int> g_delivered{0};

void CountDelivery(int) { g_delivered.fetch_add(1); }

enum ChildEnd { kDone = 0, kUnread = 2, kSignalLost = 3 };

// A thread that always has a signal of its own on the way (the next raised only once the last has come)
// is read again and again; a signal the reads swallowed would leave it waiting for good.
[[noreturn]] void RunChild() {
    struct sigaction action = {};
    action.sa_handler = CountDelivery;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    std::atomic<pid_t> signalled{0};
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        signalled.store(static_cast<pid_t>(syscall(SYS_gettid)));
        while (!stop.load()) {
            const int before = g_delivered.load();
            syscall(SYS_tgkill, getpid(), signalled.load(), SIGUSR1);
            while (g_delivered.load() == before && !stop.load()) {
            }
        }
    });
    while (signalled.load() == 0) {
    }
    int end = kDone;
    if (!PrepareThreadRegisterPages()) {
        end = kUnread;
    }
    for (int round = 0; round < 100 && end == kDone; ++round) {
        const pid_t thread = signalled.load();
        const ThreadRegisters* records = ReadThreadRegisters(&thread, 1);
        if (records == nullptr || !records[0].valid) {
            end = kUnread;
        }
    }
    const int before = g_delivered.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (end == kDone && g_delivered.load() == before) {
        end = kSignalLost;
    }
    stop.store(true);
    raiser.join();
    _exit(end);
}

TEST(ThreadRegistersTest, AThreadStoppedForItsOwnSignalGoesOnWithIt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RunChild();
    }
    int status = 0;
    pid_t waited = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((waited = waitpid(child, &status, WNOHANG | WUNTRACED)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (waited != child || WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        FAIL() << (waited == child ? "the reads left the process stopped" : "the child never ended");
    }
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kDone) << "2: a read failed, 3: the thread's signal was lost";
}

}  // namespace
}  // namespace dbghelp
