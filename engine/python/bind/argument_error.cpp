#include "engine/python/bind/argument_error.h"

#include <Python.h>

namespace zubo::python::bind {
namespace {

PyObject* g_argumentError = nullptr;

// The class belongs to the interpreter that made it; the next interpreter makes its own.
void ForgetArgumentError() { g_argumentError = nullptr; }

}  // namespace

PyObject* ArgumentErrorType() {
    if (g_argumentError == nullptr) {
        g_argumentError = PyErr_NewException(const_cast<char*>("bind.ArgumentError"), PyExc_TypeError, nullptr);
        if (g_argumentError != nullptr) {
            Py_AtExit(ForgetArgumentError);
        }
    }
    return g_argumentError;
}

PyObject* RaiseArgumentError(const char* owner, const char* name, PyObject* args, const std::string& expected) {
    std::string given;
    const Py_ssize_t count = args == nullptr ? 0 : PyTuple_GET_SIZE(args);
    for (Py_ssize_t i = 0; i < count; ++i) {
        if (i > 0) {
            given += ", ";
        }
        given += Py_TYPE(PyTuple_GET_ITEM(args, i))->tp_name;
    }
    const std::string text = std::string("Python argument types in\n    ") + owner + "." + name + "(" + given +
                             ")\ndid not match C++ signature:\n    " + name + "(" + expected + ")";
    PyObject* type = ArgumentErrorType();
    PyErr_SetString(type != nullptr ? type : PyExc_TypeError, text.c_str());
    return nullptr;
}

}  // namespace zubo::python::bind
