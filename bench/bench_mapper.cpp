// The battle script calls against the interpreter's own work of the same size: GetAllMovementInfo
// building 1000 movement record dicts against cPickle.loads of the same dicts (protocol 2), and
// GetHeight against operator.add on two floats, each called from C++ with a prepared argument tuple.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/battle_grids.h"
#include "engine/battle/python/mapper_module.h"

namespace {

constexpr const char* kSetup = R"(
import cPickle, operator
import mapper
field = mapper.mapper_object('bench/', 'open', 0, True, map_bytes)
# 1000 small units in one cell of the units' hash, each leaving its STOP record.
for n in range(1000):
    field.AddUnit({'id': n, 'x': 10.0 + 12.0 * (n % 40), 'z': 10.0 + 12.0 * (n // 40), 'radius': 4})
records = field.GetAllMovementInfo(255, False)
assert len(records) == 1000, len(records)
pickled = cPickle.dumps(records, 2)
get_all, get_height, loads, add = field.GetAllMovementInfo, field.GetHeight, cPickle.loads, operator.add
record_args, pickle_args, float_args = (255, False), (pickled,), (1500.5, 700.25)
)";

PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        if (!zubo::mapper::InitMapperModule()) {
            PyErr_Print();
        }
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        const std::vector<uint8_t> map = zubo::bench::SquareMapFile(128, 16.0f);
        PyObject* bytes = PyByteArray_FromStringAndSize(reinterpret_cast<const char*>(map.data()),
                                                        static_cast<Py_ssize_t>(map.size()));
        PyDict_SetItemString(dict, "map_bytes", bytes);
        Py_XDECREF(bytes);
        PyObject* done = PyRun_String(kSetup, Py_file_input, dict, dict);
        if (done == nullptr) {
            PyErr_Print();
        }
        Py_XDECREF(done);
        return dict;
    }();
    return globals;
}

void Call(benchmark::State& state, const char* function, const char* arguments, int64_t items) {
    PyObject* call = PyDict_GetItemString(Globals(), function);
    PyObject* args = PyDict_GetItemString(Globals(), arguments);
    if (call == nullptr || args == nullptr) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(call, args);
        if (result == nullptr) {
            PyErr_Print();
            state.SkipWithError("call failed");
            break;
        }
        Py_DECREF(result);
    }
    state.SetItemsProcessed(state.iterations() * items);
}

void BM_GetAllMovementInfo1000(benchmark::State& state) { Call(state, "get_all", "record_args", 1000); }
void BM_CPickleLoads1000(benchmark::State& state) { Call(state, "loads", "pickle_args", 1000); }
void BM_GetHeight(benchmark::State& state) { Call(state, "get_height", "float_args", 1); }
void BM_OperatorAddFloats(benchmark::State& state) { Call(state, "add", "float_args", 1); }

BENCHMARK(BM_GetAllMovementInfo1000);
BENCHMARK(BM_CPickleLoads1000);
BENCHMARK(BM_GetHeight);
BENCHMARK(BM_OperatorAddFloats);

}  // namespace

BENCHMARK_MAIN();
