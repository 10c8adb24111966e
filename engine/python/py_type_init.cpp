/*
 * Readies the script part of an engine object, from the constructor or, when readying is deferred,
 * through a later call to Ready.
 */
#include "engine/python/py_type_init.h"

#include <Python.h>

#include <cstddef>

#include "engine/utils/log_front.h"

namespace zubo::python {

PyTypeInit::PyTypeInit(PyTypeObject* type, bool suppressHeader, bool deferReady)
    : type(type), suppressHeader(suppressHeader ? 1 : 0), ready(0) {
    static_assert(sizeof(Header) == sizeof(PyObject));
    static_assert(offsetof(Header, refCount) == offsetof(PyObject, ob_refcnt));
    static_assert(offsetof(Header, type) == offsetof(PyObject, ob_type));
    if (!deferReady) {
        Ready();
    }
}

void PyTypeInit::Ready() {
    if (ready != 0) {
        return;
    }
    if (PyType_Ready(type) < 0) {
        common::LogError("PyObjectPlus: Type %s is not ready\n", type->tp_name);
        PyErr_Clear();
    }
    // PyObject_INIT sets the reference count to 1, so a second run would lose references taken
    // since; the ready check above prevents that.
    if (suppressHeader == 0) {
        PyObject_INIT(GetScriptObject(), type);
    }
    ready = 1;
}

}  // namespace zubo::python
