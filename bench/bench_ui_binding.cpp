// The UI bindings' wrap of a toolkit object (a first one, made with its wrapper, and a repeated one
// that finds it) and a script callable called through the toolkit's function object, against the
// interpreter's own `list.append` called the same way.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <functional>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/pymirel/pymirel_callback.h"

extern "C" void init_pymirel_test();

namespace {

PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        PyEval_InitThreads();
        init_pymirel_test();
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyRun_String(
            "import _pymirel_test as probe\n"
            "probe.keep(probe.new_scene())\n"
            "held = probe.kept()\n"
            "kept = probe.kept\n"
            "items = []\n"
            "append = items.append\n"
            "def handler():\n"
            "    pass\n",
            Py_file_input, dict, dict);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        return dict;
    }();
    return globals;
}

PyObject* Global(const char* name) { return PyDict_GetItemString(Globals(), name); }

// Nothing holds the wrapper between calls: each call makes it anew and frees it.
void BM_FirstWrap(benchmark::State& state) {
    PyObject* kept = Global("kept");
    PyDict_DelItemString(Globals(), "held");
    for (auto _ : state) {
        PyObject* wrapper = PyObject_CallObject(kept, nullptr);
        benchmark::DoNotOptimize(wrapper);
        Py_DECREF(wrapper);
    }
}

void BM_RepeatedWrap(benchmark::State& state) {
    PyObject* kept = Global("kept");
    PyObject* held = PyObject_CallObject(kept, nullptr);
    for (auto _ : state) {
        PyObject* wrapper = PyObject_CallObject(kept, nullptr);
        benchmark::DoNotOptimize(wrapper);
        Py_DECREF(wrapper);
    }
    Py_DECREF(held);
}

void BM_ListAppendCall(benchmark::State& state) {
    PyObject* append = Global("append");
    PyObject* items = Global("items");
    PyObject* arguments = PyTuple_Pack(1, Py_None);
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(append, arguments);
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
        PyList_SetSlice(items, 0, PyList_GET_SIZE(items), nullptr);
    }
    Py_DECREF(arguments);
}

// The toolkit calls the function on the main thread: the lock taken again, the call and its result's release.
void BM_CallbackRoundTrip(benchmark::State& state) {
    std::function<void()> callback = zubo::pymirel::Callback<void()>::Make(Global("handler"));
    for (auto _ : state) {
        callback();
    }
}

BENCHMARK(BM_FirstWrap);
BENCHMARK(BM_RepeatedWrap);
BENCHMARK(BM_ListAppendCall);
BENCHMARK(BM_CallbackRoundTrip);

}  // namespace

BENCHMARK_MAIN();
