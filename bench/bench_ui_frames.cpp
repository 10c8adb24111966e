// A track's `getFrames` from a script, 1,000 key frames whose wrappers exist already (each element
// a new reference to its frame's one wrapper), against the interpreter building a list of 1,000 new
// references to one existing object: what the list costs beside finding each frame's wrapper.
#include <Python.h>

#include <benchmark/benchmark.h>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"

extern "C" void init_pymirel_test();

namespace {

constexpr int kFrames = 1000;

PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        init_pymirel_test();
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyRun_String(
            "import _pymirel_test as probe\n"
            "import ccs\n"
            "track = ccs.Timeline.create()\n"
            "track.retain()\n"
            "for index in range(1000):\n"
            "    frame = ccs.PositionFrame.create()\n"
            "    frame.setFrameIndex(index)\n"
            "    track.addFrame(frame)\n"
            "frames = track.getFrames()\n"
            "get_frames = track.getFrames\n"
            "one = frames[0]\n",
            Py_file_input, dict, dict);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        return dict;
    }();
    return globals;
}

PyObject* Global(const char* name) { return PyDict_GetItemString(Globals(), name); }

void BM_GetFramesOfAThousand(benchmark::State& state) {
    PyObject* getFrames = Global("get_frames");
    for (auto _ : state) {
        PyObject* list = PyObject_CallObject(getFrames, nullptr);
        benchmark::DoNotOptimize(list);
        Py_DECREF(list);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_ListOfAThousandReferences(benchmark::State& state) {
    PyObject* one = Global("one");
    for (auto _ : state) {
        PyObject* list = PyList_New(kFrames);
        for (Py_ssize_t i = 0; i < kFrames; ++i) {
            Py_INCREF(one);
            PyList_SET_ITEM(list, i, one);
        }
        benchmark::DoNotOptimize(list);
        Py_DECREF(list);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_GetFramesOfAThousand);
BENCHMARK(BM_ListOfAThousandReferences);

}  // namespace

BENCHMARK_MAIN();
