#pragma once

// Script classes over native objects: an instance holds its native object by shared pointer,
// made by the class's `__init__` with the instance itself as first constructor argument (the
// native side's back reference). Scripts may derive from every class; an instance whose
// `__init__` never reached the base has no native object, and its methods and properties
// raise the argument error instead of touching one.
#include <Python.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/python/bind/call.h"

namespace zubo::python::bind {

struct Instance {
    PyObject_HEAD PyObject* dict;
    PyObject* weakrefs;
    std::shared_ptr<void> native;
};

template <typename Native>
struct BoundClass {
    static inline PyTypeObject type{};
    static inline const char* cppName = "object";
};

struct ClassSpec {
    // The attribute of the module and the type's full name ("zorodero.rpc_handler").
    const char* name;
    const char* qualifiedName;
    const char* doc;
    // How signatures in argument errors name the native class.
    const char* cppName;
    PyMethodDef* methods;
    PyGetSetDef* properties;
    initproc init;
    // What repr and str give; null for the interpreter's own.
    reprfunc repr = nullptr;
};

// Readies the type (subclassable, with a per-instance dictionary and weak references) and adds
// it to the module; false with the script exception set on failure. A type readied before is only
// added: its instances stay valid when a plug-in sets its module up again.
bool AddClassToModule(PyObject* module, PyTypeObject& type, const ClassSpec& spec);

template <typename Native>
bool AddClass(PyObject* module, const ClassSpec& spec) {
    BoundClass<Native>::cppName = spec.cppName;
    return AddClassToModule(module, BoundClass<Native>::type, spec);
}

// The instance's native object; null when self is no instance of the class or has none.
template <typename Native>
Native* NativeOf(PyObject* self) {
    if (self == nullptr || PyObject_TypeCheck(self, &BoundClass<Native>::type) == 0) {
        return nullptr;
    }
    return static_cast<Native*>(reinterpret_cast<Instance*>(self)->native.get());
}

namespace detail {

template <typename Native>
std::string SelfName() {
    return std::string(BoundClass<Native>::cppName) + " {lvalue}";
}

inline const char* ClassName(PyTypeObject& type) {
    const char* dot = std::strrchr(type.tp_name, '.');
    return dot != nullptr ? dot + 1 : type.tp_name;
}

}  // namespace detail

template <Name MethodName, auto Fn, auto... Defaults>
PyObject* MethodTrampoline(PyObject* self, PyObject* args) {
    using S = Signature<decltype(Fn)>;
    using Native = typename S::Class;
    typename S::Values values{};
    Native* native = NativeOf<Native>(self);
    // Script code the call reaches (a callback, an argument's conversion) may call __init__ again,
    // which replaces the instance's native object: the running call keeps its own.
    const std::shared_ptr<void> held = native != nullptr ? reinterpret_cast<Instance*>(self)->native : nullptr;
    ReadResult read = ReadResult::kMismatch;
    if (native != nullptr) {
        read = ReadArguments<typename S::Values, Defaults...>(args, values);
    }
    if (read == ReadResult::kMismatch) {
        PyObject* all = PyTuple_New(PyTuple_GET_SIZE(args) + 1);
        if (all == nullptr) {
            return nullptr;
        }
        Py_INCREF(self);
        PyTuple_SET_ITEM(all, 0, self);
        for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(args); ++i) {
            Py_INCREF(PyTuple_GET_ITEM(args, i));
            PyTuple_SET_ITEM(all, i + 1, PyTuple_GET_ITEM(args, i));
        }
        RaiseArgumentError(
            detail::ClassName(BoundClass<Native>::type), MethodName.value, all,
            detail::Describe<typename S::Values, sizeof...(Defaults)>(detail::SelfName<Native>().c_str()));
        Py_DECREF(all);
        return nullptr;
    }
    if (read == ReadResult::kFailed) {
        return nullptr;
    }
    return InvokeConverted<typename S::Result>(
        [&] { return std::apply([&](auto&... value) { return (native->*Fn)(value...); }, values); });
}

// One entry of a class's method table.
template <Name MethodName, auto Fn, auto... Defaults>
constexpr PyMethodDef Method(const char* doc = nullptr) {
    return {MethodName.value, &MethodTrampoline<MethodName, Fn, Defaults...>, METH_VARARGS, doc};
}

// A method that takes its arguments as they come (`dispatch_rpc(name, *args)`): Fn receives
// the native object and the argument tuple, and returns a new reference or null with the script
// exception set.
template <Name MethodName, PyObject* (*Fn)(PyObject* self, PyObject* args)>
PyObject* RawTrampoline(PyObject* self, PyObject* args) {
    try {
        return Fn(self, args);
    } catch (...) {
        SetScriptErrorFromCurrentException();
        return nullptr;
    }
}

template <Name MethodName, PyObject* (*Fn)(PyObject* self, PyObject* args)>
constexpr PyMethodDef RawMethod(const char* doc = nullptr) {
    return {MethodName.value, &RawTrampoline<MethodName, Fn>, METH_VARARGS, doc};
}

// Property accessors: a const getter returning the value, a setter taking it.
template <Name PropertyName, auto Get>
PyObject* PropertyGetter(PyObject* self, void*) {
    using S = Signature<decltype(Get)>;
    using Native = typename S::Class;
    Native* native = NativeOf<Native>(self);
    if (native == nullptr) {
        PyObject* none = PyTuple_Pack(1, self);
        RaiseArgumentError(detail::ClassName(BoundClass<Native>::type), PropertyName.value, none,
                           detail::SelfName<Native>());
        Py_XDECREF(none);
        return nullptr;
    }
    return InvokeConverted<typename S::Result>([&] { return (native->*Get)(); });
}

template <Name PropertyName, auto Set>
int PropertySetter(PyObject* self, PyObject* value, void*) {
    if (value == nullptr) {
        PyErr_Format(PyExc_AttributeError, "can't delete attribute %s", PropertyName.value);
        return -1;
    }
    PyObject* args = PyTuple_Pack(1, value);
    if (args == nullptr) {
        return -1;
    }
    PyObject* result = MethodTrampoline<PropertyName, Set>(self, args);
    Py_DECREF(args);
    if (result == nullptr) {
        return -1;
    }
    Py_DECREF(result);
    return 0;
}

template <Name PropertyName, auto Get, auto Set = nullptr>
constexpr PyGetSetDef Property(const char* doc = nullptr) {
    if constexpr (std::is_same_v<decltype(Set), std::nullptr_t>) {
        return {const_cast<char*>(PropertyName.value), &PropertyGetter<PropertyName, Get>, nullptr,
                const_cast<char*>(doc), nullptr};
    } else {
        return {const_cast<char*>(PropertyName.value), &PropertyGetter<PropertyName, Get>,
                &PropertySetter<PropertyName, Set>, const_cast<char*>(doc), nullptr};
    }
}

constexpr PyGetSetDef kEndOfProperties = {nullptr, nullptr, nullptr, nullptr, nullptr};

// The class's `__init__`: the native object is made from the instance and the converted
// arguments; calling it again replaces the native object.
template <typename Native, typename... A>
int Construct(PyObject* self, PyObject* args, PyObject* keywords) {
    using Values = std::tuple<ArgumentType<A>...>;
    Values values{};
    ReadResult read = ReadResult::kMismatch;
    if (keywords == nullptr || PyDict_Size(keywords) == 0) {
        read = ReadArguments<Values>(args, values);
    }
    if (read == ReadResult::kMismatch) {
        RaiseArgumentError(detail::ClassName(BoundClass<Native>::type), "__init__", args,
                           detail::Describe<Values, 0>("object"));
        return -1;
    }
    if (read == ReadResult::kFailed) {
        return -1;
    }
    try {
        std::shared_ptr<Native> made =
            std::apply([&](auto&... value) { return std::make_shared<Native>(self, value...); }, values);
        reinterpret_cast<Instance*>(self)->native = std::move(made);
        return 0;
    } catch (...) {
        SetScriptErrorFromCurrentException();
        return -1;
    }
}

}  // namespace zubo::python::bind
