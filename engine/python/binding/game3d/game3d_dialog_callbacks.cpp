/*
 * Turns dialog answers into script calls: a message box runs one of its two stored callables,
 * while finished input builds new arguments for each answer and calls through a temporary
 * PyCallback, leaving the stored one unchanged.
 */
#include "engine/python/binding/game3d/game3d_dialog_callbacks.h"

#include <Python.h>

#include "engine/python/python.h"

namespace zubo::python::game3d {

MyMessageBoxCallback::MyMessageBoxCallback(PyObject* ok, PyObject* cancel)
    : ok(ok, nullptr, nullptr), cancel(cancel, nullptr, nullptr) {}

void MyMessageBoxCallback::OnResult(int32_t result) { (result == 0 ? ok : cancel).Call(); }

MyInputFinishCallback::MyInputFinishCallback(PyObject* callable) : callable(callable, nullptr, nullptr) {}

void MyInputFinishCallback::OnInputFinished(const char* text) {
    Python& host = Python::Instance();
    const int32_t state = host.EnsureGIL();
    // Null text is replaced first, because "s" would turn a null pointer into None.
    PyObject* arguments = Py_BuildValue("(sO)", text != nullptr ? text : "", Py_False);
    if (arguments != nullptr) {
        PyCallback(callable.GetCallable(), arguments, nullptr).Call();
        Py_DECREF(arguments);
    } else {
        host.PrintError();
    }
    host.ReleaseGIL(state);
}

}  // namespace zubo::python::game3d
