/*
 * Prepares static Python type objects and publishes them in modules.
 */
#include "engine/python/type_object_init.h"

#include <Python.h>

#include <cstring>

namespace zubo::python {

void InitTypeObject(PyTypeObject& type, const char* name, size_t basicSize) {
    std::memset(&type, 0, sizeof(type));
    Py_REFCNT(&type) = 1;
    type.tp_name = name;
    type.tp_basicsize = static_cast<Py_ssize_t>(basicSize);
    type.tp_flags = Py_TPFLAGS_DEFAULT;
}

bool AddTypeToModule(PyObject* module, const char* name, PyTypeObject* type) {
    if (PyType_Ready(type) < 0) {
        return false;
    }
    // PyModule_AddObject takes over a reference when it succeeds, so the type gets an extra one
    // for the module to own.
    Py_INCREF(type);
    return PyModule_AddObject(module, name, reinterpret_cast<PyObject*>(type)) == 0;
}

}  // namespace zubo::python
