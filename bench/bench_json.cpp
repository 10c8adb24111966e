// zjson's dumps and loads against Python 2.7's own json module on the same script values, and
// RapidJSON writing and parsing the same text natively (its DOM, no script values), in MB/s of
// JSON text.
#include <Python.h>
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "engine/data/zjson_module.h"

namespace {

// Records of the kind game data holds: names, counters, positions, flags and small lists.
constexpr const char* kDocument =
    "[{'name': u'unit_%d_\\xe9l\\xe8ve' % i, 'id': i * 7919, 'big': i * 10 ** 12, 'pos': [i * 0.25, -i / 3.0, 1e-3 * "
    "i],"
    " 'alive': i % 2 == 0, 'owner': None, 'tags': ['a', 'bb', 'ccc'][: i % 4], 'stats': {'hp': i % 100, 'mp': 2.5}}"
    " for i in range(2000)]";

// Nothing ever releases these references, so they stay valid until the process ends and the
// benchmarks can borrow them without touching reference counts.
struct Fixture {
    PyObject* zjson = nullptr;
    PyObject* json = nullptr;
    PyObject* document = nullptr;
    PyObject* text = nullptr;
};

// Each benchmark reaches Python through this function. The first call starts the interpreter and
// later ones return the same static, so the benchmarks can run in any order or be filtered.
Fixture& Scripts() {
    static Fixture fixture = [] {
        Fixture f;
        Py_InitializeEx(0);
        zubo::data::InitZjsonModule();
        f.zjson = PyImport_ImportModule("zjson");
        f.json = PyImport_ImportModule("json");
        // Both calls return borrowed references, so there is nothing to release. The document is
        // one expression, hence Py_eval_input, which hands back the list itself.
        PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
        f.document = PyRun_String(kDocument, Py_eval_input, globals, globals);
        // Python 2's dumps escapes non-ASCII characters by default and gives a plain str, which
        // the PyString macros below need because they check no type.
        f.text = PyObject_CallMethod(f.json, const_cast<char*>("dumps"), const_cast<char*>("O"), f.document);
        return f;
    }();
    return fixture;
}

void Measure(benchmark::State& state, PyObject* module, const char* function, PyObject* argument) {
    Fixture& f = Scripts();
    for (auto _ : state) {
        // With "O", a tuple argument would be spread into separate parameters. The list and the
        // str used here each arrive as one argument.
        PyObject* result = PyObject_CallMethod(module, const_cast<char*>(function), const_cast<char*>("O"), argument);
        benchmark::DoNotOptimize(result);
        // Freeing the result is part of the timed work, and the X form accepts the null of a call
        // that raised.
        Py_XDECREF(result);
    }
    // Dumps and loads alike are credited with the size of the one shared text, so their rates
    // compare directly even where a writer's own output differs in length.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PyString_GET_SIZE(f.text));
}

void ZjsonDumps(benchmark::State& state) { Measure(state, Scripts().zjson, "dumps", Scripts().document); }
void PythonJsonDumps(benchmark::State& state) { Measure(state, Scripts().json, "dumps", Scripts().document); }
void ZjsonLoads(benchmark::State& state) { Measure(state, Scripts().zjson, "loads", Scripts().text); }
void PythonJsonLoads(benchmark::State& state) { Measure(state, Scripts().json, "loads", Scripts().text); }

void RapidJsonWrite(benchmark::State& state) {
    Fixture& f = Scripts();
    rapidjson::Document document;
    // Parsed once ahead of the loop, so only the writing is timed.
    document.Parse(PyString_AS_STRING(f.text), PyString_GET_SIZE(f.text));
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PyString_GET_SIZE(f.text));
}

void RapidJsonParse(benchmark::State& state) {
    Fixture& f = Scripts();
    for (auto _ : state) {
        // The DOM is built and destroyed in each pass, so its allocation and freeing count, as
        // they do for Python objects in Measure.
        rapidjson::Document document;
        document.Parse(PyString_AS_STRING(f.text), PyString_GET_SIZE(f.text));
        benchmark::DoNotOptimize(document.IsArray());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PyString_GET_SIZE(f.text));
}

}  // namespace

BENCHMARK(ZjsonDumps);
BENCHMARK(PythonJsonDumps);
BENCHMARK(RapidJsonWrite);
BENCHMARK(ZjsonLoads);
BENCHMARK(PythonJsonLoads);
BENCHMARK(RapidJsonParse);
BENCHMARK_MAIN();
