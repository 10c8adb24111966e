/*
 * Converts script arguments into bone and socket indices and strict switches. The resolvers differ
 * in how they report a bad argument: ResolveBoneIndex stays silent, the two Arg forms log a
 * warning, and CheckedBoneIndex builds on the silent one and raises for an int past the bones. In
 * each of them -1 means no index.
 */
#include "engine/world/python/model_arguments.h"

#include <Python.h>

#include "engine/utils/log_front.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

// True and False pass as well, since Python 2's bool derives from int: True is index 1.
bool IsIndex(PyObject* argument) { return PyInt_Check(argument) || PyLong_Check(argument); }

// An index beyond what a long holds counts as out of range, never as a wrapped value.
long IndexOf(PyObject* argument) {
    const long index = PyInt_AsLong(argument);
    // -1 alone may be a real argument, so the pending error decides. It is cleared because the
    // resolvers report without raising.
    if (index == -1 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        return LONG_MAX;
    }
    return index;
}

}  // namespace

// Compares with the two bool objects themselves, so 1 and 0 are refused. `out` is untouched on
// failure.
bool StrictSwitch(PyObject* value, const char* error, bool& out) {
    if (value != Py_True && value != Py_False) {
        PyErr_SetString(PyExc_TypeError, error);
        return false;
    }
    out = value == Py_True;
    return true;
}

int32_t ResolveBoneIndex(Model& model, PyObject* argument) {
    // Only a plain int counts as an index here; a Python long falls through to -1, unlike in the
    // Arg forms.
    if (PyInt_Check(argument)) {
        const long index = IndexOf(argument);
        // The bound is checked while the value is still a long, so the narrowing cannot turn a
        // large index into a small one.
        return index >= 0 && index <= INT32_MAX ? static_cast<int32_t>(index) : -1;
    }
    if (PyString_Check(argument)) {
        const int32_t index = model.FindBone(PyString_AsString(argument));
        return index < 0 ? -1 : static_cast<int16_t>(index);
    }
    return -1;
}

int32_t ResolveBoneArg(Model& model, PyObject* argument) {
    const int32_t count = model.GetBoneCount();
    if (IsIndex(argument)) {
        const long index = IndexOf(argument);
        // Valid indices run from 0 to count - 1; with no bones every index is refused.
        if (index >= 0 && index < count)
            return static_cast<int32_t>(index);
        common::LogWarning("bone idx[%ld] does not exists! valid index range is [0 - %d) in model [%s]", index, count,
                           model.GetFilename().c_str());
        return -1;
    }
    if (PyString_Check(argument)) {
        const char* name = PyString_AsString(argument);
        const int32_t index = model.FindBone(name);
        if (index < 0)
            common::LogWarning("model[%s] doesn't have bone[%s]!", model.GetFilename().c_str(), name);
        return index < 0 ? -1 : index;
    }
    common::LogWarning("an int or string is required!");
    return -1;
}

// Works as ResolveBoneArg does, with the socket count as the bound and FindSocket for names.
int32_t ResolveSocketArg(Model& model, PyObject* argument) {
    const int32_t count = static_cast<int32_t>(model.GetSocketCount());
    if (IsIndex(argument)) {
        const long index = IndexOf(argument);
        if (index >= 0 && index < count)
            return static_cast<int32_t>(index);
        common::LogWarning("socket idx[%ld] does not exists! valid index range is [0 - %d) in model [%s]", index, count,
                           model.GetFilename().c_str());
        return -1;
    }
    if (PyString_Check(argument)) {
        const char* name = PyString_AsString(argument);
        const int32_t index = model.FindSocket(name);
        if (index < 0)
            common::LogWarning("model[%s] doesn't have socket[%s]!", model.GetFilename().c_str(), name);
        return index < 0 ? -1 : index;
    }
    common::LogWarning("an int or string is required!");
    return -1;
}

int32_t CheckedBoneIndex(Model& model, PyObject* argument) {
    const int32_t index = ResolveBoneIndex(model, argument);
    // A -1 from the quiet form has two meanings for an int, so the argument is read again. With 3
    // bones, 3 raises; an int above INT32_MAX came back as -1 but is not negative itself, so it
    // raises too; -1 stays -1 without an error.
    if (PyInt_Check(argument) && (index < 0 ? IndexOf(argument) >= 0 : index >= model.GetBoneCount())) {
        PyErr_SetString(PyExc_ValueError, "Bone index is out of range");
        return -1;
    }
    return index;
}

}  // namespace zubo::world
