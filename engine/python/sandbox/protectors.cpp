#include "engine/python/sandbox/protectors.h"

#include <Python.h>

#include "engine/python/sandbox/sandbox_flags.h"

namespace zubo::python {

PyObject* Protector::Call(PyObject* args, PyObject* keywords) {
    if (!SandboxCallsAllowed()) {
        return RefusedCall("Users are not supposed to invoke this function '%s'!", GetName());
    }
    return PyObject_Call(saved, args, keywords);
}

}  // namespace zubo::python
