// The MessagePack modules' packb and unpackb against the interpreter's own cPickle (protocol 2) on
// the same game table of 10k entries: encoding it whole and decoding it whole, str as the scripts'
// Python 2 package packs it by default (raw, no text decoding).
#include <Python.h>

#include <benchmark/benchmark.h>

#include "engine/python/msgpack/packer_module.h"
#include "engine/python/msgpack/unpacker_module.h"

namespace {

// The benchmarks look up the names this script binds in __main__. It takes both modules from
// sys.modules, so they must be initialised before it runs. The fixed seed gives the same table on
// each run. Entries differ in shape: tags hold zero to two items, and big outgrows 32 bits from i
// = 4295 (4295012885). The closing assert checks the round trip once, outside the timing.
constexpr const char* kSetup = R"(
import sys, cPickle, random
_packer = sys.modules['msgpack._packer']
_unpacker = sys.modules['msgpack._unpacker']
rng = random.Random(7)
table = {}
for i in range(10000):
    table['item%d' % i] = {'id': i, 'name': 'name%d' % (i % 500), 'level': i % 60,
                           'price': rng.random() * 100, 'tags': ['a', 'b'][:i % 3],
                           'stack': [i % 7, 99], 'big': i * 1000003}
def packb(value):
    return _packer.Packer().pack(value)
def unpackb(data):
    return _unpacker.unpackb(data)
packed = packb(table)
pickled = cPickle.dumps(table, 2)
assert unpackb(packed) == table
)";

// The lambda runs on the first call alone, so interpreter, modules and table are set up once and
// shared by the benchmarks.
PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        init_packer();
        init_unpacker();
        // Both calls return borrowed references; the interpreter's __main__ module keeps the
        // dictionary alive.
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyObject* done = PyRun_String(kSetup, Py_file_input, dict, dict);
        if (done == nullptr) {
            PyErr_Print();
        }
        Py_XDECREF(done);
        return dict;
    }();
    return globals;
}

PyObject* Global(const char* name) { return PyDict_GetItemString(Globals(), name); }

// Calls the function on the argument each round; the bytes processed are the encoded size.
void Run(benchmark::State& state, PyObject* function, PyObject* argument, const char* encoded) {
    // Packed before the loop, so the timing holds the call and the release of its result, not the
    // making of the tuple.
    PyObject* arguments = PyTuple_Pack(1, argument);
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(function, arguments);
        if (result == nullptr) {
            PyErr_Print();
            state.SkipWithError("call failed");
            break;
        }
        Py_DECREF(result);
    }
    Py_DECREF(arguments);
    // The size macro does no type check, so encoded must name a str.
    state.SetBytesProcessed(state.iterations() * PyString_GET_SIZE(Global(encoded)));
}

// Returns a new reference that the caller must release.
PyObject* PickleFunction(const char* name) {
    PyObject* module = PyImport_ImportModule("cPickle");
    PyObject* function = PyObject_GetAttrString(module, name);
    Py_DECREF(module);
    return function;
}

void BM_PackbMsgpack(benchmark::State& state) { Run(state, Global("packb"), Global("table"), "packed"); }
void BM_UnpackbMsgpack(benchmark::State& state) { Run(state, Global("unpackb"), Global("packed"), "packed"); }

void BM_DumpsCPickle(benchmark::State& state) {
    PyObject* dumps = PickleFunction("dumps");
    // The protocol is a second argument, so the tuple (table, 2) is built here; Run packs just
    // one.
    PyObject* arguments = Py_BuildValue("(Oi)", Global("table"), 2);
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(dumps, arguments);
        benchmark::DoNotOptimize(result);
        Py_XDECREF(result);
    }
    Py_DECREF(arguments);
    Py_DECREF(dumps);
    state.SetBytesProcessed(state.iterations() * PyString_GET_SIZE(Global("pickled")));
}

void BM_LoadsCPickle(benchmark::State& state) {
    PyObject* loads = PickleFunction("loads");
    Run(state, loads, Global("pickled"), "pickled");
    Py_DECREF(loads);
}

BENCHMARK(BM_PackbMsgpack);
BENCHMARK(BM_DumpsCPickle);
BENCHMARK(BM_UnpackbMsgpack);
BENCHMARK(BM_LoadsCPickle);

}  // namespace

BENCHMARK_MAIN();
