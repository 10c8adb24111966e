#include "engine/python/game3d_async_types.h"

#include <Python.h>

#include "engine/python/async_task_type.h"
#include "engine/python/shared_object_type.h"

namespace zubo::python {
namespace {

// A failure leaves the type out; the module registration goes on with a clean slate.
bool AddType(PyObject* module, const char* name, PyTypeObject* type) {
    if (PyType_Ready(type) < 0) {
        PyErr_Clear();
        return false;
    }
    Py_INCREF(type);
    if (PyModule_AddObject(module, name, reinterpret_cast<PyObject*>(type)) < 0) {
        PyErr_Clear();
        return false;
    }
    return true;
}

}  // namespace

void RegisterAsyncTypes(PyObject* module) {
    if (AddType(module, "shared_object", SharedObjectType())) {
        PyModule_AddIntConstant(module, "SHARED_OBJECT_STATE_UNLOAD", 0);
        PyModule_AddIntConstant(module, "SHARED_OBJECT_STATE_LOADING", 1);
        PyModule_AddIntConstant(module, "SHARED_OBJECT_STATE_LOADED", 2);
        PyModule_AddIntConstant(module, "SHARED_OBJECT_STATE_FAILED", 3);
    }
    AddType(module, "async_task", AsyncTaskType());
}

}  // namespace zubo::python
