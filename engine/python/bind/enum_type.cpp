/*
 * Builds script types derived from int: AddEnumToModule readies a type, then fills its dictionary
 * with instances of that same type made by MakeEnumValue. EnumRepr later searches that dictionary
 * from value back to name, so no separate name table is kept.
 */
#include "engine/python/bind/enum_type.h"

#include "engine/python/type_object_init.h"

namespace zubo::python::bind {
namespace {

// "zorodero.service_type.gate_client" for a listed value, the number in the type's name for
// any other.
PyObject* EnumRepr(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    const long value = PyInt_AS_LONG(self);
    PyObject* key = nullptr;
    PyObject* item = nullptr;
    Py_ssize_t position = 0;
    while (type->tp_dict != nullptr && PyDict_Next(type->tp_dict, &position, &key, &item)) {
        // The type test must come first: the dictionary also holds entries such as `__doc__`, on
        // which the unchecked PyInt_AS_LONG would read unrelated memory.
        if (Py_TYPE(item) == type && PyInt_AS_LONG(item) == value && PyString_Check(key)) {
            return PyString_FromFormat("%s.%s", type->tp_name, PyString_AS_STRING(key));
        }
    }
    return PyString_FromFormat("%s(%ld)", type->tp_name, value);
}

}  // namespace

PyObject* MakeEnumValue(PyTypeObject& type, long value) {
    return PyObject_CallFunction(reinterpret_cast<PyObject*>(&type), const_cast<char*>("l"), value);
}

bool AddEnumToModule(PyObject* module, PyTypeObject& type, const EnumSpec& spec) {
    InitTypeObject(type, spec.qualifiedName, sizeof(PyIntObject));
    type.tp_base = &PyInt_Type;
    type.tp_repr = EnumRepr;
    if (PyType_Ready(&type) < 0) {
        return false;
    }
    // Only after PyType_Ready do tp_dict and the constructor inherited from int exist.
    for (size_t i = 0; i < spec.count; ++i) {
        PyObject* value = MakeEnumValue(type, spec.values[i].value);
        if (value == nullptr) {
            return false;
        }
        const int stored = PyDict_SetItemString(type.tp_dict, spec.values[i].name, value);
        Py_DECREF(value);
        if (stored < 0) {
            return false;
        }
    }
    // The loop wrote to tp_dict directly, so cached attribute lookups must be dropped.
    PyType_Modified(&type);
    return AddTypeToModule(module, spec.name, &type);
}

}  // namespace zubo::python::bind
