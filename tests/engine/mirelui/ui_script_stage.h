#pragma once

// The UI module's stage with the interpreter up, for the UI's script modules as scripts call them.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/mirelui/ui_module_stage.h"

namespace zubo::mirelui::stage {

class UiScriptStage : public UiModuleStage {
protected:
    static void SetUpTestSuite() {
        if (!Py_IsInitialized()) {
            Py_Initialize();
        }
    }
    // The script's value of the expression (its repr), or the exception's type and text.
    static std::string Evaluate(const std::string& expression) {
        PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyObject* value = PyRun_String(expression.c_str(), Py_eval_input, globals, globals);
        if (value == nullptr) {
            PyObject* type = nullptr;
            PyObject* error = nullptr;
            PyObject* trace = nullptr;
            PyErr_Fetch(&type, &error, &trace);
            PyErr_NormalizeException(&type, &error, &trace);
            PyObject* text = PyObject_Str(error);
            std::string result =
                std::string(reinterpret_cast<PyTypeObject*>(type)->tp_name) + ": " + PyString_AsString(text);
            Py_XDECREF(text);
            Py_XDECREF(type);
            Py_XDECREF(error);
            Py_XDECREF(trace);
            return result;
        }
        PyObject* text = PyObject_Repr(value);
        std::string result = PyString_AsString(text);
        Py_DECREF(text);
        Py_DECREF(value);
        return result;
    }
    static void Run(const std::string& code) { ASSERT_EQ(PyRun_SimpleString(code.c_str()), 0) << code; }
};

}  // namespace zubo::mirelui::stage
