// A script table's reloadData over 1,000 and 10,000 rows from a Python data source (its count, its
// size for every row, the cells in view), against a plain Python loop calling the same count and size
// callables once for each row.
#include <Python.h>

#include <benchmark/benchmark.h>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"

// Times reloading a script table whose data source is three Python callables, beside a Python loop
// calling two of them. Globals starts the interpreter once, builds the table in `__main__` and
// defines `reload` and `python_loop`. CallWithRows looks one of these up by name and calls it with
// the benchmark's row count, which both store in `rows[0]` for `count` to read back.
extern "C" void init_pymirel_test();

namespace {

PyObject* Globals() {
    static PyObject* globals = [] {
        Py_Initialize();
        PyEval_InitThreads();
        init_pymirel_test();
        PyObject* dict = PyModule_GetDict(PyImport_AddModule("__main__"));
        // `rows` is a one-element list so that functions can change the count without a global
        // declaration. The view is 440 high and a row 44, so ten full rows fit in it whatever the
        // count; a larger count adds size calls rather than visible rows. `table.retain()` takes a
        // reference that outlasts the pool clear below.
        PyRun_String(
            "import _pymirel_test as probe\n"
            "import cc\n"
            "import ccext\n"
            "rows = [0]\n"
            "row = cc.Size(320, 44)\n"
            "def count(table):\n"
            "    return rows[0]\n"
            "def size_at(table, index):\n"
            "    return row\n"
            "def cell_at(table, index):\n"
            "    return table.dequeueCell() or ccext.TableViewCell.create()\n"
            "source = ccext.TableViewDataSourceEx.create()\n"
            "source.setNumberOfCellsInTableViewCB(count)\n"
            "source.setTableCellSizeForIndexCB(size_at)\n"
            "source.setTableCellAtIndexCB(cell_at)\n"
            "table = ccext.TableView.create(source, cc.Size(320, 440))\n"
            "table.retain()\n"
            "table.setVerticalFillOrder(ccext.TABLEVIEW_VERTICALFILLORDER_TOP_DOWN)\n"
            "def reload(n):\n"
            "    rows[0] = n\n"
            "    table.reloadData()\n"
            "def python_loop(n):\n"
            "    rows[0] = n\n"
            "    total = 0.0\n"
            "    for index in range(count(table)):\n"
            "        total += size_at(table, index).height\n"
            "    return total\n",
            Py_file_input, dict, dict);
        if (PyErr_Occurred() != nullptr) {
            PyErr_Print();
        }
        // Drops what the setup left in the autorelease pool, so that the first timed iteration
        // does not pay for it.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        return dict;
    }();
    return globals;
}

void CallWithRows(benchmark::State& state, const char* function) {
    // A borrowed reference, kept alive by the `__main__` dict; only `arguments` is owned here and
    // released below.
    PyObject* callable = PyDict_GetItemString(Globals(), function);
    PyObject* arguments = Py_BuildValue("(l)", static_cast<long>(state.range(0)));
    for (auto _ : state) {
        PyObject* result = PyObject_CallObject(callable, arguments);
        benchmark::DoNotOptimize(result);
        Py_XDECREF(result);
        // The benchmark clears the pool itself after each call, so autoreleased objects do not
        // pile up over the iterations. The clear is timed for both functions.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    Py_DECREF(arguments);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TableReloadData(benchmark::State& state) { CallWithRows(state, "reload"); }
void BM_PythonLoopOfCountAndSizes(benchmark::State& state) { CallWithRows(state, "python_loop"); }

BENCHMARK(BM_TableReloadData)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PythonLoopOfCountAndSizes)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
