// A script's create_triangle_strip of 10,000 vertex tuples (position, colour and texture coordinates) into a
// scene's primitive object, against numpy building the same records as a structured array from the same
// list (timed by numpy itself in a python3 of the system, which embedding here cannot share with the
// engine's libraries).
#include <Python.h>

#include <benchmark/benchmark.h>

#include "bench/python_timing.h"
#include "bench/world_scene_main.h"
#include "engine/game/engine_interfaces.h"
#include "engine/python/binding/math3d_module.h"
#include "engine/world/python/py_world_module.h"
#include "engine/render/primitives/primitives.h"
#include "tests/support/null_renderer.h"

namespace {

// Times a script call that turns a list of vertex tuples into a triangle strip, next to numpy
// packing an equal list. Globals() registers the renderer, starts the interpreter and builds the
// scene, the strip object and the list once; BM_CreateTriangleStrip then runs one compiled
// statement against them. The numpy side runs in a separate process and only its printed time
// comes back. This count is repeated as a literal 10000 in both script texts, and all three must
// change together or the items per second will be wrong.
constexpr int kVertices = 10000;

// Real primitives, without device buffers.
class PrimitivesRenderer final : public zubo::testing::NullRenderer {
public:
    // The caller gets a raw owning pointer and gives it back through DestroyPrimitives, which
    // deletes it.
    zubo::render::IPrimitives* CreatePrimitives(uint32_t type, uint32_t layout, uint8_t flag) override {
        return new zubo::render::Primitives(*this, type, layout, flag);
    }
    void DestroyPrimitives(zubo::render::IPrimitives* primitives) override { delete primitives; }
};

PyObject* Globals() {
    // Declared before the globals, so it exists when their initialiser registers it, and static,
    // so the registered pointer stays valid after this function returns.
    static PrimitivesRenderer renderer;
    static PyObject* globals = [] {
        zubo::SetEngineInterface(zubo::EngineInterface::kRenderer, static_cast<zubo::render::IRenderer*>(&renderer));
        Py_Initialize();
        zubo::python::InitMath3dModule();
        zubo::world::InitWorldModule();
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        // Vertex 3, for example, is (0.03, 1.0, 0.5, 0xFF000003, 0.0003, 1.0): y alternates
        // between 0 and 1, so the strip zigzags.
        PyRun_String(
            "import world\n"
            "scene = world.scene()\n"
            "strip = world.primitives(scene)\n"
            "vertices = [(i * 0.01, (i % 2) * 1.0, 0.5, 0xFF000000 | i, i * 0.0001, (i % 2) * 1.0)\n"
            "            for i in xrange(10000)]\n",
            Py_file_input, dict, dict);
        return dict;
    }();
    return globals;
}

void BM_CreateTriangleStrip(benchmark::State& state) {
    PyObject* globals = Globals();
    // Compiled once, so the loop times running the statement and not parsing it.
    PyObject* code = Py_CompileString("strip.create_triangle_strip(vertices)\n", "<bench>", Py_file_input);
    for (auto _ : state) {
        PyObject* result = PyEval_EvalCode(reinterpret_cast<PyCodeObject*>(code), globals, globals);
        if (result == nullptr) {
            // Prints the exception and also clears it, so it can't leak into later Python calls.
            PyErr_Print();
            state.SkipWithError("the builder raised");
            break;
        }
        Py_DECREF(result);
    }
    Py_XDECREF(code);
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_NumpyStripRecords(benchmark::State& state) {
    // The shell command is in double quotes, so the Python code inside uses only single ones. It
    // prints the seconds for one build: the best of five runs of 20 builds, divided by 20, so a
    // best run of 0.1 s gives 0.005. Each record is six 4-byte fields, 24 bytes.
    const double seconds = zubo::bench::PythonSeconds(
        "/usr/bin/python3 -c \"\n"
        "import timeit, numpy as np\n"
        "vertices = [(i * 0.01, (i % 2) * 1.0, 0.5, 0xFF000000 | i, i * 0.0001, (i % 2) * 1.0) for i in range(10000)]\n"
        "kind = np.dtype([('x', '<f4'), ('y', '<f4'), ('z', '<f4'), ('colour', '<u4'), ('u', '<f4'), ('v', '<f4')])\n"
        "def build():\n"
        "    return np.array(vertices, dtype=kind).tobytes()\n"
        "print(min(timeit.repeat(build, number=20, repeat=5)) / 20)\n"
        "\"");
    zubo::bench::ReportPeerSeconds(state, seconds, kVertices, "numpy could not be timed");
}

BENCHMARK(BM_CreateTriangleStrip)->Unit(benchmark::kMillisecond);
// The time is measured before the loop and handed over by hand, so the iteration count is fixed
// and not searched for.
BENCHMARK(BM_NumpyStripRecords)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenClearScenes(argc, argv); }
