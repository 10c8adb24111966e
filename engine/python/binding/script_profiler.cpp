/*
 * Manages a single _hotshot profiler object for scripts. Creation finds or loads the extension
 * module and asks it for the object; starting and stopping do nothing while there is no object,
 * and g_running keeps repeated calls from reaching it twice. A static initialiser places the
 * release function in the host's extension table, so the host can drop the object without naming
 * this code.
 */
#include <Python.h>

#include <string>

#include "engine/python/binding/profiling_module.h"
#include "engine/python/host_extensions.h"
#include "engine/python/python.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

// Owned reference. Null before a successful creation and again after release, which is what allows
// a later creation to make a new object.
PyObject* g_profiler = nullptr;
bool g_running = false;
bool g_missingLogged = false;

// The interpreter's extension folder from its own search path; sys.path is left alone.
std::string ExtensionFolder() {
    const std::string path = Py_GetPath();
    size_t start = 0;
    // With "/a:/b/lib-dynload" the first piece is "/a", start moves to 3, and the second piece
    // runs to the end and matches. The step past the last piece puts start beyond the size and
    // ends the loop.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        end = end == std::string::npos ? path.size() : end;
        const std::string entry = path.substr(start, end - start);
        static const std::string kSuffix = "/lib-dynload";
        if (entry.size() >= kSuffix.size() &&
            entry.compare(entry.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
            return entry;
        }
        start = end + 1;
    }
    return "";
}

// _hotshot from sys.modules, or loaded from the extension folder; null (logged once) when missing.
PyObject* Hotshot() {
    // The dictionary lookup gives a borrowed reference, so one is added: the caller releases the
    // result the same way on both paths.
    if (PyObject* loaded = PyDict_GetItemString(PyImport_GetModuleDict(), "_hotshot")) {
        Py_INCREF(loaded);
        return loaded;
    }
    PyObject* module = nullptr;
    PyObject* imp = PyImport_ImportModule("imp");
    const std::string folder = ExtensionFolder();
    // The format "s[s]" builds a one-entry list as the search path, so find_module looks in the
    // extension folder only.
    PyObject* found = imp != nullptr && !folder.empty()
                          ? PyObject_CallMethod(imp, const_cast<char*>("find_module"), const_cast<char*>("s[s]"),
                                                "_hotshot", folder.c_str())
                          : nullptr;
    // find_module answers with a tuple of open file, path name and description, which load_module
    // takes back as separate arguments.
    if (found != nullptr && PyTuple_Check(found) && PyTuple_GET_SIZE(found) == 3) {
        module =
            PyObject_CallMethod(imp, const_cast<char*>("load_module"), const_cast<char*>("sOOO"), "_hotshot",
                                PyTuple_GET_ITEM(found, 0), PyTuple_GET_ITEM(found, 1), PyTuple_GET_ITEM(found, 2));
        PyObject* file = PyTuple_GET_ITEM(found, 0);
        // load_module leaves the file open, so it is closed here whether or not the load
        // succeeded.
        if (file != Py_None) {
            Py_XDECREF(PyObject_CallMethod(file, const_cast<char*>("close"), nullptr));
        }
    }
    Py_XDECREF(found);
    Py_XDECREF(imp);
    if (module == nullptr) {
        PyErr_Clear();
        if (!g_missingLogged) {
            g_missingLogged = true;
            common::LogError("The script profiler needs the interpreter's _hotshot extension, which was not found");
        }
    }
    return module;
}

void ReportError() {
    Python::Instance().PrintError();
    PyErr_Clear();
}

// Needs a non-null g_profiler; both callers test it first.
void CallProfiler(const char* method) {
    PyObject* result = PyObject_CallMethod(g_profiler, const_cast<char*>(method), nullptr);
    if (result == nullptr) {
        ReportError();
    }
    Py_XDECREF(result);
}

// The profiler is an object of the interpreter: it goes with it, and a later interpreter makes its own.
void ReleaseScriptProfiler() {
    // Stopping comes first because it calls a method on the object that the next line gives up.
    StopScriptProfiler();
    Py_CLEAR(g_profiler);
}

[[maybe_unused]] const bool g_profilerHandedToHost = [] {
    GetHostExtensions().releaseScriptProfiler = ReleaseScriptProfiler;
    return true;
}();

}  // namespace

// While a profiler exists, a further call keeps it and ignores the new file name.
void CreateScriptProfiler(const char* fileName) {
    if (g_profiler != nullptr) {
        return;
    }
    PyObject* hotshot = Hotshot();
    if (hotshot == nullptr) {
        return;
    }
    g_profiler = PyObject_CallMethod(hotshot, const_cast<char*>("profiler"), const_cast<char*>("s"), fileName);
    Py_DECREF(hotshot);
    if (g_profiler == nullptr) {
        ReportError();
    }
}

void StartScriptProfiler() {
    if (g_profiler != nullptr && !g_running) {
        CallProfiler("start");
        g_running = true;
    }
}

void StopScriptProfiler() {
    if (g_profiler != nullptr && g_running) {
        CallProfiler("stop");
        g_running = false;
    }
}

}  // namespace zubo::python
