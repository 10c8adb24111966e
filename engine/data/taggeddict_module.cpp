#include "engine/data/taggeddict_module.h"

#include <Python.h>

#include <initializer_list>

#include "engine/data/tagged_dict.h"
#include "engine/data/tagged_dict_iterator.h"
#include "engine/python/script_module_table.h"

namespace zubo::data {
namespace {

constexpr const char* kFunctionDoc = "a function from C";

PyObject* Lock(PyObject*, PyObject*) { return PyBool_FromLong(SetTaggedDictLocked(true)); }
PyObject* Unlock(PyObject*, PyObject*) { return PyBool_FromLong(SetTaggedDictLocked(false)); }
PyObject* IsLocked(PyObject*, PyObject*) { return PyBool_FromLong(IsTaggedDictLocked()); }

PyMethodDef g_functions[] = {
    {"lock_tagged_dict", Lock, METH_VARARGS, kFunctionDoc},
    {"unlock_tagged_dict", Unlock, METH_VARARGS, kFunctionDoc},
    {"is_tagged_dict_locked", IsLocked, METH_VARARGS, kFunctionDoc},
    {nullptr, nullptr, 0, nullptr},
};

bool ReadyTypes() {
    for (TaggedIteration kind : {TaggedIteration::kKeys, TaggedIteration::kValues, TaggedIteration::kItems}) {
        if (PyType_Ready(TaggedDictIteratorType(kind)) < 0) {
            return false;
        }
    }
    return PyType_Ready(TaggedDictType()) == 0;
}

[[maybe_unused]] const bool g_inTable = python::RegisterScriptModule("taggeddict", InitTaggedDictModule);

}  // namespace

void InitTaggedDictModule() {
    if (!ReadyTypes()) {
        return;
    }
    PyObject* module = Py_InitModule3("taggeddict", g_functions, "Example module that creates an extension type.");
    if (module == nullptr) {
        return;
    }
    Py_INCREF(TaggedDictType());
    PyModule_AddObject(module, "taggeddict", reinterpret_cast<PyObject*>(TaggedDictType()));
}

}  // namespace zubo::data
