#pragma once

#include <Python.h>

namespace zubo::world::testing {

// The interpreter's "world" module set aside for a test (the bindings may have run earlier in the
// process), and the module found put back when the test ends. Without one, the module the test made
// stays: the bindings' parts made once for the process went into it.
class SetAsideWorldModule {
public:
    SetAsideWorldModule() : modules(PyImport_GetModuleDict()), found(PyDict_GetItemString(modules, "world")) {
        Py_XINCREF(found);
        if (found != nullptr)
            PyDict_DelItemString(modules, "world");
    }
    ~SetAsideWorldModule() {
        if (found == nullptr)
            return;
        PyDict_SetItemString(modules, "world", found);
        Py_DECREF(found);
    }
    SetAsideWorldModule(const SetAsideWorldModule&) = delete;
    SetAsideWorldModule& operator=(const SetAsideWorldModule&) = delete;

private:
    PyObject* const modules;
    PyObject* const found;
};

}  // namespace zubo::world::testing
