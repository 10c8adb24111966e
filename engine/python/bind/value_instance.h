#pragma once

// Script values that keep their record inside the instance: no engine object stands behind them,
// so nothing is released and nothing can go before them. The interpreter's allocation clears the
// record (its zero bytes are its state before `__init__`), and a copy of one is a copy of its
// bytes, hence plain records only. Scripts may derive from every such type. Its methods and
// properties reach the record through `ValueOwner` (parsed_call.h, target_property.h).
#include <Python.h>

#include <type_traits>

#include "engine/python/bind/engine_instance.h"

namespace zubo::python::bind {

template <typename Record>
struct ValueInstance {
    PyObject_HEAD Record record;
};

struct ValueTypeSpec {
    // The attribute of the module and the type's full name ("world.ikbone").
    const char* name;
    const char* qualifiedName;
    const char* doc;
    PyMethodDef* methods = nullptr;
    PyGetSetDef* properties = nullptr;
    // Serves repr and str; null for the interpreter's own.
    reprfunc repr = nullptr;
    // Fills the cleared record from the arguments; null for a type scripts make without any.
    initproc init = nullptr;
};

// Readies the type once a process and adds it to the module; false with the script exception set.
// The engine's types are readied the same way, with their own head in place of the record.
template <typename Record>
bool AddValueType(PyObject* module, PyTypeObject& type, const ValueTypeSpec& spec) {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>,
                  "the interpreter clears, copies and frees the record as bytes");
    return AddEngineType(module, type,
                         {.name = spec.name,
                          .qualifiedName = spec.qualifiedName,
                          .doc = spec.doc,
                          .basicSize = sizeof(ValueInstance<Record>),
                          .methods = spec.methods,
                          .properties = spec.properties,
                          .repr = spec.repr,
                          .init = spec.init});
}

// The record of an instance of the type or of a type derived from it; null for any other object
// (and for every object before the type is ready).
template <typename Record, PyTypeObject* Type>
Record* RecordOf(PyObject* object) {
    if (object == nullptr || (Type->tp_flags & Py_TPFLAGS_READY) == 0 || PyObject_TypeCheck(object, Type) == 0) {
        return nullptr;
    }
    return &reinterpret_cast<ValueInstance<Record>*>(object)->record;
}

// The owner of a value type's methods and properties: the instance's own record. The type's
// descriptors only pass its instances, so the error is a last guard.
template <typename Record, PyTypeObject* Type>
struct ValueOwner {
    using Native = Record;
    static constexpr bool kFindFirst = true;
    static Record* Find(PyObject* self) {
        Record* record = RecordOf<Record, Type>(self);
        if (record == nullptr) {
            PyErr_Format(PyExc_TypeError, "a %s is required!", Type->tp_name);
        }
        return record;
    }
};

}  // namespace zubo::python::bind
