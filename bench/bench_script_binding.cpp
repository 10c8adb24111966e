// Calls through the binding layer's typed policy against built-in functions that parse the same
// arguments with PyArg_ParseTuple: a module function, a method of a script-derived class, and
// one of zorodero's functions.
#include <Python.h>

#include <benchmark/benchmark.h>

#include <cstdarg>

#include "tests/engine/python/bind/bind_test_module.h"
#include "zorodero/asyncore/zorodero_module.h"
#include "zorodero/common/net_settings.h"

namespace {

// Times calls from C++ into Python callables, in pairs that take the same arguments but parse them
// differently. Globals() starts the interpreter on first use, registers the modules and this
// hand-parsed setter, and creates the script-derived instance. Global() evaluates an expression in
// that namespace, and CallFunction() or CallMethod() repeats the call on the result.
PyObject* SetMaxTimerParsed(PyObject*, PyObject* args) {
    unsigned int limit = 0;
    if (!PyArg_ParseTuple(args, "I", &limit)) {
        return nullptr;
    }
    async::set_max_timer_processed_per_tick(limit);
    Py_RETURN_NONE;
}

// Must outlive the function object made from it, because Python keeps a pointer to this record and
// doesn't copy it.
PyMethodDef g_parsedSetter = {"set_max_timer_parsed", SetMaxTimerParsed, METH_VARARGS, nullptr};

PyObject* Globals() {
    // The static initialiser runs once, however many benchmarks ask. The modules must be
    // registered before the script imports them, and the returned dict is borrowed from __main__,
    // so callers don't release it.
    static PyObject* globals = [] {
        Py_Initialize();
        init_bind_test();
        initzorodero();
        PyObject* main = PyImport_AddModule("__main__");
        PyObject* dict = PyModule_GetDict(main);
        PyDict_SetItemString(dict, "set_max_timer_parsed", PyCFunction_NewEx(&g_parsedSetter, nullptr, nullptr));
        PyRun_String(
            "import _bind_test, zorodero\n"
            "class Derived(_bind_test.counter):\n"
            "    def __init__(self):\n"
            "        _bind_test.counter.__init__(self)\n"
            "derived = Derived()\n",
            Py_file_input, dict, dict);
        return dict;
    }();
    return globals;
}

// Returns a new reference that the caller releases, or null if the expression raises. Dotted names
// work, as the whole expression is evaluated.
PyObject* Global(const char* expression) { return PyRun_String(expression, Py_eval_input, Globals(), Globals()); }

// The format needs its parentheses: "(I)" with 200 builds the tuple (200,), while a bare "I" would
// build a plain integer, which PyObject_Call does not accept as arguments. The callable is
// resolved before the loop, so its lookup isn't timed.
void CallFunction(benchmark::State& state, const char* function, const char* format, ...) {
    PyObject* callable = Global(function);
    va_list values;
    va_start(values, format);
    PyObject* arguments = Py_VaBuildValue(format, values);
    va_end(values);
    for (auto _ : state) {
        PyObject* result = PyObject_Call(callable, arguments, nullptr);
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
    }
    Py_DECREF(arguments);
    Py_DECREF(callable);
}

// As a script writes it: the attribute looked up on the instance, then called.
void CallMethod(benchmark::State& state, const char* name) {
    PyObject* derived = Global("derived");
    PyObject* arguments = Py_BuildValue("(i)", 0);
    for (auto _ : state) {
        // Each lookup returns a new reference, so the method is released on every pass along with
        // the result.
        PyObject* method = PyObject_GetAttrString(derived, name);
        PyObject* result = PyObject_Call(method, arguments, nullptr);
        benchmark::DoNotOptimize(result);
        Py_DECREF(result);
        Py_DECREF(method);
    }
    Py_DECREF(arguments);
    Py_DECREF(derived);
}

void BM_LayerFunction(benchmark::State& state) { CallFunction(state, "_bind_test.add", "(ii)", 1, 2); }
void BM_ParseTupleFunction(benchmark::State& state) { CallFunction(state, "_bind_test.add_parsed", "(ii)", 1, 2); }
void BM_LayerMethodOfDerivedClass(benchmark::State& state) { CallMethod(state, "add"); }
void BM_ParseTupleMethodOfDerivedClass(benchmark::State& state) { CallMethod(state, "add_parsed"); }
void BM_ZoroderoFunction(benchmark::State& state) {
    CallFunction(state, "zorodero.set_max_timer_processed_per_tick", "(I)", 200u);
}
void BM_ParseTupleZoroderoSetter(benchmark::State& state) { CallFunction(state, "set_max_timer_parsed", "(I)", 200u); }

BENCHMARK(BM_LayerFunction);
BENCHMARK(BM_ParseTupleFunction);
BENCHMARK(BM_LayerMethodOfDerivedClass);
BENCHMARK(BM_ParseTupleMethodOfDerivedClass);
BENCHMARK(BM_ZoroderoFunction);
BENCHMARK(BM_ParseTupleZoroderoSetter);

}  // namespace

BENCHMARK_MAIN();
