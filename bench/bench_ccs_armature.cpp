// The armature rows of `ccs`: `Armature.getBone` by name on an armature of 100 bones and
// `ContourData.getVertexList` of 1,000 vertices, each against a plain METH_VARARGS function making
// the same toolkit call and the same result conversion.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <string>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/pymirel/pymirel_convert.h"

// Compares two script calls with hand-written equivalents: finding a bone by name and converting a
// vertex list. Hundred and Contour build the toolkit objects once and keep them, and Globals
// starts the interpreter and puts their bound methods in `__main__`. The ccs benchmarks call those
// methods, while the plain ones wrap PlainGetBone or PlainVertexList in a PyCFunction. Both sides
// run through CallWith, so they share the same timed loop.
extern "C" void init_pymirel_test();

namespace {

constexpr int kBones = 100;
constexpr int kVertices = 1000;

mirelstudio::Armature* Hundred() {
    static mirelstudio::Armature* armature = [] {
        auto* data = mirelstudio::ArmatureData::create();
        for (int i = 0; i < kBones; ++i) {
            auto* bone = mirelstudio::BoneData::create();
            // The names run from "b0" to "b99", so the "b57" that the benchmarks ask for exists.
            bone->name = "b" + std::to_string(i);
            data->addBoneData(bone);
        }
        // The data has to be registered under this name before Armature::create is called with it.
        mirelstudio::ArmatureDataManager::getInstance()->addArmatureData("hundred", data);
        auto* made = mirelstudio::Armature::create("hundred");
        // Takes a reference that outlasts the pool clear in Globals, since the static pointer is
        // used for the rest of the run. Contour does the same.
        made->retain();
        return made;
    }();
    return armature;
}

mirelstudio::ContourData* Contour() {
    static mirelstudio::ContourData* contour = [] {
        auto* made = mirelstudio::ContourData::create();
        for (int i = 0; i < kVertices; ++i) {
            made->addVertex(mirel2d::Vec2(static_cast<float>(i), static_cast<float>(-i)));
        }
        made->retain();
        return made;
    }();
    return contour;
}

PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        PyEval_InitThreads();
        init_pymirel_test();
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyRun_String("import _pymirel_test as probe\nimport cc, ccs\n", Py_file_input, dict, dict);
        PyObject* armature = zubo::pymirel::ToScript(Hundred());
        // PyDict_SetItemString takes a reference of its own, so the ones held here are released
        // below and the dict keeps the wrappers alive.
        PyDict_SetItemString(dict, "armature", armature);
        PyObject* bone = zubo::pymirel::ToScript(Hundred()->getBone("b57"));
        // The bone's wrapper is held, so both sides find it rather than make one.
        PyDict_SetItemString(dict, "bone", bone);
        PyObject* contour = zubo::pymirel::ToScript(Contour());
        PyDict_SetItemString(dict, "contour", contour);
        // The bound methods are fetched once here, which keeps the attribute lookup out of the
        // timed calls; the plain functions have none either.
        PyRun_String("get_bone = armature.getBone\nvertices = contour.getVertexList\n", Py_file_input, dict, dict);
        Py_DECREF(armature);
        Py_DECREF(bone);
        Py_DECREF(contour);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        return dict;
    }();
    return globals;
}

// Takes over the reference to `arguments` and releases it after the loop, so callers pass a new
// tuple. `callable` stays with the caller: borrowed from the dict for the ccs benchmarks, released
// by CallPlain for the plain ones.
void CallWith(benchmark::State& state, PyObject* callable, PyObject* arguments) {
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(callable, arguments);
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
    Py_XDECREF(arguments);
}

PyObject* PlainGetBone(PyObject*, PyObject* args) {
    const char* name = nullptr;
    // `name` points into the Python string, which the argument tuple keeps alive for the length of
    // the call.
    if (PyArg_ParseTuple(args, "s", &name) == 0) {
        return nullptr;
    }
    return zubo::pymirel::ToScript(Hundred()->getBone(name));
}

PyObject* PlainVertexList(PyObject*, PyObject* args) {
    // The empty format accepts only an empty tuple and sets a Python error for anything else.
    if (PyArg_ParseTuple(args, "") == 0) {
        return nullptr;
    }
    return zubo::pymirel::ToScript(Contour()->vertexList);
}

void CallPlain(benchmark::State& state, PyCFunction function, PyObject* arguments) {
    Globals();
    // PyCFunction_New keeps a pointer to the definition and does not copy it, so the definition
    // must outlive the callable; being static, it does. Both plain benchmarks share it and
    // overwrite ml_meth, which works because each callable is released before CallPlain returns.
    static PyMethodDef definition{"plain", nullptr, METH_VARARGS, nullptr};
    definition.ml_meth = function;
    PyObject* callable = PyCFunction_New(&definition, nullptr);
    CallWith(state, callable, arguments);
    Py_DECREF(callable);
}

void BM_CcsGetBoneOf100(benchmark::State& state) {
    CallWith(state, PyDict_GetItemString(Globals(), "get_bone"), Py_BuildValue("(s)", "b57"));
}
void BM_PlainGetBoneOf100(benchmark::State& state) { CallPlain(state, &PlainGetBone, Py_BuildValue("(s)", "b57")); }
void BM_CcsVertexListOf1000(benchmark::State& state) {
    CallWith(state, PyDict_GetItemString(Globals(), "vertices"), PyTuple_New(0));
}
void BM_PlainVertexListOf1000(benchmark::State& state) { CallPlain(state, &PlainVertexList, PyTuple_New(0)); }

BENCHMARK(BM_CcsGetBoneOf100);
BENCHMARK(BM_PlainGetBoneOf100);
BENCHMARK(BM_CcsVertexListOf1000);
BENCHMARK(BM_PlainVertexListOf1000);

}  // namespace

BENCHMARK_MAIN();
