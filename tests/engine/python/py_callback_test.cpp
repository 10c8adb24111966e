/*
 * Exercises script callables held by C++ code: as a callback value, as the target of timer, delay
 * and async events, and in a holder that a worker thread may use. The fixture starts an
 * interpreter over an in-memory module whose note function appends its argument tuple to a list,
 * so a test proves a call by comparing that list's repr. Events are posted to the harness's game
 * queue and take effect when the game is stepped, so checks on their calls follow a Step. Script
 * failures are observed through the interpreter's error count and the captured log.
 */
#include <Python.h>

#include <gtest/gtest.h>

#include <thread>

#include "engine/game/async_data.h"
#include "engine/game/async_event.h"
#include "engine/python/delay_event.h"
#include "engine/python/main_thread_calls.h"
#include "engine/python/py_callable.h"
#include "engine/python/py_callback.h"
#include "engine/python/python.h"
#include "engine/python/timer_event.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

class PyCallbackTest : public ::testing::Test {
protected:
    // The script has to be in the file set before the import asks for it. A failed ASSERT here
    // skips the test body, yet TearDown still runs.
    void SetUp() override {
        harness.files.Add("cb.py",
                          "calls = []\n"
                          "def note(*args):\n"
                          "    calls.append(args)\n"
                          "def fail(*args):\n"
                          "    raise RuntimeError('callback failed')\n"
                          "class Owner(object):\n"
                          "    def first(self):\n"
                          "        pass\n"
                          "    def second(self):\n"
                          "        pass\n"
                          "owner = Owner()\n"
                          "other = Owner()\n");
        ASSERT_TRUE(harness.Start());
        module = PyImport_ImportModule("cb");
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        // The module reference is dropped while the interpreter is still up, since freeing a
        // Python object needs it. The X form accepts the null left behind when SetUp stopped
        // early.
        Py_XDECREF(module);
        harness.Shutdown();
    }

    // Returns a new reference that the calling test has to drop, or null with a Python error set
    // when the module lacks the name.
    PyObject* Attr(const char* name) { return PyObject_GetAttrString(module, name); }

    HostHarness harness;
    PyObject* module = nullptr;
};

TEST_F(PyCallbackTest, CopiesTakeAndGiveBackTheirOwnReferences) {
    PyObject* note = Attr("note");
    PyObject* arguments = Py_BuildValue("(i)", 1);
    // The module dictionary and Attr already hold references, so the test compares differences
    // from a starting count, not absolute numbers.
    const Py_ssize_t noteBefore = Py_REFCNT(note);
    const Py_ssize_t argumentsBefore = Py_REFCNT(arguments);
    {
        PyCallback original(note, arguments, nullptr);
        EXPECT_EQ(Py_REFCNT(note), noteBefore + 1);
        PyCallback first(original);
        PyCallback second(first);
        PyCallback third;
        third = second;
        // Assigning a second time has to give back the reference taken by the first. Four
        // callbacks are alive here (original, first, second, third), which gives +4; an assignment
        // that forgot the old reference would show +5.
        third = second;
        EXPECT_EQ(Py_REFCNT(note), noteBefore + 4);
        EXPECT_EQ(Py_REFCNT(arguments), argumentsBefore + 4);
    }
    EXPECT_EQ(Py_REFCNT(note), noteBefore);
    EXPECT_EQ(Py_REFCNT(arguments), argumentsBefore);
    Py_DECREF(note);
    Py_DECREF(arguments);
}

TEST_F(PyCallbackTest, CallingUsesTheArgumentsAndReportsAFailureOnce) {
    PyObject* note = Attr("note");
    PyObject* fail = Attr("fail");
    PyObject* arguments = Py_BuildValue("(is)", 2, "x");
    const uint32_t errors = Python::Instance().GetErrorCount();
    PyCallback(note, arguments, nullptr).Call();
    // Null arguments mean a call without arguments, recorded as the empty tuple. The null callable
    // on the next line adds neither a list entry nor an error, so the one failing call accounts
    // for the whole rise in the error count.
    PyCallback(note, nullptr, nullptr).Call();
    PyCallback(nullptr, arguments, nullptr).Call();
    PyCallback(fail, nullptr, nullptr).Call();
    EXPECT_EQ(Eval("__import__('cb').calls"), "[(2, 'x'), ()]");
    EXPECT_EQ(Python::Instance().GetErrorCount(), errors + 1);
    EXPECT_EQ(harness.log.Count("RuntimeError: callback failed"), 1u);
    // The exception has to be cleared once reported; left pending, it would surface in some later,
    // unrelated Python call.
    EXPECT_EQ(PyErr_Occurred(), nullptr);
    Py_DECREF(note);
    Py_DECREF(fail);
    Py_DECREF(arguments);
}

// Python 2 builds a new bound-method object on each attribute read, so comparing addresses would
// miss equal methods. Both parts have to agree: second has the same instance but another function,
// otherFirst the same function but another instance.
TEST_F(PyCallbackTest, BoundMethodsOfTheSameInstanceAndFunctionMatch) {
    PyObject* owner = Attr("owner");
    PyObject* other = Attr("other");
    PyObject* first = PyObject_GetAttrString(owner, "first");
    PyObject* firstAgain = PyObject_GetAttrString(owner, "first");
    PyObject* second = PyObject_GetAttrString(owner, "second");
    PyObject* otherFirst = PyObject_GetAttrString(other, "first");
    PyObject* note = Attr("note");
    // Confirms that the two reads really gave distinct objects; otherwise the firstAgain check
    // below would prove nothing.
    ASSERT_NE(first, firstAgain);
    PyCallback callback(first, nullptr, nullptr);
    EXPECT_TRUE(callback.Matches(first));
    EXPECT_TRUE(callback.Matches(firstAgain));
    EXPECT_FALSE(callback.Matches(second));
    EXPECT_FALSE(callback.Matches(otherFirst));
    EXPECT_FALSE(callback.Matches(note));
    EXPECT_FALSE(callback.Matches(nullptr));
    PyCallback plain(note, nullptr, nullptr);
    EXPECT_TRUE(plain.Matches(note));
    EXPECT_FALSE(plain.Matches(first));
    // The game finds a script event by its callable.
    auto* event = new utils::TimerEvent<PyCallback>(10.0f, PyCallback(first, nullptr, nullptr));
    harness.game.queue.PostEvent(event);
    EXPECT_EQ(harness.game.queue.FindEvent(firstAgain), event);
    EXPECT_EQ(harness.game.queue.FindEvent(second), nullptr);
    EXPECT_TRUE(event->IsScript());
    // The posted event is still in the queue at this point; its callback keeps its own reference
    // to first, so the test can drop all of its own.
    for (PyObject* object : {owner, other, first, firstAgain, second, otherFirst, note}) {
        Py_DECREF(object);
    }
}

TEST_F(PyCallbackTest, AFailingDelayedCallIsReportedAndStillRunsOnlyOnce) {
    PyObject* fail = Attr("fail");
    PyObject* notATuple = PyInt_FromLong(5);
    PyObject* note = Attr("note");
    // Two ways to fail: the first callable raises, the second cannot be called at all because its
    // arguments are an int and not a tuple.
    harness.game.queue.PostEvent(new utils::DelayEvent<PyCallback>(0.0f, false, PyCallback(fail, nullptr, nullptr)));
    harness.game.queue.PostEvent(new utils::DelayEvent<PyCallback>(0.0f, false, PyCallback(note, notATuple, nullptr)));
    // Read after posting and before stepping, so the +2 below also shows that a zero delay waits
    // for the step and does not run inside PostEvent. The second Step would make it +4 if the
    // events stayed queued.
    const uint32_t errors = Python::Instance().GetErrorCount();
    harness.game.Step(16.0f);
    harness.game.Step(16.0f);
    EXPECT_EQ(Python::Instance().GetErrorCount(), errors + 2);
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
    Py_DECREF(fail);
    Py_DECREF(notATuple);
    Py_DECREF(note);
}

// Reports progress 0 and load result 0 at once, so the event finds the task over at its first
// step. Release does nothing because the task lives on the test's stack.
class FinishedTask final : public common::AsyncData {
public:
    int32_t GetProgress() override { return 0; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override {}
};

TEST_F(PyCallbackTest, AnAsyncEventOverACallbackRunsItOnceTheTaskHasEnded) {
    PyObject* note = Attr("note");
    PyObject* arguments = Py_BuildValue("(s)", "loaded");
    FinishedTask task;
    using ScriptAsyncEvent = common::AsyncEvent<PyCallback>;
    auto* event = new ScriptAsyncEvent(&task, PyCallback(note, arguments, nullptr), false);
    EXPECT_TRUE(event->IsScript());
    EXPECT_TRUE(event->Matches(note));
    harness.game.queue.PostEvent(event);
    // An event with an empty callback has to leave the queue like the other one, without adding a
    // call.
    harness.game.queue.PostEvent(new ScriptAsyncEvent(&task, PyCallback(), false));
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("__import__('cb').calls"), "[('loaded',)]");
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
    Py_DECREF(note);
    Py_DECREF(arguments);
}

TEST_F(PyCallbackTest, ACallableHolderCallsWithATupleOrWithoutArguments) {
    PyObject* note = Attr("note");
    PyCallable holder(note);
    PyObject* arguments = Py_BuildValue("(i)", 9);
    holder.Call(reinterpret_cast<script::ScriptObject*>(arguments));
    holder.Call(nullptr);
    EXPECT_EQ(Eval("__import__('cb').calls"), "[(9,), ()]");
    Py_DECREF(arguments);
    Py_DECREF(note);
}

// Without thread support the worker may not touch the interpreter. Release is deferred like Call,
// because giving up a Python reference changes a count that the main thread also uses; that makes
// two queued entries, the call ahead of the release.
TEST_F(PyCallbackTest, CallsFromAnotherThreadWithoutThreadSupportWaitForTheMainThread) {
    PyObject* note = Attr("note");
    auto* holder = new PyCallable(note);
    PyObject* arguments = Py_BuildValue("(s)", "from worker");
    std::thread worker([&] {
        holder->Call(reinterpret_cast<script::ScriptObject*>(arguments));
        holder->Release();
    });
    // Joining first keeps the captured locals alive for the worker and makes the queued count
    // below final.
    worker.join();
    EXPECT_EQ(Eval("__import__('cb').calls"), "[]");
    EXPECT_EQ(MainThreadCalls::Instance().GetQueuedCount(), 2u);
    // The frame hands the call to the event queue; the event step runs it.
    Python::Instance().TickLogic();
    EXPECT_EQ(MainThreadCalls::Instance().GetQueuedCount(), 0u);
    EXPECT_EQ(Eval("__import__('cb').calls"), "[]");
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("__import__('cb').calls"), "[('from worker',)]");
    Py_DECREF(note);
}

}  // namespace
}  // namespace zubo::python::testing
