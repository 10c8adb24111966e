#pragma once

// A script module declared as data: its function table and, per module, its argument policy.
// Functions declared with `Function` follow the typed policy (converted arguments, the
// argument error); functions declared with `ParsedFunction` follow the parsed policy: a
// `PyArg_ParseTuple` format, and on a mismatch the module's own error class and text.
#include <Python.h>

#include <span>
#include <tuple>

#include "engine/python/bind/call.h"

namespace zubo::python::bind {

struct ModuleSpec {
    const char* name;
    const char* doc;
    PyMethodDef* functions;
    // The parsed policy's error: the exception class (a pointer to the interpreter's variable,
    // such as &PyExc_TypeError) and its fixed text; null for modules of the typed policy.
    PyObject** error = nullptr;
    const char* errorText = nullptr;
};

// Creates the module (a borrowed reference, as the interpreter keeps it in sys.modules); null
// with the script exception set on failure.
PyObject* CreateModule(const ModuleSpec& spec);

// A named integer of a module.
struct IntConstant {
    const char* name;
    long value;
};

// Adds each constant to the module; false with the script exception set on failure.
bool AddIntConstants(PyObject* module, std::span<const IntConstant> constants);

// Raises the module's parsed-policy error; always null.
PyObject* RaiseModuleError(PyObject* context);

template <Name Format, auto Fn>
PyObject* ParsedTrampoline(PyObject* context, PyObject* args) {
    using S = Signature<decltype(Fn)>;
    typename S::Values values{};
    const bool parsed =
        std::apply([&](auto&... value) { return PyArg_ParseTuple(args, Format.value, &value...) != 0; }, values);
    if (!parsed) {
        PyErr_Clear();
        return RaiseModuleError(context);
    }
    return InvokeConverted<typename S::Result>([&] { return std::apply(Fn, values); });
}

// One entry of a parsed-policy module: name, the format, the C++ function whose parameters
// are the format's C types in order.
template <Name FunctionName, Name Format, auto Fn>
constexpr PyMethodDef ParsedFunction(const char* doc = nullptr) {
    return {FunctionName.value, &ParsedTrampoline<Format, Fn>, METH_VARARGS, doc};
}

}  // namespace zubo::python::bind
