#include "engine/python/bind/module.h"

namespace zubo::python::bind {

PyObject* CreateModule(const ModuleSpec& spec) {
    // Every function of the module receives this context: its name for argument errors, and
    // the parsed policy's error class and text.
    PyObject* context =
        Py_BuildValue("(sOz)", spec.name, spec.error != nullptr ? *spec.error : Py_None, spec.errorText);
    if (context == nullptr) {
        return nullptr;
    }
    PyObject* module = Py_InitModule4(spec.name, spec.functions, spec.doc, context, PYTHON_API_VERSION);
    Py_DECREF(context);
    return module;
}

bool AddIntConstants(PyObject* module, std::span<const IntConstant> constants) {
    for (const IntConstant& constant : constants) {
        if (PyModule_AddIntConstant(module, constant.name, constant.value) < 0) {
            return false;
        }
    }
    return true;
}

PyObject* RaiseModuleError(PyObject* context) {
    PyObject* error = PyTuple_GET_ITEM(context, 1);
    PyObject* text = PyTuple_GET_ITEM(context, 2);
    PyErr_SetString(error != Py_None ? error : PyExc_TypeError,
                    text != Py_None ? PyString_AS_STRING(text) : "invalid parameter!");
    return nullptr;
}

}  // namespace zubo::python::bind
