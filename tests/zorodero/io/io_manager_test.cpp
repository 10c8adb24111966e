#include <Python.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "engine/python/python_options.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/common/net_settings.h"
#include "zorodero/io/callback_manager.h"
#include "zorodero/io/interpreter_lock.h"
#include "zorodero/io/io_manager.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/timer/timer_manager.h"

namespace {

using zubo::python::testing::Eval;
using zubo::python::testing::Exec;

// The poll as the scripts call it: on the main thread with the interpreter lock held. With the
// host's thread option on, the host leaves the lock free between script calls, so the test takes
// it for its whole body.
class IoManagerTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        zubo::python::ThreadEnableOption().value = GetParam();
        ASSERT_TRUE(harness.Start());
        if (GetParam()) {
            gil = PyGILState_Ensure();
        }
    }
    void TearDown() override {
        io.stop();
        async::timer_manager::instance().clear_timers();
        async::timer_manager::instance().reset_handler();
        if (GetParam()) {
            PyGILState_Release(gil);
        }
        harness.Shutdown();
        zubo::python::ThreadEnableOption().value = false;
    }

    // Polls until the expression is true, a bounded number of passes.
    bool poll_until(const std::string& expression) {
        for (int i = 0; i < 500; ++i) {
            io.poll();
            if (Eval(expression) == "True") {
                return true;
            }
        }
        return false;
    }

    zubo::python::testing::HostHarness harness;
    async::io_manager& io = async::io_manager::instance();
    PyGILState_STATE gil{};
};

TEST_P(IoManagerTest, PollBeforeStartAndAfterStopDoesNothing) {
    bool ran = false;
    async::callback_manager::instance().push([&] { ran = true; });
    const int32_t loopTime = io.get_loop_time();
    EXPECT_FALSE(io.poll());
    EXPECT_FALSE(io.poll(true));
    EXPECT_FALSE(ran);
    EXPECT_EQ(io.get_loop_time(), loopTime);
    EXPECT_EQ(io.get_thread_num(), 1u);

    io.start();
    io.start();  // running: nothing changes
    EXPECT_TRUE(io.poll(true));
    EXPECT_TRUE(ran);
    io.stop();
    EXPECT_FALSE(io.poll());
}

TEST_P(IoManagerTest, AnIdlePassPausesWithTheInterpreterLockReleased) {
    // A Python thread counts while it may run. The interpreter hands its lock over between
    // bytecodes only at its check interval: set far away, the counter runs only while the poll
    // lets go of the lock.
    ASSERT_TRUE(
        Exec("import sys, thread, time\n"
             "sys.setcheckinterval(1 << 30)\n"
             "ticks = [0]\n"
             "running = [True]\n"
             "finished = [False]\n"
             "def count():\n"
             "    while running[0]:\n"
             "        ticks[0] += 1\n"
             "        time.sleep(0.0005)\n"
             "    finished[0] = True\n"
             "thread.start_new_thread(count, ())\n"));
    io.start();
    const std::string before = Eval("ticks[0]");
    for (int i = 0; i < 5; ++i) {
        io.poll(true);
    }
    EXPECT_EQ(Eval("ticks[0]"), before);  // no pause with True, so the lock was never free
    // A busy pass (its drains took 100 µs or more) returns without pausing either.
    for (int i = 0; i < 3; ++i) {
        async::callback_manager::instance().push([] { std::this_thread::sleep_for(std::chrono::microseconds(300)); });
        io.poll();
    }
    EXPECT_EQ(Eval("ticks[0]"), before);
    for (bool condition : {false, true}) {
        async::set_use_condition(condition);
        const std::string now = Eval("ticks[0]");
        EXPECT_TRUE(poll_until("ticks[0] > " + now)) << "condition wait " << condition;
    }
    async::set_use_condition(false);
    ASSERT_TRUE(Exec("running[0] = False\n"));
    EXPECT_TRUE(poll_until("finished[0]"));
}

TEST_P(IoManagerTest, StopInsideACallbackEndsThePoll) {
    io.start();
    async::callback_manager::instance().push([this] { io.stop(); });
    EXPECT_FALSE(io.poll());
    EXPECT_FALSE(io.running());
}

TEST_P(IoManagerTest, EachDrainRunsAtMostItsLimitPlusOne) {
    io.start();
    std::vector<int> counts(3, 0);
    struct counted : async::service_call_helper {
        explicit counted(int& count) : count_(count) {}
        void run() override { ++count_; }
        int& count_;
    };
    for (int i = 0; i < 250; ++i) {
        async::service_manager::instance().push_call(std::make_unique<counted>(counts[0]));
    }
    ASSERT_TRUE(
        Exec("fired = []\n"
             "class Handler(object):\n"
             "    def onTimer(self, id):\n"
             "        fired.append(id)\n"
             "handler = Handler()\n"));
    PyObject* main = PyImport_AddModule("__main__");
    async::timer_manager::instance().set_handler(PyDict_GetItemString(PyModule_GetDict(main), "handler"));
    for (int i = 0; i < 300; ++i) {
        ASSERT_NE(async::timer_manager::instance().add_timer(false, 0.0), 0u);
    }
    for (int i = 0; i < 260; ++i) {
        async::callback_manager::instance().push([&] { ++counts[2]; });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    io.poll(true);
    EXPECT_EQ(counts[0], 201);
    EXPECT_EQ(Eval("len(fired)"), "201");
    EXPECT_EQ(counts[2], 201);
    io.poll(true);
    EXPECT_EQ(counts[0], 250);
    EXPECT_EQ(Eval("len(fired)"), "300");
    EXPECT_EQ(counts[2], 260);

    async::set_max_rpc_processed_per_tick(0);
    async::service_manager::instance().push_call(std::make_unique<counted>(counts[0]));
    async::service_manager::instance().push_call(std::make_unique<counted>(counts[0]));
    io.poll(true);
    EXPECT_EQ(counts[0], 251);
    io.poll(true);
    EXPECT_EQ(counts[0], 252);
    async::set_max_rpc_processed_per_tick(200);
}

TEST_P(IoManagerTest, TheLoopTimeGrowsByEveryPass) {
    io.start();
    io.set_loop_time(0);
    io.poll(true);
    const int32_t afterIdle = io.get_loop_time();
    EXPECT_GE(afterIdle, 0);
    async::callback_manager::instance().push([] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    io.poll(true);
    EXPECT_GE(io.get_loop_time(), afterIdle + 2000);
    io.set_loop_time(5);
    EXPECT_EQ(io.get_loop_time(), 5);
    io.poll(true);
    EXPECT_GE(io.get_loop_time(), 5);
}

TEST_P(IoManagerTest, StartAfterStopRunsTheLoopAgain) {
    for (int round = 0; round < 2; ++round) {
        io.start();
        std::promise<void> handled;
        boost::asio::post(io.get_io_service(), [&] { handled.set_value(); });
        EXPECT_EQ(handled.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready) << round;
        io.stop();
    }
}

TEST_P(IoManagerTest, AHandlerExceptionIsLoggedAndTheLoopGoesOn) {
    io.start();
    std::promise<void> handled;
    boost::asio::post(io.get_io_service(), [] { throw std::runtime_error("handler broke"); });
    boost::asio::post(io.get_io_service(), [&] { handled.set_value(); });
    EXPECT_EQ(handled.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    io.stop();
    std::vector<std::string> lines;
    async::log_cache_instance().take_all(lines);
    bool logged = false;
    for (const std::string& line : lines) {
        logged = logged || (line.find("async::io_manager::run") != std::string::npos &&
                            line.find("handler broke") != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

// A script call made on the I/O thread takes the interpreter lock itself; the main thread's idle
// poll lets go of it meanwhile.
TEST_P(IoManagerTest, AScriptCallFromTheIoThread) {
    ASSERT_TRUE(Exec("import thread\nheard = []\nmain_thread = thread.get_ident()\n"));
    io.start();
    boost::asio::post(io.get_io_service(), [] {
        async::interpreter_lock lock;
        PyRun_SimpleString("heard.append(thread.get_ident())\n");
    });
    EXPECT_TRUE(poll_until("len(heard) == 1"));
    EXPECT_EQ(Eval("heard[0] != main_thread"), "True");
}

INSTANTIATE_TEST_SUITE_P(HostThreadOption, IoManagerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ThreadsOn" : "ThreadsOff"; });

// Ending the process while the loop runs stops and joins its threads rather than hanging.
TEST(IoManagerExitTest, ExitWhileRunningStopsAndJoins) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            async::io_manager::instance().start();
            boost::asio::post(async::io_manager::instance().get_io_service(), [] {});
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

// Queues the I/O thread fills for the main thread outlive it at exit, even when the thread made them.
void queue_for_main_thread_forever() {
    async::service_manager::instance().push_call(std::make_unique<async::channel_callback_service_call_helper>([] {}));
    async::callback_manager::instance().push([] {});
    boost::asio::post(async::io_manager::instance().get_io_service(), queue_for_main_thread_forever);
}

TEST(IoManagerExitTest, ExitWhileTheIoThreadQueuesWorkForTheMainThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            async::io_manager::instance().start();
            std::promise<void> queued;
            boost::asio::post(async::io_manager::instance().get_io_service(), [&queued] {
                queue_for_main_thread_forever();
                queued.set_value();
            });
            queued.get_future().wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

// A close notice left queued at exit owns the last reference to a connection whose timer lives in
// the loop; it is freed while the loop still stands.
TEST(IoManagerExitTest, ExitWithANoticeOwningATimerOfTheLoop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto timer = std::make_shared<boost::asio::steady_timer>(async::io_manager::instance().get_io_service());
            async::queue_main_thread_call([timer] {});
            timer.reset();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
