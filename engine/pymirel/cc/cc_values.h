#pragma once

// The value types of `cc` and `ccui`'s margin: the toolkit's small structs held inline, with their members over the
// struct's bytes, construction forms and text.
#include <Python.h>
#include <structmember.h>

#include <cstddef>

namespace zubo::pymirel {

struct CcValueType {
    const char* name;
    size_t basicSize;
    initproc init;
    reprfunc repr;
    PyMemberDef* members;
};

// Null for a type that is no value type (`Margin` is `ccui`'s).
const CcValueType* FindCcValueType(const char* name);

}  // namespace zubo::pymirel
