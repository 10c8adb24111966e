// The host stops the networking library before its interpreter ends, whatever the scripts left
// running: the I/O thread is joined and calls nothing in the interpreter afterwards.
#include <Python.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "engine/python/host_extensions.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "zorodero/io/interpreter_lock.h"
#include "zorodero/io/io_manager.h"
#include "zorodero/timer/timer_manager.h"

namespace {

using zubo::python::testing::Eval;
using zubo::python::testing::Exec;

// I/O work that calls into the interpreter every millisecond for as long as the loop runs.
class ScriptCaller {
public:
    explicit ScriptCaller(boost::asio::io_context& loop) : timer(loop) {}
    void Arm() {
        timer.expires_after(std::chrono::milliseconds(1));
        timer.async_wait([this](const boost::system::error_code& error) {
            if (error) {
                return;
            }
            {
                async::interpreter_lock lock;
                EXPECT_TRUE(Py_IsInitialized());
                PyObject* value = PyInt_FromLong(calls.load());
                Py_XDECREF(value);
            }
            ++calls;
            Arm();
        });
    }

    boost::asio::steady_timer timer;
    std::atomic<int> calls{0};
};

TEST(HostStopsTheLibrary, TheIoThreadIsJoinedBeforeTheInterpreterEnds) {
    zubo::python::testing::HostHarness harness;
    ASSERT_TRUE(harness.Start());
    ASSERT_NE(zubo::python::GetHostExtensions().stopNetworking, nullptr);
    ASSERT_TRUE(
        Exec("import zorodero\n"
             "class Handler(object):\n"
             "    def onTimer(self, timer_id):\n"
             "        pass\n"
             "zorodero.set_timer_handler(Handler())\n"
             "zorodero.start()\n"
             "zorodero.add_repeat_timer(10.0)\n"));
    async::io_manager& io = async::io_manager::instance();
    ScriptCaller caller(io.get_io_service());
    boost::asio::post(io.get_io_service(), [&caller] { caller.Arm(); });
    for (int i = 0; i < 200 && caller.calls.load() < 5; ++i) {
        ASSERT_EQ(Eval("zorodero.poll()"), "True");
    }
    EXPECT_GE(caller.calls.load(), 5);

    harness.Shutdown();
    EXPECT_FALSE(io.running());
    EXPECT_EQ(async::timer_manager::instance().pending(), 0u);
    const int callsAtShutdown = caller.calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(caller.calls.load(), callsAtShutdown);
    // The timer handler went with its interpreter: a timer now has none to call.
    EXPECT_EQ(async::timer_manager::instance().add_timer(false, 1.0), 0u);
}

}  // namespace
