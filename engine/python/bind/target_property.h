#pragma once

// Properties on a native target, found as `TargetFunction` finds its target (parsed_call.h): the
// owner's `Find` for a read and, where the owner has one, its `FindToWrite` for a write (kinds whose
// getters and setters word their errors apart); a null target fails with the error the owner set.
// The getter takes the target and answers a value the layer converts; the setter takes the target and
// the script value, checks the value itself and answers false with its error set; an owner with a
// `RefuseDeletion(self)` sets the error of a deletion. A property without
// a getter refuses reading, one without a setter writing, the interpreter's way.
#include <Python.h>

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/python/bind/call.h"
#include "engine/python/bind/class_type.h"

namespace zubo::python::bind {

namespace detail {

template <typename Owner>
typename Owner::Native* FindToWrite(PyObject* self) {
    if constexpr (requires { Owner::FindToWrite(self); }) {
        return Owner::FindToWrite(self);
    } else {
        return Owner::Find(self);
    }
}

}  // namespace detail

template <typename Owner, auto Get>
PyObject* TargetGetter(PyObject* self, void*) {
    typename Owner::Native* native = Owner::Find(self);
    if (native == nullptr) {
        return nullptr;
    }
    auto call = [&] { return std::invoke(Get, *native); };
    return InvokeConverted<decltype(call())>(call);
}

template <typename Owner, auto Set>
int TargetSetter(PyObject* self, PyObject* value, void*) {
    if (value == nullptr) {
        // An owner may word the refusal its own way.
        if constexpr (requires { Owner::RefuseDeletion(self); }) {
            Owner::RefuseDeletion(self);
        } else {
            PyErr_SetString(PyExc_AttributeError, "can't delete attribute");
        }
        return -1;
    }
    typename Owner::Native* native = detail::FindToWrite<Owner>(self);
    if (native == nullptr) {
        return -1;
    }
    try {
        return std::invoke(Set, *native, value) ? 0 : -1;
    } catch (...) {
        SetScriptErrorFromCurrentException();
        return -1;
    }
}

// One entry: name, owner, the getter and the setter (either may be nullptr).
template <Name PropertyName, typename Owner, auto Get, auto Set = nullptr>
constexpr PyGetSetDef TargetProperty(const char* doc = nullptr) {
    getter get = nullptr;
    setter set = nullptr;
    if constexpr (!std::is_same_v<decltype(Get), std::nullptr_t>) {
        get = &TargetGetter<Owner, Get>;
    }
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
        set = &TargetSetter<Owner, Set>;
    }
    return {const_cast<char*>(PropertyName.value), get, set, const_cast<char*>(doc), nullptr};
}

}  // namespace zubo::python::bind
