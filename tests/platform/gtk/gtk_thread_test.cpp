#include "platform/gtk/gtk_thread.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x_display.h"

namespace gtkhost {
namespace {

using namespace std::chrono_literals;

// Each test runs in a process of its own, so each starts the thread afresh.
class GtkThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        ASSERT_TRUE(EnsureRunning());
    }
};

TEST(GtkThreadStartTest, WithoutADisplayNothingRuns) {
    EXPECT_FALSE(EnsureRunning(":2147483"));
    EXPECT_FALSE(IsRunning());
    EXPECT_FALSE(Call([] {}));
    EXPECT_FALSE(Post([] {}));
    EXPECT_EQ(AddEndHook([] {}), 0);
    EXPECT_FALSE(EnsureRunning()) << "a failed start is not tried again";
}

// Work from many threads runs on the one GTK thread, each caller's in its order.
TEST_F(GtkThreadTest, WorkFromManyThreadsRunsOnTheGtkThreadInOrder) {
    std::thread::id gtkThread;
    ASSERT_TRUE(Call([&] {
        gtkThread = std::this_thread::get_id();
        EXPECT_TRUE(IsGtkThread());
    }));
    EXPECT_NE(gtkThread, std::this_thread::get_id());
    EXPECT_FALSE(IsGtkThread());
    constexpr int kThreads = 4;
    constexpr int kCalls = 200;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> callers;
    for (int caller = 0; caller < kThreads; ++caller) {
        callers.emplace_back([&, caller] {
            for (int i = 0; i < kCalls; ++i) {
                auto record = [&, caller, i] {
                    EXPECT_EQ(std::this_thread::get_id(), gtkThread);
                    seen[caller].push_back(i);
                };
                // Posts and calls keep one order.
                EXPECT_TRUE(i % 2 == 0 ? Post(record) : Call(record));
            }
            EXPECT_TRUE(Call([] {}));
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    for (int caller = 0; caller < kThreads; ++caller) {
        ASSERT_EQ(seen[caller].size(), static_cast<size_t>(kCalls));
        for (int i = 0; i < kCalls; ++i) {
            EXPECT_EQ(seen[caller][i], i);
        }
    }
}

// A caller waits no longer than its bound; the late work still runs, on what it owns.
TEST_F(GtkThreadTest, ACallWaitsNoLongerThanItsBound) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Call(
        [release, ran] {
            while (!release->load()) {
                std::this_thread::sleep_for(1ms);
            }
            ran->store(true);
        },
        100ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    release->store(true);
    EXPECT_TRUE(Call([] {}));
    EXPECT_TRUE(ran->load());
}

// Work on the GTK thread runs at once, also work it posts, which runs after it.
TEST_F(GtkThreadTest, WorkOnTheGtkThreadDoesNotWaitForItself) {
    std::vector<std::string> order;
    ASSERT_TRUE(Call([&] {
        EXPECT_TRUE(Call([&] { order.push_back("nested call"); }));
        EXPECT_TRUE(Post([&] { order.push_back("posted"); }));
        order.push_back("after");
    }));
    ASSERT_TRUE(Call([] {}));
    EXPECT_EQ(order, (std::vector<std::string>{"nested call", "after", "posted"}));
}

// Work that waits in a loop of its own (a modal dialog) leaves the thread serving other callers.
TEST_F(GtkThreadTest, OtherWorkRunsWhileOneWaitsInANestedLoop) {
    std::atomic<bool> nested{false};
    std::atomic<bool> quit{false};
    std::thread modal([&] {
        EXPECT_TRUE(CallUntilDone([&] {
            nested = true;
            while (!quit) {
                g_main_context_iteration(nullptr, TRUE);
            }
        }));
    });
    while (!nested) {
        std::this_thread::sleep_for(1ms);
    }
    bool served = false;
    EXPECT_TRUE(Call([&] { served = true; }));
    EXPECT_TRUE(served);
    EXPECT_TRUE(Post([&] { quit = true; }));
    modal.join();
}

// At the end the hooks close what their users left, work queued before it is answered unrun or run, and
// nothing runs afterwards.
TEST_F(GtkThreadTest, StopRunsTheEndHooksOnTheGtkThread) {
    bool hookRan = false;
    bool removedRan = false;
    std::thread::id hookThread;
    AddEndHook([&] {
        hookRan = true;
        hookThread = std::this_thread::get_id();
        EXPECT_TRUE(Call([] {})) << "a hook may still call";
    });
    RemoveEndHook(AddEndHook([&] { removedRan = true; }));
    std::thread::id gtkThread;
    pid_t gtkTask = 0;
    ASSERT_TRUE(Call([&] {
        gtkThread = std::this_thread::get_id();
        gtkTask = gettid();
    }));
    Stop();
    EXPECT_FALSE(std::filesystem::exists("/proc/self/task/" + std::to_string(gtkTask)))
        << "the thread still ends beside the process's exit";
    EXPECT_TRUE(hookRan);
    EXPECT_FALSE(removedRan);
    EXPECT_EQ(hookThread, gtkThread);
    EXPECT_FALSE(IsRunning());
    EXPECT_FALSE(Call([] { ADD_FAILURE() << "ran after the end"; }));
    EXPECT_FALSE(Post([] { ADD_FAILURE() << "ran after the end"; }));
    EXPECT_FALSE(EnsureRunning()) << "never started twice";
    Stop();
}

}  // namespace
}  // namespace gtkhost
