// A script's reads of a placed object's `position` and its `rotate_y` calls, 100,000 a run, through the
// world module's binding layer, against a plain class instance's attribute read and a plain Python
// method call in the same interpreter loop.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/world_scene_main.h"
#include "engine/python/binding/math3d_module.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_world_module.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_object.h"

namespace {

// Runs one Python statement in a loop that is compiled once and evaluated once per iteration, with
// the interpreter, a scene and two objects set up on first use. The bound object and the plain one
// meet the same loop in the same dictionary, so the gap between their times comes from the
// attribute or method itself and not from the interpreter's loop.
constexpr int kCalls = 100000;

// An object of the scene of no particular kind.
class Marker final : public zubo::world::SpaceObject<zubo::world::ISpaceObject> {};

PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        // Both modules are set up after the interpreter starts and before the script below imports
        // them.
        zubo::python::InitMath3dModule();
        zubo::world::InitWorldModule();
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyRun_String(
            "import world, math3d\n"
            "scene = world.scene()\n"
            "class Plain(object):\n"
            "    def __init__(self):\n"
            "        self.position = math3d.vector(1, 2, 3)\n"
            "    def rotate_y(self, angle):\n"
            "        pass\n"
            "plain = Plain()\n",
            Py_file_input, dict, dict);
        auto* marker = new Marker;
        zubo::world::SceneOfScript(PyDict_GetItemString(dict, "scene"))->AddObject(marker);
        PyObject* wrapper = zubo::world::WrapSpaceObject(*marker, zubo::world::SpaceObjectScriptType());
        PyDict_SetItemString(dict, "placed", wrapper);
        // The dictionary took a reference of its own, so this one is dropped and the dictionary
        // keeps the wrapper alive.
        Py_DECREF(wrapper);
        return dict;
    }();
    return globals;
}

void RunLoop(benchmark::State& state, const char* statement) {
    PyObject* globals = Globals();
    char source[256];
    // For placed.position this gives 100,000 passes that read the attribute and drop the value.
    // The statement has to be a single line, as only its start is indented, and short enough for
    // the buffer.
    std::snprintf(source, sizeof(source), "for i in xrange(%d):\n    %s\n", kCalls, statement);
    PyObject* code = Py_CompileString(source, "<bench>", Py_file_input);
    for (auto _ : state) {
        // The globals serve as locals too, so the loop runs at module level: the loop variable and
        // the object are dictionary lookups on each pass, alike for all four benchmarks.
        PyObject* result = PyEval_EvalCode(reinterpret_cast<PyCodeObject*>(code), globals, globals);
        if (result == nullptr) {
            PyErr_Print();
            state.SkipWithError("the loop raised");
            break;
        }
        Py_DECREF(result);
    }
    Py_XDECREF(code);
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_PositionRead(benchmark::State& state) { RunLoop(state, "placed.position"); }
void BM_PlainAttributeRead(benchmark::State& state) { RunLoop(state, "plain.position"); }
void BM_RotateY(benchmark::State& state) { RunLoop(state, "placed.rotate_y(0.001)"); }
void BM_PlainMethodCall(benchmark::State& state) { RunLoop(state, "plain.rotate_y(0.001)"); }

BENCHMARK(BM_PositionRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAttributeRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMethodCall)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenClearScenes(argc, argv); }
