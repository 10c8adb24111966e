// Script calls through the host's IPython operations against the interpreter's bare
// PyObject_CallObject on the same function.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/script_host_main.h"
#include "engine/python/i_script_files.h"
#include "engine/python/python.h"

namespace {

// The script root the host imports from.
class BenchScripts final : public zubo::python::IScriptFiles {
public:
    bool FindFile(const char* path) override { return files.count(path) != 0; }
    bool ReadFile(const char* path, std::string& content) override {
        auto found = files.find(path);
        if (found == files.end()) {
            return false;
        }
        content = found->second;
        return true;
    }

    std::map<std::string, std::string> files = {
        {"init.py", ""},
        {"calls.py", "def add(a, b):\n    return a + b\n"},
    };
};

zubo::python::Python& Host() {
    static BenchScripts scripts;
    static bool started = false;
    zubo::python::Python& host = zubo::python::Python::Instance();
    if (!started) {
        zubo::python::SetScriptFiles(&scripts);
        started = host.Init(0, "bench");
    }
    return host;
}

PyObject* AddFunction() {
    PyObject* add = nullptr;
    Host().GetModuleAttr("calls", "add", "O", &add);
    return add;
}

// The floor: a prepared argument tuple, the call, the result dropped.
void BM_BareCallObject(benchmark::State& state) {
    PyObject* add = AddFunction();
    PyObject* arguments = Py_BuildValue("(ii)", 1, 2);
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(add, arguments);
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
    Py_DECREF(arguments);
    Py_DECREF(add);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareCallObject);

// What every IPython call does besides the call: arguments built and the result parsed.
void BM_BareBuildCallParse(benchmark::State& state) {
    PyObject* add = AddFunction();
    for (auto _ : state) {
        PyObject* arguments = Py_BuildValue("(ii)", 1, 2);
        PyObject* result = PyObject_CallObject(add, arguments);
        int sum = 0;
        PyArg_Parse(result, "i", &sum);
        benchmark::DoNotOptimize(sum);
        Py_DECREF(result);
        Py_DECREF(arguments);
    }
    Py_DECREF(add);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareBuildCallParse);

void BM_IPythonCallObject(benchmark::State& state) {
    zubo::python::IPython& host = Host();
    PyObject* add = AddFunction();
    for (auto _ : state) {
        int sum = 0;
        host.CallObject(add, "i", &sum, "(ii)", 1, 2);
        benchmark::DoNotOptimize(sum);
    }
    Py_DECREF(add);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IPythonCallObject);

// By module and function name, as the game calls its script entry points.
void BM_IPythonCallFunction(benchmark::State& state) {
    zubo::python::IPython& host = Host();
    for (auto _ : state) {
        int sum = 0;
        host.CallFunction("calls", "add", "i", &sum, "(ii)", 1, 2);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IPythonCallFunction);

void BM_IPythonCallFunctionIfExists(benchmark::State& state) {
    zubo::python::IPython& host = Host();
    for (auto _ : state) {
        int sum = 0;
        host.CallFunctionIfExists("calls", "add", "i", &sum, "(ii)", 1, 2);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IPythonCallFunctionIfExists);

// A missing entry point, the common case of the per-frame "render" callbacks.
void BM_IPythonCallFunctionIfExistsMissing(benchmark::State& state) {
    zubo::python::IPython& host = Host();
    for (auto _ : state) {
        benchmark::DoNotOptimize(host.CallFunctionIfExists("calls", "missing", "", nullptr, "()"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IPythonCallFunctionIfExistsMissing);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenReleaseScriptHost(argc, argv); }
