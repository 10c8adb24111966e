#include "engine/world/space/attach_counter.h"

#include <Python.h>

#include <cstddef>

namespace zubo::world {

static_assert(sizeof(intptr_t) == sizeof(Py_ssize_t));

int32_t AttachCounter::Release() {
    static_assert(offsetof(PyObject, ob_refcnt) == 0 && offsetof(PyObject, ob_type) == sizeof(intptr_t),
                  "the counter begins with the interpreter's object header");
    if (refCount == 1 && releaseHook != nullptr)
        releaseHook(AsScriptObject());
    const auto remaining = static_cast<int32_t>(refCount - 1);
    // The interpreter's own decrement: at zero the type's deallocator frees the wrapper.
    Py_DECREF(AsScriptObject());
    return remaining;
}

}  // namespace zubo::world
