#pragma once

// What the rows of several families share: a blend function crosses as (source, destination),
// and the memory an object reports comes back as an int.
#include <Python.h>

#include <cstdint>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {

inline PyObject* BlendTuple(const mirel2d::BlendFunc& blend) { return Py_BuildValue("(II)", blend.src, blend.dst); }

// The `getBlendFunc` row of a type.
template <typename T, Name WrapperName>
PyObject* BlendOf(PyObject* self, PyObject* args) {
    T* object = NativeOf<T>(self);
    if (object == nullptr) {
        return python::bind::pymirel_self_null(WrapperName.value);
    }
    if (!PyArg_ParseTuple(args, "")) {
        return nullptr;
    }
    return BlendTuple(object->getBlendFunc());
}

inline uint32_t ReportedMemorySize(mirel2d::Ref& object) { return static_cast<uint32_t>(object.GetMemSize()); }

}  // namespace zubo::pymirel
