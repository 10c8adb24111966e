// bindict on a game table of 100k entries against the interpreter's own marshal and cPickle
// (protocol 2) on the same data: building the bytes, decoding all of them, and finding one key
// (bindict opens lazily; the others must load everything first).
#include <Python.h>

#include <benchmark/benchmark.h>

#include "engine/data/bindict_module.h"
#include "engine/data/taggeddict_module.h"

namespace {

// Compares three serialisers inside an embedded Python 2 interpreter. The setup script builds one
// table, its three encoded forms and 1024 random keys, and leaves them in the __main__ dict, from
// which the benchmarks fetch them by name. Encode times a single Python call and serves both the
// dumps and the loads side. The remaining functions time opening plus decoding, opening plus one
// lookup, or lookups alone on an object that is already open.
constexpr const char* kSetup = R"(
import marshal, cPickle, bindict, random
rng = random.Random(7)
table = {}
for i in range(100000):
    table['item%d' % i] = {'id': i, 'name': 'name%d' % (i % 5000), 'level': i % 60,
                           'price': rng.random() * 100, 'tags': ['a', 'b'][:i % 3],
                           'stack': (i % 7, 99)}
bindict_bytes = bindict.build(table, 16)
marshal_bytes = marshal.dumps(table, 2)
pickle_bytes = cPickle.dumps(table, 2)
keys = ['item%d' % rng.randrange(100000) for _ in range(1024)]
)";

// The static initialiser runs once, on the first call; later calls return the same dict, so the
// table is not built again for each benchmark.
PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        // Both modules are set up after the interpreter starts and before the script runs, because
        // the script imports bindict.
        zubo::data::InitTaggedDictModule();
        zubo::data::bindict::InitBinDictModule();
        PyObject* main = PyImport_AddModule("__main__");
        PyObject* dict = PyModule_GetDict(main);
        // Builds entries of mixed types. Entry 7, for example, has name 'name7', level 7, tags
        // ['a'] since 7 % 3 is 1, and stack (0, 99). The names repeat after 5000 entries, so each
        // one occurs 20 times.
        PyObject* done = PyRun_String(kSetup, Py_file_input, dict, dict);
        if (done == nullptr) {
            PyErr_Print();
        }
        Py_XDECREF(done);
        return dict;
    }();
    return globals;
}

// Returns a borrowed reference that the dict keeps alive, so callers must not release it.
PyObject* Global(const char* name) { return PyDict_GetItemString(Globals(), name); }

// Calls module.function(argument, extra...) and drops the result.
void Call(PyObject* function, PyObject* arguments, benchmark::State& state) {
    PyObject* result = PyObject_CallObject(function, arguments);
    if (result == nullptr) {
        PyErr_Print();
        state.SkipWithError("call failed");
        return;
    }
    // The result is freed inside the timed loop, so each figure includes tearing down the bytes or
    // the whole decoded table.
    Py_DECREF(result);
}

PyObject* Function(const char* module, const char* name) {
    PyObject* imported = PyImport_ImportModule(module);
    PyObject* function = PyObject_GetAttrString(imported, name);
    // The function holds its own reference, so the module's can go. The caller has to release the
    // function.
    Py_DECREF(imported);
    return function;
}

// Takes over the arguments tuple and releases it at the end, so callers pass a fresh one and must
// not use it afterwards.
void Encode(benchmark::State& state, const char* module, const char* name, PyObject* arguments) {
    PyObject* function = Function(module, name);
    for (auto _ : state) {
        Call(function, arguments, state);
    }
    Py_DECREF(function);
    Py_DECREF(arguments);
}

void BM_BuildBindict(benchmark::State& state) {
    // The O format adds a reference to the table, so releasing the tuple later leaves the shared
    // table intact. The 16 matches the setup script's build call.
    Encode(state, "bindict", "build", Py_BuildValue("(Oi)", Global("table"), 16));
}
void BM_DumpMarshal(benchmark::State& state) {
    // The 2 is the marshal format version here and the pickle protocol in the next benchmark, the
    // same values as in the setup script.
    Encode(state, "marshal", "dumps", Py_BuildValue("(Oi)", Global("table"), 2));
}
void BM_DumpCPickle(benchmark::State& state) {
    Encode(state, "cPickle", "dumps", Py_BuildValue("(Oi)", Global("table"), 2));
}

void BM_DecodeAllBindict(benchmark::State& state) {
    PyObject* type = Function("bindict", "bindict");
    PyObject* arguments = PyTuple_Pack(1, Global("bindict_bytes"));
    for (auto _ : state) {
        PyObject* lazy = PyObject_CallObject(type, arguments);
        // Opening alone is lazy, so this second call is what makes the work comparable with the
        // two loads benchmarks. The cast is there because Python 2 declares the method name as a
        // non-const char*.
        PyObject* all = PyObject_CallMethod(lazy, const_cast<char*>("deserialize_all"), nullptr);
        benchmark::DoNotOptimize(all);
        Py_XDECREF(all);
        Py_XDECREF(lazy);
    }
    Py_DECREF(arguments);
    Py_DECREF(type);
}
void BM_LoadMarshal(benchmark::State& state) {
    Encode(state, "marshal", "loads", PyTuple_Pack(1, Global("marshal_bytes")));
}
void BM_LoadCPickle(benchmark::State& state) {
    Encode(state, "cPickle", "loads", PyTuple_Pack(1, Global("pickle_bytes")));
}

// One key from the bytes: bindict opens the buffer and decodes that key only.
void BM_OpenAndFindOneKeyBindict(benchmark::State& state) {
    PyObject* type = Function("bindict", "bindict");
    PyObject* arguments = PyTuple_Pack(1, Global("bindict_bytes"));
    PyObject* keys = Global("keys");
    Py_ssize_t next = 0;
    for (auto _ : state) {
        PyObject* lazy = PyObject_CallObject(type, arguments);
        // Steps through the keys and wraps after 1024, so successive iterations look up different
        // random entries. PyList_GET_ITEM lends its reference, so only the value found is
        // released.
        PyObject* value = PyObject_GetItem(lazy, PyList_GET_ITEM(keys, next++ % PyList_GET_SIZE(keys)));
        benchmark::DoNotOptimize(value);
        Py_XDECREF(value);
        Py_XDECREF(lazy);
    }
    Py_DECREF(arguments);
    Py_DECREF(type);
}

// Decodes the whole table in each iteration just to read one entry. It walks the same key list
// from the start, so it asks for the same keys as the bindict version.
void LoadAndFindOneKey(benchmark::State& state, const char* module, const char* bytes) {
    PyObject* loads = Function(module, "loads");
    PyObject* arguments = PyTuple_Pack(1, Global(bytes));
    PyObject* keys = Global("keys");
    Py_ssize_t next = 0;
    for (auto _ : state) {
        PyObject* table = PyObject_CallObject(loads, arguments);
        PyObject* value = PyObject_GetItem(table, PyList_GET_ITEM(keys, next++ % PyList_GET_SIZE(keys)));
        benchmark::DoNotOptimize(value);
        Py_XDECREF(value);
        Py_XDECREF(table);
    }
    Py_DECREF(arguments);
    Py_DECREF(loads);
}
void BM_LoadAndFindOneKeyMarshal(benchmark::State& state) { LoadAndFindOneKey(state, "marshal", "marshal_bytes"); }
void BM_LoadAndFindOneKeyCPickle(benchmark::State& state) { LoadAndFindOneKey(state, "cPickle", "pickle_bytes"); }

// Repeated lookups on one open object, against a dict already loaded.
void BM_LookupOpenBindict(benchmark::State& state) {
    PyObject* type = Function("bindict", "bindict");
    // Opened once before the loop, so the iterations measure lookups only.
    PyObject* lazy = PyObject_CallFunctionObjArgs(type, Global("bindict_bytes"), nullptr);
    PyObject* keys = Global("keys");
    Py_ssize_t next = 0;
    for (auto _ : state) {
        PyObject* value = PyObject_GetItem(lazy, PyList_GET_ITEM(keys, next++ % PyList_GET_SIZE(keys)));
        benchmark::DoNotOptimize(value);
        Py_XDECREF(value);
    }
    Py_DECREF(lazy);
    Py_DECREF(type);
}
void BM_LookupLoadedDict(benchmark::State& state) {
    // The dict the script built serves as the loaded table. It is borrowed, so nothing is released
    // after the loop.
    PyObject* table = Global("table");
    PyObject* keys = Global("keys");
    Py_ssize_t next = 0;
    for (auto _ : state) {
        PyObject* value = PyObject_GetItem(table, PyList_GET_ITEM(keys, next++ % PyList_GET_SIZE(keys)));
        benchmark::DoNotOptimize(value);
        Py_XDECREF(value);
    }
}

BENCHMARK(BM_BuildBindict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpMarshal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpCPickle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAllBindict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMarshal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCPickle)->Unit(benchmark::kMillisecond);
// These three share a unit so that their rows can be read side by side; the lookups below stay in
// the default nanoseconds.
BENCHMARK(BM_OpenAndFindOneKeyBindict)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAndFindOneKeyMarshal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAndFindOneKeyCPickle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupOpenBindict);
BENCHMARK(BM_LookupLoadedDict);

}  // namespace
BENCHMARK_MAIN();
