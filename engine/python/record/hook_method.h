#pragma once

#include <Python.h>

#include <cstdint>
#include <string>

namespace zubo::python {

// One replaced script function: the callable it replaced (owned, set once the hook is in place)
// and the method definition of the replacement, which the interpreter keeps pointing at.
struct HookRecord {
    PyObject* saved = nullptr;
    std::string name;
    PyMethodDef definition{};
};

// Replaces module.path (components separated by '.') with the native replacement and keeps the
// replaced callable in the record. The replacement takes keyword arguments only when
// takesKeywords says it is written to. Each failure is logged and leaves the function as it was;
// a function already hooked through this record stays as it is.
bool HookMethod(const char* module, const char* path, PyCFunction replacement, bool takesKeywords, HookRecord& record);

// Calls the replaced callable as the replacement was called: bound to self when it was called
// as a method, else with the arguments as they came (an object alone for a one-object function,
// none at all for a function without arguments).
PyObject* CallSavedFunction(PyObject* self, PyObject* arguments, PyObject* keywords, const HookRecord& record);

// Whether a call's arguments meet a hooked function's condition: -1 holds always, else the
// arguments form a tuple of exactly that many items, or are no tuple and the condition is 0.
bool ArgumentConditionHolds(int32_t condition, PyObject* arguments);

}  // namespace zubo::python
