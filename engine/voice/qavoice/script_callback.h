#pragma once

#include <Python.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/python/interpreter_access.h"
#include "engine/python/py_callback.h"
#include "engine/voice/qavoice/i_qa_voice.h"

namespace zubo::qavoice {

inline PyObject* ToScript(bool value) { return PyBool_FromLong(value ? 1 : 0); }
inline PyObject* ToScript(const std::string& value) {
    return PyString_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size()));
}
inline PyObject* ToScript(float value) { return PyFloat_FromDouble(value); }
inline PyObject* ToScript(int32_t value) { return PyInt_FromLong(value); }

// A script callable as a result callback: called on any thread, it takes the interpreter lock,
// calls the callable with the values as script values (bool, str, float, int) and reports and
// clears what it raises. The callable is held by a counted reference (PyCallback), made here on the
// main thread.
template <typename... Values>
QaVoiceCallback<Values...> ScriptCallback(PyObject* callable) {
    return std::make_shared<const std::function<void(Values...)>>(
        [holder = python::PyCallback(callable, nullptr, nullptr)](Values... values) {
            const python::InterpreterLockScope lock;
            if (!lock.IsLive())
                return;
            PyObject* items[] = {ToScript(values)...};
            PyObject* arguments = PyTuple_New(sizeof...(Values));
            for (size_t i = 0; i < sizeof...(Values); ++i) {
                if (arguments != nullptr && items[i] != nullptr)
                    PyTuple_SET_ITEM(arguments, static_cast<Py_ssize_t>(i), items[i]);
                else
                    Py_XDECREF(items[i]);
            }
            PyObject* result = arguments != nullptr ? PyObject_CallObject(holder.GetCallable(), arguments) : nullptr;
            if (result == nullptr) {
                python::ReportScriptError();
                PyErr_Clear();
            }
            Py_XDECREF(result);
            Py_XDECREF(arguments);
        });
}

}  // namespace zubo::qavoice
