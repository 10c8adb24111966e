// The scripts' actions: Sequence.create of a 1,000-action list against building the same Python
// list, and a director frame stepping 1,000 nodes' repeating move-and-call sequences against a plain
// Python loop of the move's formula and the call.
#include <Python.h>

#include <benchmark/benchmark.h>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"

// Runs script text once in an embedded interpreter, then times callables from its `__main__`
// dictionary through one shared loop. Each benchmark passes CallWith the names of a callable and
// perhaps an argument tuple, and the first lookup builds the interpreter, the actions and the
// running scene. Later benchmarks use the same dictionary and scene, so state such as node
// positions and `calls` carries on from one to the next.
extern "C" void init_pymirel_test();

namespace {

PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        PyEval_InitThreads();
        // Has to precede the script, whose first line imports this module.
        init_pymirel_test();
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyRun_String(
            "import _pymirel_test as probe\n"
            "import cc\n"
            "actions = [cc.MoveBy.create(1.0, cc.Vec2(1, 0)) for _ in range(1000)]\n"
            "for action in actions:\n"
            "    action.retain()\n"
            "arguments = (actions,)\n"
            "sequence = cc.Sequence.create\n"
            "copy = list\n"
            "calls = [0]\n"
            "def heard():\n"
            "    calls[0] += 1\n"
            "scene = cc.Scene.create()\n"
            "for _ in range(1000):\n"
            "    node = cc.Node.create()\n"
            "    scene.addChild(node)\n"
            "    node.runAction(cc.RepeatForever.create(cc.Sequence.create([cc.MoveBy.create(0.5, cc.Vec2(10, 0)),\n"
            "                                                               cc.CallFunc.create(heard)])))\n"
            "cc.Director.getInstance().runWithScene(scene)\n"
            "frame = probe.frame\n"
            "xs = [0.0] * 1000\n"
            "def python_frame(dt=1 / 60.0):\n"
            "    for i in range(1000):\n"
            "        xs[i] += 10 * dt / 0.5\n"
            "        heard()\n",
            Py_file_input, dict, dict);
        // Lets go of what the script left in the autorelease pool. The 1,000 actions outlive this
        // because the script retained each one.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        return dict;
    }();
    return globals;
}

// Gives a borrowed reference, which callers must not release, or null for a name the script did
// not define.
PyObject* Global(const char* name) { return PyDict_GetItemString(Globals(), name); }

void CallWith(benchmark::State& state, const char* function, const char* arguments) {
    PyObject* callable = Global(function);
    PyObject* given = arguments != nullptr ? Global(arguments) : nullptr;
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(callable, given);
        benchmark::DoNotOptimize(result);
        Py_XDECREF(result);
        // Cleared inside the timed loop, so the objects of one call do not pile up and freeing
        // them counts in its time.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

void BM_SequenceOfAThousand(benchmark::State& state) { CallWith(state, "sequence", "arguments"); }
void BM_PythonListOfAThousand(benchmark::State& state) { CallWith(state, "copy", "arguments"); }
// One director frame: the scheduler steps the 1,000 sequences, whose calls reach Python.
void BM_FrameOfAThousandMoves(benchmark::State& state) { CallWith(state, "frame", nullptr); }
// With the default dt each x grows by 10 * (1/60) / 0.5, about 0.333, a frame.
void BM_PythonLoopOfAThousandMoves(benchmark::State& state) { CallWith(state, "python_frame", nullptr); }

BENCHMARK(BM_SequenceOfAThousand);
BENCHMARK(BM_PythonListOfAThousand);
BENCHMARK(BM_FrameOfAThousandMoves);
BENCHMARK(BM_PythonLoopOfAThousandMoves);

}  // namespace

BENCHMARK_MAIN();
