/*
 * Replaces a function or method reachable from a script module with a native one and lets the
 * replacement call what it displaced. HookMethod walks the dotted path to the holder, builds a
 * callable of the fitting kind and stores the original in the HookRecord; CallSavedFunction later
 * calls it from there. The installed callable points into the record, so the record must stay at
 * its address for as long as the interpreter may use the hook. Callers must hold the interpreter
 * lock.
 */
#include "engine/python/record/hook_method.h"

#include <cstring>

#include "engine/python/python.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

void ReportScriptError() {
    Python::Instance().PrintError();
    // No exception may stay pending, or a later, unrelated interpreter call would seem to have
    // failed.
    PyErr_Clear();
}

// The attribute that holds the last component of the path, and that component's name.
PyObject* LocateHolder(PyObject* module, const char* path, std::string& last) {
    Py_INCREF(module);
    PyObject* holder = module;
    const char* start = path;
    for (const char* dot = std::strchr(start, '.'); dot != nullptr; dot = std::strchr(start, '.')) {
        const std::string component(start, dot);
        PyObject* next = PyObject_GetAttrString(holder, component.c_str());
        Py_DECREF(holder);
        if (next == nullptr)
            return nullptr;
        holder = next;
        start = dot + 1;
    }
    last = start;
    return holder;
}

// A hook is recognised by the address of its definition, so the same function hooked through a
// different record does not count as hooked. Class and static methods arrive here as plain C
// functions, because attribute lookup has already unwrapped them.
bool IsHookedBy(PyObject* callable, const HookRecord& record) {
    if (PyCFunction_Check(callable))
        return reinterpret_cast<PyCFunctionObject*>(callable)->m_ml == &record.definition;
    // The interpreter does not export the method descriptor's type; its name is fixed.
    if (std::strcmp(Py_TYPE(callable)->tp_name, "method_descriptor") == 0)
        return reinterpret_cast<PyMethodDescrObject*>(callable)->d_method == &record.definition;
    return false;
}

PyObject* MakeReplacement(PyObject* holder, const char* module, HookRecord& record) {
    // These flags were copied from the original, so a class or static method is replaced by one of
    // the same kind.
    const int flags = record.definition.ml_flags;
    if (PyType_Check(holder)) {
        auto* type = reinterpret_cast<PyTypeObject*>(holder);
        if ((flags & METH_CLASS) != 0)
            return PyDescr_NewClassMethod(type, &record.definition);
        if ((flags & METH_STATIC) != 0) {
            PyObject* function = PyCFunction_NewEx(&record.definition, nullptr, nullptr);
            PyObject* method = function != nullptr ? PyStaticMethod_New(function) : nullptr;
            // The static method holds its own reference by now, and if creating it failed the
            // function has to go anyway.
            Py_XDECREF(function);
            return method;
        }
        return PyDescr_NewMethod(type, &record.definition);
    }
    // Becomes the function's __module__; the function keeps its own reference to the name.
    PyObject* moduleName = PyString_FromString(module);
    PyObject* function = moduleName != nullptr ? PyCFunction_NewEx(&record.definition, nullptr, moduleName) : nullptr;
    Py_XDECREF(moduleName);
    return function;
}

}  // namespace

bool HookMethod(const char* module, const char* path, PyCFunction replacement, bool takesKeywords, HookRecord& record) {
    PyObject* imported = PyImport_ImportModule(module);
    if (imported == nullptr) {
        ReportScriptError();
        common::LogError("Failed to hook module \"%s\"!", module);
        return false;
    }
    std::string last;
    PyObject* holder = LocateHolder(imported, path, last);
    Py_DECREF(imported);
    PyObject* original = holder != nullptr ? PyObject_GetAttrString(holder, last.c_str()) : nullptr;
    if (original == nullptr) {
        Py_XDECREF(holder);
        ReportScriptError();
        common::LogError("Failed to locate method \"%s.%s\"!", module, path);
        return false;
    }
    // Repeating a hook succeeds without change. Going on would save the replacement as its own
    // original, and calling the saved function would then recurse endlessly.
    if (IsHookedBy(original, record)) {
        Py_DECREF(original);
        Py_DECREF(holder);
        return true;
    }
    // A callable kept from an earlier interpreter died with it.
    record.saved = nullptr;
    // The definition below points into this string, so the name must be set first and not changed
    // while the hook is in use.
    record.name = last;
    // A C function passes on its calling convention; anything else, such as a script function,
    // gets a plain argument tuple. Without keyword support, flags of 3 (VARARGS and KEYWORDS)
    // become 1.
    int flags = PyCFunction_Check(original) ? PyCFunction_GET_FLAGS(original) : METH_VARARGS;
    if (!takesKeywords)
        flags &= ~METH_KEYWORDS;
    record.definition = {record.name.c_str(), replacement, flags, nullptr};
    PyObject* made = MakeReplacement(holder, module, record);
    if (made == nullptr) {
        Py_DECREF(original);
        Py_DECREF(holder);
        ReportScriptError();
        common::LogError("Failed to create new method \"%s.%s\"!", module, path);
        return false;
    }
    // Fails for holders that refuse new attributes, such as built-in types. The record then has no
    // saved callable, and CallSavedFunction raises an error.
    const int set = PyObject_SetAttrString(holder, last.c_str(), made);
    Py_DECREF(made);
    Py_DECREF(holder);
    if (set != 0) {
        Py_DECREF(original);
        ReportScriptError();
        common::LogError("Failed to hook method \"%s.%s\"!", module, path);
        return false;
    }
    // The reference from the attribute lookup moves into the record, which keeps the original
    // alive after its holder has dropped it.
    record.saved = original;
    return true;
}

PyObject* CallSavedFunction(PyObject* self, PyObject* arguments, PyObject* keywords, const HookRecord& record) {
    PyObject* saved = record.saved;
    if (saved == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the hooked function is gone");
        return nullptr;
    }
    // A one-object C function expects the bare object, not a tuple, so it is called directly with
    // its own self.
    if (self == nullptr && PyCFunction_Check(saved) && (PyCFunction_GET_FLAGS(saved) & METH_O) != 0)
        return PyCFunction_GET_FUNCTION(saved)(PyCFunction_GET_SELF(saved), arguments);
    PyObject* empty = nullptr;
    if (arguments == nullptr || !PyTuple_Check(arguments)) {
        // A one-object or argument-free replacement called as a method.
        empty = arguments != nullptr ? PyTuple_Pack(1, arguments) : PyTuple_New(0);
        if (empty == nullptr)
            return nullptr;
        arguments = empty;
    }
    PyObject* callable = saved;
    Py_INCREF(callable);
    // Binds the original to self as attribute access would, so self need not be in the arguments.
    // C functions have no such slot and are called as they are.
    descrgetfunc bind = Py_TYPE(saved)->tp_descr_get;
    if (self != nullptr && bind != nullptr) {
        Py_DECREF(callable);
        callable = bind(saved, self, reinterpret_cast<PyObject*>(Py_TYPE(self)));
    }
    PyObject* result = callable != nullptr ? PyObject_Call(callable, arguments, keywords) : nullptr;
    Py_XDECREF(callable);
    Py_XDECREF(empty);
    return result;
}

// A negative condition accepts any call; otherwise it is the exact argument count. With 2, (a, b)
// holds and (a,) does not; arguments that are null or not a tuple match only 0.
bool ArgumentConditionHolds(int32_t condition, PyObject* arguments) {
    if (condition < 0)
        return true;
    if (arguments != nullptr && PyTuple_Check(arguments))
        return PyTuple_GET_SIZE(arguments) == condition;
    return condition == 0;
}

}  // namespace zubo::python
