#pragma once

// Functions a script plug-in's tests hand their scripts in a helper module: deliver() runs entry 0 of the
// record the plug-in's init_plugin answered, as the script host does before each frame's script call, and
// fails with what that left raised; count(text) counts the lines of the test's log that hold the text.
// The test sets the record and the log before its scripts run.

#include <Python.h>

#include "engine/python/plugins/python_api.h"
#include "tests/engine/python/support/capture_log.h"

namespace zubo::python::testing {

struct PluginTestState {
    const PluginRecord* record = nullptr;
    CaptureLog* log = nullptr;
};
inline PluginTestState g_pluginTest;

inline PyObject* DeliverPluginEvents(PyObject*, PyObject*) {
    g_pluginTest.record->frame(0);
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

inline PyObject* CountLogLines(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    return PyInt_FromSize_t(g_pluginTest.log->Count(text));
}

}  // namespace zubo::python::testing
