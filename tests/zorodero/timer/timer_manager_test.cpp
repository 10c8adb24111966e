#include <Python.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/common/net_settings.h"
#include "zorodero/timer/timer_manager.h"

namespace async {
struct timer_manager_test_access {
    static void set_last_id(timer_manager& manager, uint32_t id) { manager.next_id = id; }
};
}  // namespace async

namespace {

using zubo::python::testing::Eval;
using zubo::python::testing::Exec;

// The manager under test, reached by the handler's script through the module "timer_hooks".
async::timer_manager* g_manager = nullptr;

PyObject* hook_del_timer(PyObject*, PyObject* args) {
    unsigned int id = 0;
    if (!PyArg_ParseTuple(args, "I", &id)) {
        return nullptr;
    }
    g_manager->del_timer(id);
    Py_RETURN_NONE;
}

PyObject* hook_add_timer(PyObject*, PyObject* args) {
    double delay = 0;
    if (!PyArg_ParseTuple(args, "d", &delay)) {
        return nullptr;
    }
    return PyInt_FromLong(g_manager->add_timer(false, delay));
}

PyObject* hook_clear_timers(PyObject*, PyObject*) {
    g_manager->clear_timers();
    Py_RETURN_NONE;
}

PyObject* hook_set_handler(PyObject*, PyObject* args) {
    PyObject* handler = nullptr;
    if (!PyArg_ParseTuple(args, "O", &handler)) {
        return nullptr;
    }
    g_manager->set_handler(handler);
    Py_RETURN_NONE;
}

PyMethodDef g_hooks[] = {
    {"del_timer", hook_del_timer, METH_VARARGS, nullptr},
    {"add_timer", hook_add_timer, METH_VARARGS, nullptr},
    {"clear_timers", hook_clear_timers, METH_NOARGS, nullptr},
    {"set_handler", hook_set_handler, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// A timer manager on a clock the test moves, with a script handler that records every onTimer in
// the list "fired" and runs the statement stored for an id in "actions" (with "manager" calls
// made through the hooks below).
class TimerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.Start());
        g_manager = &manager;
        Py_InitModule("timer_hooks", g_hooks);
        ASSERT_TRUE(
            Exec("import timer_hooks\n"
                 "fired = []\n"
                 "actions = {}\n"
                 "class Handler(object):\n"
                 "    def onTimer(self, id):\n"
                 "        fired.append(id)\n"
                 "        action = actions.get(id)\n"
                 "        if action == 'raise':\n"
                 "            raise ValueError('timer %d' % id)\n"
                 "        if action is not None:\n"
                 "            action()\n"
                 "handler = Handler()\n"));
        PyObject* main = PyImport_AddModule("__main__");
        manager.set_handler(PyDict_GetItemString(PyModule_GetDict(main), "handler"));
        async::set_max_timer_processed_per_tick(200);
        std::vector<std::string> drop;
        async::log_cache_instance().take_all(drop);
    }
    void TearDown() override {
        manager.reset_handler();
        harness.Shutdown();
    }

    std::string fired_and_clear() {
        std::string text = Eval("fired");
        Exec("del fired[:]");
        return text;
    }
    std::string log_text() {
        std::vector<std::string> lines;
        async::log_cache_instance().take_all(lines);
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    zubo::python::testing::HostHarness harness;
    int64_t now = 1000;
    async::timer_manager manager{[this] { return now; }};
};

TEST_F(TimerManagerTest, DelaysOutsideTheRangeAreRefusedAndLogged) {
    struct Case {
        double delay;
        const char* logged;
        int64_t clock = 1000;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {-0.5, "delay=-0.5"},
        {-1e-9, "delay="},
        {nan, "delay=nan"},
        {9.3e18, "delay="},                                              // above the largest signed 64-bit value
        {1e16, "delay="},                                                // its milliseconds overflow
        {0.02, "delay=0.02", std::numeric_limits<int64_t>::max() - 10},  // its expiry overflows the clock
        {std::numeric_limits<double>::infinity(), "delay=inf"},
    };
    for (const Case& each : cases) {
        now = each.clock;
        EXPECT_EQ(manager.add_timer(false, each.delay), 0u) << each.delay;
        const std::string log = log_text();
        EXPECT_NE(log.find("async::timer_manager::add_timer"), std::string::npos) << each.delay;
        EXPECT_NE(log.find(std::string("delay time is out of range, ") + each.logged), std::string::npos) << log;
    }
    EXPECT_EQ(manager.pending(), 0u);
    now = 1000;
    // Large delays within the range still schedule.
    EXPECT_NE(manager.add_timer(false, 1e9), 0u);
}

TEST_F(TimerManagerTest, WithoutAHandlerNothingIsScheduled) {
    manager.reset_handler();
    EXPECT_EQ(manager.add_timer(false, 1.0), 0u);
    EXPECT_NE(log_text().find("async::timer_manager::add_timer timer handler is None"), std::string::npos);
    manager.set_handler(Py_None);
    EXPECT_EQ(manager.add_timer(true, 1.0), 0u);
    EXPECT_EQ(manager.pending(), 0u);
}

TEST_F(TimerManagerTest, FiringFollowsExpiryThenIdOrder) {
    const uint32_t first = manager.add_timer(false, 0.0);
    EXPECT_EQ(first, 2u);  // the first timer of a manager
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[]");  // a zero delay is one millisecond
    now += 1;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[2]");

    const uint32_t late = manager.add_timer(false, 0.010);
    const uint32_t a = manager.add_timer(false, 0.005);
    const uint32_t b = manager.add_timer(false, 0.005);
    EXPECT_EQ(manager.add_timer(false, 0.0004), b + 1);  // under a millisecond: one
    now += 5;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(),
              "[" + std::to_string(b + 1) + ", " + std::to_string(a) + ", " + std::to_string(b) + "]");
    now += 5;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(late) + "]");
    EXPECT_EQ(manager.pending(), 0u);
}

TEST_F(TimerManagerTest, APassFiresAtMostTheLimitPlusOne) {
    struct Case {
        uint32_t limit;
        int due;
        std::vector<uint32_t> passes;
    };
    const Case cases[] = {
        {200, 250, {201, 49, 0}},
        {200, 300, {201, 99, 0}},
        {0, 3, {1, 1, 1, 0}},
    };
    for (const Case& each : cases) {
        async::set_max_timer_processed_per_tick(each.limit);
        for (int i = 0; i < each.due; ++i) {
            ASSERT_NE(manager.add_timer(false, 0.001), 0u);
        }
        now += 1;
        for (uint32_t expected : each.passes) {
            EXPECT_EQ(manager.process_timers(), expected) << "limit " << each.limit;
        }
        Exec("del fired[:]");
    }
}

TEST_F(TimerManagerTest, CallbacksCancelAndAddTimersDuringAPass) {
    const uint32_t first = manager.add_timer(false, 0.002);
    const uint32_t later = manager.add_timer(false, 0.002);
    const uint32_t repeating = manager.add_timer(true, 0.002);
    ASSERT_TRUE(Exec("actions[" + std::to_string(first) + "] = lambda: timer_hooks.del_timer(" + std::to_string(later) +
                     ")\n"
                     "actions[" +
                     std::to_string(repeating) + "] = lambda: timer_hooks.del_timer(" + std::to_string(repeating) +
                     ")\n"));
    now += 2;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(first) + ", " + std::to_string(repeating) + "]");
    EXPECT_EQ(manager.pending(), 1u);  // the cancelled repeat waits for its next expiry
    now += 2;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[]");
    EXPECT_EQ(manager.pending(), 0u);

    // A one-shot timer may still cancel itself in its own callback; a new timer added there waits
    // for a later pass.
    const uint32_t self = manager.add_timer(false, 0.001);
    ASSERT_TRUE(Exec("actions[" + std::to_string(self) + "] = lambda: (timer_hooks.del_timer(" + std::to_string(self) +
                     "), timer_hooks.add_timer(0.001))\n"));
    now += 1;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(self) + "]");
    EXPECT_EQ(log_text().find("no timer with id"), std::string::npos);
    now += 1;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(self + 1) + "]");
}

// The stop of the library clears the timers: those a pass already took off the heap are not
// called either.
TEST_F(TimerManagerTest, ClearingInACallbackStopsTheTimersLeftInThePass) {
    const uint32_t first = manager.add_timer(false, 0.001);
    manager.add_timer(false, 0.001);
    manager.add_timer(true, 0.001);
    ASSERT_TRUE(Exec("actions[" + std::to_string(first) + "] = timer_hooks.clear_timers\n"));
    now += 1;
    EXPECT_EQ(manager.process_timers(), 1u);
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(first) + "]");
    now += 5;
    EXPECT_EQ(manager.process_timers(), 0u);
    EXPECT_EQ(manager.pending(), 0u);
}

// The handler is read for each call: one replaced by a callback serves the rest of the pass.
TEST_F(TimerManagerTest, AHandlerReplacedInACallbackServesTheLaterTimers) {
    const uint32_t first = manager.add_timer(false, 0.001);
    const uint32_t second = manager.add_timer(false, 0.001);
    ASSERT_TRUE(
        Exec("other = []\n"
             "class Other(object):\n"
             "    def onTimer(self, id):\n"
             "        other.append(id)\n"
             "actions[" +
             std::to_string(first) + "] = lambda: timer_hooks.set_handler(Other())\n"));
    now += 1;
    EXPECT_EQ(manager.process_timers(), 2u);
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(first) + "]");
    EXPECT_EQ(Eval("other"), "[" + std::to_string(second) + "]");
}

TEST_F(TimerManagerTest, ARaisingHandlerIsPrintedAndThePassGoesOn) {
    const uint32_t failing = manager.add_timer(false, 0.001);
    const uint32_t next = manager.add_timer(true, 0.001);
    ASSERT_TRUE(Exec("actions[" + std::to_string(failing) + "] = 'raise'\n"));
    now += 1;
    EXPECT_EQ(manager.process_timers(), 2u);
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(failing) + ", " + std::to_string(next) + "]");
    EXPECT_EQ(PyErr_Occurred(), nullptr);
    EXPECT_EQ(manager.pending(), 1u);  // the one-shot is gone, the repeat stays
}

TEST_F(TimerManagerTest, ALateRepeatFiresOncePerPassAndCountsFromThePass) {
    const uint32_t repeating = manager.add_timer(true, 0.010);
    now += 35;
    manager.process_timers();
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(repeating) + "]");
    now += 9;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[]");
    now += 1;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(repeating) + "]");
}

TEST_F(TimerManagerTest, UnknownIdsAndClearing) {
    manager.del_timer(77);
    EXPECT_NE(log_text().find("async::timer_manager::del_timer no timer with id: 77"), std::string::npos);
    manager.add_timer(false, 0.001);
    manager.add_timer(true, 0.001);
    manager.clear_timers();
    EXPECT_EQ(manager.pending(), 0u);
    now += 5;
    EXPECT_EQ(manager.process_timers(), 0u);
    const uint32_t again = manager.add_timer(false, 0.001);
    now += 1;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(again) + "]");
}

TEST_F(TimerManagerTest, IdsSkipZeroAndLiveTimersAfterWrapAround) {
    const uint32_t max = std::numeric_limits<uint32_t>::max();
    const uint32_t live = manager.add_timer(true, 5.0);   // 2
    const uint32_t gone = manager.add_timer(false, 5.0);  // 3
    manager.del_timer(gone);
    async::timer_manager_test_access::set_last_id(manager, max - 1);
    EXPECT_EQ(manager.add_timer(false, 5.0), max);
    EXPECT_EQ(manager.add_timer(false, 5.0), 1u);  // 0 is never an id
    // 2 is still pending; 3 is cancelled but not yet dropped, so it is still taken too.
    EXPECT_EQ(manager.add_timer(false, 5.0), 4u);
    EXPECT_EQ(live, 2u);
    now += 5000;
    manager.process_timers();
    EXPECT_EQ(fired_and_clear(), "[1, 2, 4, " + std::to_string(max) + "]");
    async::timer_manager_test_access::set_last_id(manager, 1);
    EXPECT_EQ(manager.add_timer(false, 1.0), 3u);  // dropped when it came due: free again
}

TEST_F(TimerManagerTest, LongTimersCancelledEarlyDoNotPileUp) {
    const uint32_t kept = manager.add_timer(false, 1.0);
    for (int i = 0; i < 10000; ++i) {
        manager.del_timer(manager.add_timer(false, 3600.0));
    }
    EXPECT_LT(manager.pending(), 200u);
    now += 1000;
    EXPECT_EQ(manager.process_timers(), 1u);
    EXPECT_EQ(fired_and_clear(), "[" + std::to_string(kept) + "]");
    now += 3600 * 1000;
    EXPECT_EQ(manager.process_timers(), 0u);
    EXPECT_EQ(manager.pending(), 0u);
}

}  // namespace
