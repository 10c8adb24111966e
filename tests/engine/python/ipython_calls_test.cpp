#include <Python.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/python/game_event.h"
#include "engine/python/host_extensions.h"
#include "engine/python/py_callback.h"
#include "engine/python/python.h"
#include "engine/python/python_options.h"
#include "engine/utils/shared_string.h"
#include "engine/utils/thread.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

constexpr const char* kCalls =
    "import sys\n"
    "log = []\n"
    "def add(a, b):\n"
    "    return a + b\n"
    "def record(*args):\n"
    "    log.append(args)\n"
    "def fail():\n"
    "    raise ValueError('broken call')\n"
    "failures = [0]\n"
    "def fail_counting():\n"
    "    failures[0] += 1\n"
    "    raise ValueError('failure %d' % failures[0])\n"
    "def text():\n"
    "    return 'seven'\n"
    "nothing = None\n"
    "class Box(object):\n"
    "    def __init__(self):\n"
    "        self.inner = Inner()\n"
    "    def scale(self, factor):\n"
    "        return 10 * factor\n"
    "class Inner(object):\n"
    "    depth = 2\n"
    "box = Box()\n"
    "class Lookup(object):\n"
    "    def __getattr__(self, name):\n"
    "        raise KeyError(name)\n"
    "sys.modules['lookup'] = Lookup()\n";

class IPythonCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.files.Add("calls.py", kCalls);
        harness.files.Add("broken.py", "import no_such_module_anywhere\n");
        harness.files.Add("named.py", "raise NameError('undefined name')\n");
        harness.files.Add("game.py", "seen = []\ndef on_tick(*args):\n    seen.append(args)\n");
        harness.files.Add("render.py", "ticks = []\ndef logic():\n    ticks.append(1)\n");
        ASSERT_TRUE(harness.Start());
        errorsBefore = host.GetErrorCount();
    }
    void TearDown() override {
        harness.Shutdown();
        GetHostExtensions() = HostExtensions();
    }

    uint32_t NewErrors() const { return host.GetErrorCount() - errorsBefore; }
    bool Pending() {
        const int32_t state = host.EnsureGIL();
        const bool pending = PyErr_Occurred() != nullptr;
        host.ReleaseGIL(state);
        return pending;
    }

    HostHarness harness;
    Python& host = Python::Instance();
    uint32_t errorsBefore = 0;
};

TEST_F(IPythonCallsTest, CallFunctionParsesTheResult) {
    int sum = 0;
    EXPECT_EQ(host.CallFunction("calls", "add", "i", &sum, "(ii)", 40, 2), kScriptOk);
    EXPECT_EQ(sum, 42);
    EXPECT_EQ(NewErrors(), 0u);
}

struct FailingCall {
    const char* module;
    const char* function;
    const char* resultFormat;
    const char* argumentFormat;
    int32_t code;
    uint32_t errors;
};

class CallFunctionFailureTest : public IPythonCallsTest, public ::testing::WithParamInterface<FailingCall> {};

TEST_P(CallFunctionFailureTest, EveryFailureHasItsCodeAndLeavesNothingPending) {
    const FailingCall& call = GetParam();
    int out = 0;
    EXPECT_EQ(host.CallFunction(call.module, call.function, call.resultFormat, &out, call.argumentFormat, 1, 2),
              call.code);
    EXPECT_EQ(NewErrors(), call.errors);
    EXPECT_FALSE(Pending());
}

INSTANTIATE_TEST_SUITE_P(Codes, CallFunctionFailureTest,
                         ::testing::Values(FailingCall{"no_such_module", "f", "i", "(ii)", kScriptFailed, 1},
                                           FailingCall{"calls", "missing", "i", "(ii)", kScriptMissing, 1},
                                           FailingCall{"calls", "add", "i", "(ii", kScriptBadArguments, 1},
                                           FailingCall{"calls", "fail", "i", "()", kScriptFailed, 1},
                                           FailingCall{"calls", "text", "i", "()", kScriptFailed, 1}));

TEST_F(IPythonCallsTest, ANullResultPointerDropsTheResultWhateverTheFormat) {
    EXPECT_EQ(host.CallFunction("calls", "text", "i", nullptr, "()"), kScriptOk);
    EXPECT_EQ(NewErrors(), 0u);
}

TEST_F(IPythonCallsTest, CallFunctionIfExistsToleratesOnlyTheMissingFunctionAndNone) {
    EXPECT_EQ(host.CallFunctionIfExists("calls", "missing", "", nullptr, "()"), kScriptOk);
    EXPECT_EQ(host.CallFunctionIfExists("calls", "nothing", "", nullptr, "()"), kScriptOk);
    EXPECT_EQ(host.CallFunctionIfExists("named", "f", "", nullptr, "()"), kScriptOk);
    EXPECT_EQ(NewErrors(), 0u);
    EXPECT_EQ(host.CallFunctionIfExists("broken", "f", "", nullptr, "()"), kScriptFailed);
    EXPECT_EQ(NewErrors(), 1u);
    EXPECT_EQ(harness.log.Count("ImportError: No module named no_such_module_anywhere"), 1u);
    EXPECT_EQ(host.CallFunctionIfExists("lookup", "f", "", nullptr, "()"), kScriptMissing);
    EXPECT_EQ(NewErrors(), 2u);
    EXPECT_FALSE(Pending());
}

TEST_F(IPythonCallsTest, CallObjectCallsAndToleratesNullAndNone) {
    PyObject* add = nullptr;
    ASSERT_EQ(host.GetModuleAttr("calls", "add", "O", &add), kScriptOk);
    int sum = 0;
    EXPECT_EQ(host.CallObject(add, "i", &sum, "(ii)", 3, 4), kScriptOk);
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(host.CallObject(add, "i", &sum, "(i)", 3), kScriptFailed);
    EXPECT_EQ(host.CallObject(add, "i", &sum, "(i", 3), kScriptBadArguments);
    EXPECT_EQ(host.CallObject(nullptr, "i", &sum, "()"), kScriptOk);
    EXPECT_EQ(host.CallObject(Py_None, "i", &sum, "()"), kScriptOk);
    EXPECT_EQ(NewErrors(), 2u);
    const int32_t state = host.EnsureGIL();
    Py_DECREF(add);
    host.ReleaseGIL(state);
}

TEST_F(IPythonCallsTest, TheObjectFormatHandsTheReferenceToTheCaller) {
    PyObject* box = nullptr;
    ASSERT_EQ(host.GetModuleAttr("calls", "box", "O", &box), kScriptOk);
    const Py_ssize_t before = Py_REFCNT(box);
    PyObject* again = nullptr;
    ASSERT_EQ(host.GetModuleAttr("calls", "box", "O", &again), kScriptOk);
    EXPECT_EQ(again, box);
    EXPECT_EQ(Py_REFCNT(box), before + 1);
    // Still valid once the module lets go of it.
    Exec("import calls\ndel calls.box\n");
    int scaled = 0;
    EXPECT_EQ(host.CallMethod(box, "scale", "i", &scaled, "(i)", 4), kScriptOk);
    EXPECT_EQ(scaled, 40);
    const int32_t state = host.EnsureGIL();
    Py_DECREF(box);
    Py_DECREF(again);
    host.ReleaseGIL(state);
}

TEST_F(IPythonCallsTest, OtherFormatsReleaseTheAttribute) {
    Exec("import calls\ncalls.number = 123456789\n");
    PyObject* number = nullptr;
    ASSERT_EQ(host.GetModuleAttr("calls", "number", "O", &number), kScriptOk);
    const Py_ssize_t before = Py_REFCNT(number);
    int value = 0;
    EXPECT_EQ(host.GetModuleAttr("calls", "number", "i", &value), kScriptOk);
    EXPECT_EQ(value, 123456789);
    EXPECT_EQ(Py_REFCNT(number), before);
    const int32_t state = host.EnsureGIL();
    Py_DECREF(number);
    host.ReleaseGIL(state);
}

TEST_F(IPythonCallsTest, GetModuleAttrReportsMissingModulesAndAttributes) {
    int value = 0;
    EXPECT_EQ(host.GetModuleAttr("no_such_module", "x", "i", &value), kScriptFailed);
    EXPECT_EQ(harness.log.Count("Can't load \"no_such_module\""), 1u);
    EXPECT_EQ(NewErrors(), 1u);
    EXPECT_EQ(host.GetModuleAttr("calls", "missing", "i", &value), kScriptFailed);
    EXPECT_EQ(harness.log.Count("Can't get \"calls.missing\""), 1u);
    EXPECT_EQ(NewErrors(), 1u);
    EXPECT_FALSE(Pending());
}

TEST_F(IPythonCallsTest, GetModuleAttrIfExistsAnswersOneForAbsentAndNoneAndLeavesNothingPending) {
    PyObject* value = nullptr;
    EXPECT_EQ(host.GetModuleAttrIfExists("calls", "missing", "O", &value), kScriptAbsent);
    EXPECT_EQ(host.GetModuleAttrIfExists("calls", "nothing", "O", &value), kScriptAbsent);
    EXPECT_EQ(host.GetModuleAttrIfExists("named", "x", "O", &value), kScriptAbsent);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(NewErrors(), 0u);
    EXPECT_EQ(host.GetModuleAttrIfExists("broken", "x", "O", &value), kScriptFailed);
    EXPECT_EQ(NewErrors(), 1u);
    EXPECT_EQ(host.GetModuleAttrIfExists("lookup", "x", "O", &value), kScriptMissing);
    EXPECT_EQ(NewErrors(), 2u);
    EXPECT_EQ(harness.log.Count("KeyError: 'x'"), 1u);
    EXPECT_FALSE(Pending());
}

TEST_F(IPythonCallsTest, SetModuleAttrStoresTheBuiltValue) {
    EXPECT_EQ(host.SetModuleAttr("calls", "pair", "(is)", 5, "five"), kScriptOk);
    EXPECT_EQ(Eval("__import__('calls').pair"), "(5, 'five')");
    EXPECT_EQ(host.SetModuleAttr("no_such_module", "x", "i", 1), kScriptFailed);
    EXPECT_EQ(harness.log.Count("Can't load no_such_module"), 1u);
    EXPECT_EQ(host.SetModuleAttr("calls", "x", "(i", 1), kScriptFailed);
    EXPECT_FALSE(Pending());
}

TEST_F(IPythonCallsTest, LocateObjectWalksTheDottedPath) {
    PyObject* depth = host.LocateObject("calls", "box.inner.depth");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(PyInt_AsLong(depth), 2);
    int32_t state = host.EnsureGIL();
    Py_DECREF(depth);
    host.ReleaseGIL(state);
    EXPECT_EQ(host.LocateObject("calls", "box.outer.depth"), nullptr);
    EXPECT_EQ(harness.log.Count("Can't get object \"calls.box.outer.depth\""), 1u);
    EXPECT_EQ(host.LocateObject("calls", "box.inner.width"), nullptr);
    EXPECT_EQ(harness.log.Count("Failed to locate object \"calls.box.inner.width\"!"), 1u);
    EXPECT_EQ(host.LocateObject("no_such_module", "x"), nullptr);
    EXPECT_EQ(harness.log.Count("Can't load module \"no_such_module\""), 1u);
    EXPECT_FALSE(Pending());
}

TEST_F(IPythonCallsTest, CallMethodReportsAMissingMethodWithoutAnError) {
    PyObject* box = host.LocateObject("calls", "box");
    ASSERT_NE(box, nullptr);
    int out = 0;
    EXPECT_EQ(host.CallMethod(box, "shrink", "i", &out, "()"), kScriptFailed);
    EXPECT_EQ(harness.log.Count("Can't get method: shrink"), 1u);
    EXPECT_EQ(NewErrors(), 0u);
    EXPECT_EQ(host.CallMethod(box, "scale", "i", &out, "()"), kScriptFailed);
    EXPECT_EQ(NewErrors(), 1u);
    const int32_t state = host.EnsureGIL();
    Py_DECREF(box);
    host.ReleaseGIL(state);
}

TEST_F(IPythonCallsTest, PrintErrorWritesTheBannerAndCounts) {
    const int32_t state = host.EnsureGIL();
    host.PrintError();
    EXPECT_EQ(NewErrors(), 0u);
    EXPECT_EQ(harness.log.Count("SCRIPT ERROR"), 0u);
    PyErr_SetString(PyExc_RuntimeError, "shown once");
    host.PrintError();
    host.ReleaseGIL(state);
    EXPECT_EQ(NewErrors(), 1u);
    const auto lines = harness.log.Lines();
    size_t banner = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.rfind("SCRIPT ERROR ", 0) == 0) {
            banner = i;
        }
    }
    ASSERT_LT(banner, lines.size());
    ASSERT_GE(banner, 1u);
    EXPECT_EQ(lines[banner].text, "SCRIPT ERROR " + std::string(70, '*') + "\n");
    EXPECT_EQ(lines[banner].channel, 13);
    EXPECT_EQ(lines[banner].level, 50);
    EXPECT_EQ(lines[banner - 1].text, "\n");
    EXPECT_EQ(lines[banner - 1].level, 50);
    EXPECT_EQ(harness.log.Count("RuntimeError: shown once"), 1u);
}

// A frame that raises every frame prints its first tracebacks and then counts, one line at each
// power of ten; other errors in between keep their own counts.
TEST_F(IPythonCallsTest, RepeatedErrorsPrintTheFirstTracebacksAndThenCount) {
    const int32_t state = host.EnsureGIL();
    for (int i = 0; i < 1000; ++i) {
        PyErr_SetString(PyExc_RuntimeError, "every frame");
        host.PrintError();
        if (i % 100 == 0) {
            PyErr_SetString(PyExc_KeyError, "now and then");
            host.PrintError();
        }
    }
    EXPECT_EQ(host.CallFunction("calls", "fail", "i", nullptr, "()"), -1);
    EXPECT_EQ(host.CallFunction("calls", "fail", "i", nullptr, "()"), -1);
    // A text that changes with every raise still counts as one error of its place.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(host.CallFunction("calls", "fail_counting", "i", nullptr, "()"), -1);
    PyErr_SetString(PyExc_RuntimeError, "another text");
    host.PrintError();
    EXPECT_FALSE(PyErr_Occurred());
    host.ReleaseGIL(state);
    EXPECT_EQ(NewErrors(), 1023u);
    EXPECT_EQ(harness.log.Count("SCRIPT ERROR " + std::string(70, '*')), 3u + 3u + 2u + 3u + 1u);
    EXPECT_EQ(harness.log.Count("RuntimeError: every frame"), 3u + 3u);
    for (const char* count : {"10", "100", "1000"}) {
        EXPECT_EQ(
            harness.log.Count(std::string("SCRIPT ERROR again, ") + count + " times so far: RuntimeError: every frame"),
            1u)
            << count;
    }
    EXPECT_EQ(harness.log.Count("SCRIPT ERROR again, 10 times so far: KeyError: 'now and then'"), 1u);
    EXPECT_EQ(harness.log.Count("SCRIPT ERROR again, 10 times so far: ValueError: failure 10 ("), 1u);
    EXPECT_EQ(harness.log.Count("ValueError: failure 3"), 1u);
    EXPECT_EQ(harness.log.Count("ValueError: failure 4"), 0u);
    EXPECT_EQ(harness.log.Count("SCRIPT ERROR again"), 5u);
    EXPECT_EQ(harness.log.Count("ValueError: broken call"), 2u);
    EXPECT_EQ(harness.log.Count("RuntimeError: another text"), 1u);
}

TEST_F(IPythonCallsTest, OperationsBeforeTheInterpreterRunsAnswerNotInitialised) {
    harness.Shutdown();
    int out = 0;
    EXPECT_FALSE(host.IsInitialized());
    EXPECT_EQ(host.CallFunction("calls", "add", "i", &out, "(ii)", 1, 2), kScriptFailed);
    EXPECT_EQ(host.CallFunctionIfExists("calls", "add", "i", &out, "(ii)", 1, 2), kScriptFailed);
    EXPECT_EQ(host.GetModuleAttr("calls", "box", "i", &out), kScriptFailed);
    EXPECT_EQ(host.GetModuleAttrIfExists("calls", "box", "i", &out), kScriptFailed);
    EXPECT_EQ(host.SetModuleAttr("calls", "x", "i", 1), kScriptFailed);
    EXPECT_EQ(host.CallMethod(nullptr, "x", "i", &out, "()"), kScriptFailed);
    EXPECT_EQ(host.LocateObject("calls", "box"), nullptr);
    EXPECT_EQ(host.EnsureGIL(), 0);
    host.ReleaseGIL(0);
    host.PrintError();
    host.PrintStack();
}

TEST_F(IPythonCallsTest, AddGameEventPostsAPooledEventThatCallsTheGameFunction) {
    auto& pool = game::GameEvent<PyCallback>::Pool();
    const uint32_t liveBefore = pool.GetLiveCount();
    host.AddGameEvent("on_tick", "(is)", 3, "go");
    EXPECT_EQ(harness.game.queue.GetEventCount(), 1u);
    EXPECT_EQ(pool.GetLiveCount(), liveBefore + 1);
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("__import__('game').seen"), "[(3, 'go')]");
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
    EXPECT_EQ(pool.GetLiveCount(), liveBefore);
}

TEST_F(IPythonCallsTest, AddGameEventWithAnAbsentFunctionPostsAndLogsNothing) {
    const size_t linesBefore = harness.log.Lines().size();
    host.AddGameEvent("on_nothing", "()");
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
    EXPECT_EQ(harness.log.Lines().size(), linesBefore);
}

TEST_F(IPythonCallsTest, AddGameEventWithBadArgumentsLogsTheFormat) {
    host.AddGameEvent("on_tick", "(i", 3);
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
    EXPECT_EQ(harness.log.Count("AddGameEvent: create args \"(i\" failed!"), 1u);
    EXPECT_FALSE(Pending());
}

TEST_F(IPythonCallsTest, TickLogicCallsRenderLogicAndTheFrameEntries) {
    static int frames = 0;
    frames = 0;
    GetHostExtensions().runPluginFrameEntries = [] { ++frames; };
    host.TickLogic();
    host.TickLogic();
    EXPECT_EQ(Eval("len(__import__('render').ticks)"), "2");
    EXPECT_EQ(frames, 2);
    PyObject* record = host.LocateObject("calls", "record");
    host.TickWithCallable(record);
    EXPECT_EQ(Eval("__import__('calls').log"), "[()]");
    EXPECT_EQ(frames, 3);
    const int32_t state = host.EnsureGIL();
    Py_DECREF(record);
    host.ReleaseGIL(state);
}

TEST_F(IPythonCallsTest, NewTypeCopiesTheTypeObject) {
    PyTypeObject* copy = host.NewType(&PyInt_Type);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &PyInt_Type);
    EXPECT_STREQ(copy->tp_name, "int");
    EXPECT_EQ(copy->tp_basicsize, PyInt_Type.tp_basicsize);
    EXPECT_EQ(harness.log.Count("NewType int: "), 1u);
}

TEST_F(IPythonCallsTest, PrintStackLogsEveryFrameInnermostFirst) {
    harness.files.Add("stack.py", "");
    // A native function in the middle of a script call stack asks for the stack.
    static Python* printer = nullptr;
    printer = &host;
    static PyMethodDef probe = {"probe",
                                [](PyObject*, PyObject*) -> PyObject* {
                                    printer->PrintStack();
                                    Py_RETURN_NONE;
                                },
                                METH_NOARGS, nullptr};
    int32_t state = host.EnsureGIL();
    PyObject* function = PyCFunction_New(&probe, nullptr);
    PyObject* stack = PyImport_ImportModule("stack");
    PyObject_SetAttrString(stack, "inner_probe", function);
    host.ReleaseGIL(state);
    Exec("import stack\ndef outer():\n    stack.inner_probe()\nouter()\n");
    EXPECT_EQ(harness.log.Count("\tFile '<string>', line 3 ,in 'outer'"), 1u);
    EXPECT_EQ(harness.log.Count("\tFile '<string>', line 4 ,in '<module>'"), 1u);
    const auto lines = harness.log.Lines();
    size_t outerLine = 0;
    size_t moduleLine = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.find("in 'outer'") != std::string::npos)
            outerLine = i;
        if (lines[i].text.find("in '<module>'") != std::string::npos)
            moduleLine = i;
    }
    EXPECT_LT(outerLine, moduleLine);
    state = host.EnsureGIL();
    Py_DECREF(function);
    Py_DECREF(stack);
    host.ReleaseGIL(state);
}

TEST_F(IPythonCallsTest, ThreadInfoDescribesTheMainThreadOnce) {
    ThreadInfo* info = host.GetThreadInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->threadId, common::GetCurrentThreadId());
    EXPECT_EQ(info->tag, kThreadInfoTag);
    EXPECT_EQ(info->evalFrameFunction, reinterpret_cast<void*>(&PyEval_EvalFrameEx));
    EXPECT_NE(info->threadState, nullptr);
    EXPECT_EQ(host.GetThreadInfo(), info);
}

TEST_F(IPythonCallsTest, ConsoleLinesKeepOnlyNonEmptyLines) {
    host.PushConsoleLine(common::SharedString(""));
    host.PushConsoleLine(common::SharedString("print 1"));
    EXPECT_TRUE(host.Reserved());
}

TEST_F(IPythonCallsTest, WithoutThreadSupportTheLockIsNeverTouched) {
    EXPECT_FALSE(host.AreThreadsEnabled());
    EXPECT_EQ(host.EnsureGIL(), 0);
    host.ReleaseGIL(0);
}

TEST(IPythonThreadsTest, WithThreadSupportOtherThreadsCallThroughTheLock) {
    ThreadEnableOption().value = true;
    {
        HostHarness harness;
        harness.files.Add("work.py", "def square(x):\n    return x * x\n");
        ASSERT_TRUE(harness.Start());
        Python& host = Python::Instance();
        EXPECT_TRUE(host.AreThreadsEnabled());
        int fromThread = 0;
        std::thread worker([&] { host.CallFunction("work", "square", "i", &fromThread, "(i)", 9); });
        worker.join();
        EXPECT_EQ(fromThread, 81);
        int fromMain = 0;
        EXPECT_EQ(host.CallFunction("work", "square", "i", &fromMain, "(i)", 5), kScriptOk);
        EXPECT_EQ(fromMain, 25);
        harness.Shutdown();
    }
    ThreadEnableOption().value = false;
}

}  // namespace
}  // namespace zubo::python::testing
